#pragma once

#include <QComboBox>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/log_viewer.h"
#include "gui/main_window.h"

namespace orvane::testing {

// The pages in sidebar order.
constexpr int ENCRYPT_PAGE = 0;
constexpr int DECRYPT_PAGE = 1;
constexpr int GENERATE_KEYS_PAGE = 2;
constexpr int KEY_MANAGEMENT_PAGE = 3;
constexpr int PLUGINS_PAGE = 4;
constexpr int SETTINGS_PAGE = 5;
constexpr int ABOUT_PAGE = 6;
constexpr int WHATS_NEW_PAGE = 7;

// A shown window over the given plugin folders (none unless a test asks for them), on the page
// at `page` of the sidebar.
inline std::unique_ptr<OrvaneEncryptorSuite> open_window_on(
    int page, std::vector<std::filesystem::path> plugin_dirs = {}) {
    auto window = std::make_unique<OrvaneEncryptorSuite>(std::move(plugin_dirs));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->switch_tab(page);
    return window;
}

inline std::vector<std::string> items_of(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
}

// The log panel's entries as "LEVEL message".
inline std::vector<std::string> panel_entries(const OrvaneEncryptorSuite& window) {
    std::vector<std::string> entries;
    for (const auto& entry : window.log_viewer->log_entries) {
        entries.push_back((entry.level + " " + entry.message).toStdString());
    }
    return entries;
}

inline std::string status_of(const OrvaneEncryptorSuite& window) {
    return window.statusBar()->currentMessage().toStdString();
}

// The permission bits of a file.
inline unsigned mode_of(const std::filesystem::path& path) {
    return static_cast<unsigned>(std::filesystem::status(path).permissions() &
                                 std::filesystem::perms::mask);
}

}  // namespace orvane::testing
