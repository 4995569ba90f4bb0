/*
 * Runs whole encryption and decryption jobs through a real main window and reads back what it
 * shows. A test calls open_window first, because the page accessors, run results and message list
 * all go through pointers set there. It then fills in a page's paths and key source, calls
 * run_job, and compares the status messages, the log panel rows or the files on disk.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui/dialogs.h"
#include "gui/log_viewer.h"
#include "gui/main_window.h"
#include "gui/pages/crypto_page.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui_fixture.h"
#include "job_fixtures.h"
#include "test_support.h"

namespace orvane {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in orvane beside the
// dialog type and not in testing.
inline void PrintTo(const ShownDialog& dialog, std::ostream* out) {
    *out << "{kind " << static_cast<int>(dialog.kind) << ", \"" << dialog.title.toStdString()
         << "\", \"" << dialog.text.toStdString() << "\", \"" << dialog.directory.toStdString()
         << "\", \"" << dialog.filter.toStdString() << "\"}";
}

namespace testing {

// An upper bound only: the wait in run_job ends as soon as the page stops running.
inline constexpr int JOB_TIMEOUT_MS = 120000;

// A window with the shipped plugins, its two job pages, and a temporary folder for files.
class JobPagesTest : public GuiTest {
protected:
    MainWindow& open_window() {
        window = std::make_unique<MainWindow>(
            std::vector<std::filesystem::path>{ORVANE_PLUGIN_BUILD_DIR});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Attached after the window is up, so shown_messages leaves out whatever the status bar
        // said during construction.
        status_messages =
            std::make_unique<QSignalSpy>(window->statusBar(), &QStatusBar::messageChanged);
        return *window;
    }

    EncryptTab& encrypt_page() { return *window->encrypt_tab; }
    DecryptTab& decrypt_page() { return *window->decrypt_tab; }

    std::string write_key(const std::string& name, char fill) {
        return write_key_file(dir / name, fill);
    }

    static void fill(CryptoPage& page, const std::filesystem::path& input,
                     const std::filesystem::path& output) {
        page.input_path_entry->setText(QString::fromStdString(input.string()));
        page.output_path_entry->setText(QString::fromStdString(output.string()));
    }

    static void use_key_file(CryptoPage& page, const std::string& key) {
        page.key_file_radio_button->setChecked(true);
        page.key_file_path_entry->setText(QString::fromStdString(key));
    }

    static void use_password(CryptoPage& page, const QString& password) {
        page.password_radio_button->setChecked(true);
        page.password_entry->setText(password);
        // The cast gives null for any other page, so only an encrypt page gets its confirmation
        // field filled, with the same text.
        if (auto* enc = qobject_cast<EncryptTab*>(&page)) {
            enc->confirm_password_entry->setText(password);
        }
    }

    // Presses the page's action button and waits until the run has ended.
    static void run_job(CryptoPage& page) {
        page.action_button->click();
        // qWaitFor keeps handling events, which the page needs to make progress. On a timeout
        // ASSERT_TRUE leaves run_job alone, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.is_running(); }, JOB_TIMEOUT_MS));
    }

    // The non-empty status-bar messages shown so far, oldest first.
    std::vector<QString> shown_messages() const {
        std::vector<QString> messages;
        for (const auto& arguments : *status_messages) {
            const QString text = arguments.at(0).toString();
            // Qt also emits messageChanged with an empty text when a message is cleared or
            // expires.
            if (!text.isEmpty()) messages.push_back(text);
        }
        return messages;
    }

    // The log panel's rows as "LEVEL message".
    std::vector<std::string> panel_rows() const {
        std::vector<std::string> rows;
        for (const auto& entry : window->log_viewer->log_entries) {
            rows.push_back((entry.level + " " + entry.message).toStdString());
        }
        return rows;
    }

    // Paths are relative to the folder and sorted, because directory iteration has no fixed order.
    // A missing folder gives an empty list, like an empty one.
    static std::vector<std::string> files_below(const std::filesystem::path& folder) {
        std::vector<std::string> found;
        if (!std::filesystem::exists(folder)) return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_directory())
                found.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Members are destroyed in reverse order: the spy, then the window, and the folder last, so no
    // window outlives the files it worked on.
    TempDir dir;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QSignalSpy> status_messages;
};

// A file large enough that a job is surely still inside it when Cancel comes (sparse, see
// write_large_file).
inline std::filesystem::path large_file(const std::filesystem::path& folder) {
    return write_large_file(folder / "large.bin");
}

}  // namespace testing
}  // namespace orvane
