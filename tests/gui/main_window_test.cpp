#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>

#include "foundation/logger.h"
#include "gui/log_viewer.h"
#include "gui/pages/about_tab.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/generate_keys_tab.h"
#include "gui/pages/key_management_tab.h"
#include "gui/pages/plugins_tab.h"
#include "gui/pages/settings_tab.h"
#include "gui/pages/whats_new_tab.h"
#include "gui/theme.h"
#include "gui_fixture.h"
#include "job_pages.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::JOB_TIMEOUT_MS;
using testing::large_file;
using testing::LogCapture;
using testing::read_file;
using testing::write_file;

// The window under test; the fixture below takes its name for the tests'.
using Window = orvane::MainWindow;

class MainWindow : public testing::GuiTest {
protected:
    // No plugin folders unless a test asks for them: the window must not depend on them.
    static std::unique_ptr<Window> open_window(std::vector<fs::path> plugin_dirs = {}) {
        auto window = std::make_unique<Window>(std::move(plugin_dirs));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static std::vector<bool> checked_buttons(const Window& window) {
        std::vector<bool> checked;
        for (const auto* button : window.tab_buttons) checked.push_back(button->isChecked());
        return checked;
    }

    static std::vector<bool> only(int index) {
        std::vector<bool> checked(8, false);
        checked[static_cast<std::size_t>(index)] = true;
        return checked;
    }
};

TEST_F(MainWindow, FirstStartShowsTheEncryptPageAndSavesTheDefaultsOnClose) {
    LogCapture capture;
    auto window = open_window();

    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "WARNING - Application icon not found at " + icon_path().string() +
                            ". Using default icon."),
              records.end());
    EXPECT_EQ(window->windowTitle(), "Orvane Encryptor Suite");
    EXPECT_EQ(window->size(), QSize(1000, 800));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Orvane Encryptor Suite v2.1.1 started.");
    EXPECT_EQ(window->styleSheet(), BLACK_AND_WHITE_STYLESHEET);
    EXPECT_FALSE(window->sidebar_toggle_button->icon().isNull());
    EXPECT_TRUE(fs::is_regular_file(app_paths().log_file));

    // Pages in sidebar order under their titles, the first one shown, no tab bar entry visible.
    const std::pair<QWidget*, QString> pages[] = {
        {window->encrypt_tab, "Encrypt"},
        {window->decrypt_tab, "Decrypt"},
        {window->generate_keys_tab, "Generate Keys"},
        {window->key_management_tab, "Key Management"},
        {window->plugins_tab, "Plugins"},
        {window->settings_tab, "Settings"},
        {window->about_tab, "About"},
        {window->whats_new_tab, "What's New"},
    };
    ASSERT_EQ(window->tab_widget->count(), 8);
    ASSERT_EQ(window->tab_buttons.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(window->tab_widget->widget(i), pages[i].first) << i;
        EXPECT_EQ(window->tab_widget->tabText(i), pages[i].second);
        EXPECT_EQ(window->tab_buttons[i]->text(), pages[i].second);
        EXPECT_FALSE(window->tab_widget->tabBar()->isTabVisible(i)) << i;
    }
    EXPECT_EQ(window->tab_widget->currentIndex(), 0);
    EXPECT_EQ(checked_buttons(*window), only(0));

    // Nothing is written before the close; the close asks nothing and writes the defaults.
    EXPECT_FALSE(fs::exists(settings_file()));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shown().empty());
    const auto saved = AppSettings::parse(read_file(settings_file()));
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"theme", "enabled_plugins", "default_shredding_passes",
                                        "font", "animation_speed", "max_log_size_mb",
                                        "enable_log_rotation", "default_output_folder",
                                        "default_encryption_algorithm", "confirm_on_exit"}));
}

TEST_F(MainWindow, SidebarButtonsSwitchPagesAndKeepExactlyOneChecked) {
    auto window = open_window();
    // The same button twice: a checkable button unchecks itself on a click, the switch must not.
    for (const int index : {3, 3, 7, 0, 0, 5}) {
        QTest::mouseClick(window->tab_buttons[index], Qt::LeftButton);
        EXPECT_EQ(window->tab_widget->currentIndex(), index);
        EXPECT_EQ(checked_buttons(*window), only(index)) << "after a click on " << index;
    }
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(window->tab_widget->tabBar()->isTabVisible(i));
}

TEST_F(MainWindow, SidebarToggleNarrowsItToNothingAndBack) {
    auto window = open_window();
    QWidget* sidebar = window->sidebar_widget;
    EXPECT_EQ(sidebar->width(), 250);

    QTest::mouseClick(window->sidebar_toggle_button, Qt::LeftButton);
    EXPECT_FALSE(window->is_sidebar_open);
    ASSERT_TRUE(window->animation);
    EXPECT_EQ(window->animation->propertyName(), "minimumWidth");
    EXPECT_EQ(window->animation->duration(), 300);
    EXPECT_EQ(window->animation->easingCurve().type(), QEasingCurve::InOutQuad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->width() == 0; }, 3000)) << sidebar->width();

    window->toggle_sidebar();
    EXPECT_TRUE(window->is_sidebar_open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->width() == 250; }, 3000)) << sidebar->width();

    // A toggle halfway ends the running animation and turns back from the width reached. The
    // animation is held at its middle rather than waited for: on a busy machine a wait of any
    // length may find it not yet started or already over.
    window->toggle_sidebar();
    const QPointer<QPropertyAnimation> closing = window->animation;
    closing->pause();
    closing->setCurrentTime(150);
    window->toggle_sidebar();
    EXPECT_TRUE(closing.isNull() || closing->state() == QAbstractAnimation::Stopped);
    const int reached = window->animation->startValue().toInt();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 250);
    EXPECT_EQ(window->animation->endValue().toInt(), 250);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->width() == 250; }, 3000)) << sidebar->width();
    EXPECT_TRUE(window->is_sidebar_open);
}

TEST_F(MainWindow, ConfirmOnExitAsksAndOnlyYesSavesAndCloses) {
    // Written compactly, so that any save shows as a changed file.
    const std::string stored = R"({"confirm_on_exit": true, "font": "Arial"})";
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        write_settings_text(stored);
        auto window = open_window();
        dialogs.queue_answer(answer);
        const bool closed = window->close();

        EXPECT_EQ(
            dialogs.shown().back(),
            (ShownDialog{
                DialogKind::Question, "Confirm Exit", "Are you sure you want to exit?", {}, {}}));
        EXPECT_EQ(closed, answer == QMessageBox::Yes);
        EXPECT_EQ(window->isVisible(), answer == QMessageBox::No);
        const std::string written = read_file(settings_file());
        if (answer == QMessageBox::No) {
            EXPECT_EQ(written, stored);
        } else {
            EXPECT_NE(written, stored);
            const auto saved = AppSettings::parse(written);
            EXPECT_EQ(saved["confirm_on_exit"], true);
            EXPECT_EQ(saved["font"], "Arial");
        }
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(MainWindow, DefaultOutputFolderFillsBothCryptoPages) {
    struct Case {
        std::string settings;
        QString expected;
    };
    const Case cases[] = {
        {R"({"default_output_folder": "/srv/vault out"})", "/srv/vault out"},
        {R"({"default_output_folder": ""})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        write_settings_text(c.settings);
        auto window = open_window();
        EXPECT_EQ(window->encrypt_tab->output_path_entry->text(), c.expected) << c.settings;
        EXPECT_EQ(window->decrypt_tab->output_path_entry->text(), c.expected) << c.settings;
    }
}

TEST_F(MainWindow, CopyToClipboardIgnoresEmptyText) {
    auto window = open_window();
    QApplication::clipboard()->setText("before");
    window->show_status_message("shown", 60000);

    window->copy_to_clipboard("");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(window->statusBar()->currentMessage(), "shown");

    window->copy_to_clipboard("-----BEGIN PUBLIC KEY-----");
    EXPECT_EQ(QApplication::clipboard()->text(), "-----BEGIN PUBLIC KEY-----");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Copied to clipboard!");
}

// Runs the event loop until a timer started now with `delay` has fired: every timer of the same
// delay started before it has fired too.
void run_past(std::chrono::milliseconds delay) {
    QEventLoop loop;
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(MainWindow, CopiedKeysAreMarkedSecretAndClearedLaterUnlessReplaced) {
    auto window = open_window();
    EXPECT_EQ(window->clipboard_clear_delay, std::chrono::seconds(30));
    window->clipboard_clear_delay = std::chrono::milliseconds(20);
    QClipboard* clipboard = QApplication::clipboard();

    window->copy_to_clipboard("-----BEGIN PRIVATE KEY-----");
    const QMimeData* copied = clipboard->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "-----BEGIN PRIVATE KEY-----");
    EXPECT_EQ(copied->data("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Copied to clipboard!");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, 60000));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Clipboard cleared.");

    // Whatever was copied after it stays: another program's text, or a later key of ours.
    for (const bool later_key : {false, true}) {
        window->show_status_message("shown", 60000);
        window->copy_to_clipboard("first key");
        if (later_key) {
            window->clipboard_clear_delay = std::chrono::milliseconds(60000);
            window->copy_to_clipboard("second key");
        } else {
            clipboard->setText("copied elsewhere");
        }
        window->show_status_message("shown", 60000);
        run_past(std::chrono::milliseconds(20));
        EXPECT_EQ(clipboard->text(), later_key ? "second key" : "copied elsewhere");
        EXPECT_EQ(window->statusBar()->currentMessage(), "shown");
    }
}

// A key must not outlive the window on the clipboard: closing it, or its going without a close,
// clears a key it copied that is still there, and leaves alone what was copied after it.
TEST_F(MainWindow, ClosingTheWindowClearsAKeyItLeftOnTheClipboard) {
    QClipboard* clipboard = QApplication::clipboard();
    const struct {
        const char* what;
        bool close;
        const char* copied_after;
        QString left;
    } cases[] = {
        {"closed", true, nullptr, ""},
        {"destroyed", false, nullptr, ""},
        {"closed after another copy", true, "copied elsewhere", "copied elsewhere"},
    };
    for (const auto& c : cases) {
        auto window = open_window();
        window->copy_to_clipboard("-----BEGIN PRIVATE KEY-----");
        if (c.copied_after) clipboard->setText(c.copied_after);
        if (c.close) {
            EXPECT_TRUE(window->close()) << c.what;
            EXPECT_EQ(clipboard->text(), c.left) << c.what;
        }
        window.reset();
        EXPECT_EQ(clipboard->text(), c.left) << c.what;
    }
}

TEST_F(MainWindow, AlgorithmListsFollowTheEnabledPlugins) {
    write_settings_text(R"({"default_encryption_algorithm": "Fernet"})");
    auto window = open_window({ORVANE_PLUGIN_BUILD_DIR});
    const auto items = [](const QComboBox* box) {
        std::vector<std::string> names;
        for (int i = 0; i < box->count(); ++i) names.push_back(box->itemText(i).toStdString());
        return names;
    };
    const auto available = window->plugin_manager.get_available_plugins();
    ASSERT_EQ(available.size(), 4u);
    for (const CryptoPage* page : {static_cast<CryptoPage*>(window->encrypt_tab),
                                   static_cast<CryptoPage*>(window->decrypt_tab)}) {
        EXPECT_EQ(items(page->algo_dropdown), available);
        EXPECT_EQ(page->algo_dropdown->currentText(), "Fernet");
    }

    // A name chosen by hand stays while it is offered; otherwise the default, else the first.
    window->encrypt_tab->algo_dropdown->setCurrentText("RSA");
    window->plugin_manager.set_plugin_status("Fernet", false);
    window->update_all_tabs_plugin_options();
    EXPECT_EQ(items(window->encrypt_tab->algo_dropdown),
              window->plugin_manager.get_available_plugins());
    EXPECT_EQ(window->encrypt_tab->algo_dropdown->currentText(), "RSA");
    EXPECT_EQ(window->decrypt_tab->algo_dropdown->currentText(),
              QString::fromStdString(window->plugin_manager.get_available_plugins().front()));

    for (const auto& [name, enabled] : window->plugin_manager.get_all_plugins()) {
        window->plugin_manager.set_plugin_status(name, false);
    }
    window->update_all_tabs_plugin_options();
    EXPECT_EQ(window->encrypt_tab->algo_dropdown->count(), 0);
}

TEST_F(MainWindow, PagesPostToTheLogPanel) {
    auto window = open_window();
    window->about_tab->log("Started");
    window->settings_tab->log("Disk nearly full", "warning");
    QApplication::processEvents();  // the entries of a pass of the event loop become rows
    const QAbstractItemModel* table = window->log_viewer->log_table->model();
    const auto cell = [table](int row, int column) { return table->index(row, column).data(); };
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(0, 1).toString(), "INFO");
    EXPECT_EQ(cell(0, 2).toString(), "Started");
    EXPECT_EQ(cell(1, 1).toString(), "WARNING");
    EXPECT_EQ(cell(1, 2).toString(), "Disk nearly full");
    EXPECT_EQ(cell(0, 0).toString().size(), 19);  // YYYY-MM-DD HH:MM:SS
}

TEST_F(MainWindow, AFontTheMachineLacksIsSubstitutedQuietly) {
    auto window = open_window();
    static std::vector<QString> messages;
    messages.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            messages.push_back(text);
        });
    window->apply_font("No Such Family 7");
    window->grab();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_EQ(QApplication::font().family(), "No Such Family 7");
    EXPECT_EQ(QApplication::font().pointSizeF(),
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF());
}

TEST_F(MainWindow, TheChosenFontReachesTheWidgetsAtTheStylesheetsSize) {
    write_settings_text(R"({"font": "Verdana"})");
    auto window = open_window();
    QLabel* label = window->settings_tab->font_label;
    EXPECT_EQ(window->styleSheet().toStdString(), stylesheet_for_font("Verdana").toStdString());
    EXPECT_EQ(label->font().family().toStdString(), "Verdana");

    window->settings_tab->font_dropdown->setCurrentText("Courier New");
    EXPECT_EQ(window->styleSheet().toStdString(), stylesheet_for_font("Courier New").toStdString());
    for (QWidget* widget : std::initializer_list<QWidget*>{
             label, window->encrypt_tab->action_button, window->log_viewer->log_table}) {
        EXPECT_EQ(widget->font().family().toStdString(), "Courier New")
            << widget->metaObject()->className();
        EXPECT_EQ(widget->font().pointSizeF(), 10.5) << widget->metaObject()->className();
    }
    // Rules that give a size of their own keep it.
    const QFont title = window->findChild<QLabel*>("HeaderTitle")->font();
    EXPECT_EQ(title.pointSizeF(), 18);
    EXPECT_EQ(title.family().toStdString(), "Courier New");
}

// The log panel's share of the splitter's height, from the sizes it has now.
double panel_share(const Window& window) {
    const QList<int> sizes = window.log_splitter->sizes();
    return static_cast<double>(sizes.value(1)) / (sizes.value(0) + sizes.value(1));
}

TEST_F(MainWindow, TheLogPanelStartsAtAFifthOfTheSplitAndFallsBackToItForBadStoredSizes) {
    const char* const settings[] = {
        "{}",
        R"({"log_panel_sizes": [500, 0]})",
        R"({"log_panel_sizes": [-300, 200]})",
        R"({"log_panel_sizes": [300]})",
        R"({"log_panel_sizes": [300, 200, 100]})",
        R"({"log_panel_sizes": ["300", 200]})",
        R"({"log_panel_sizes": [300.5, 200]})",
        R"({"log_panel_sizes": [300, 99999999999]})",
        R"({"log_panel_sizes": {"page": 300, "log": 200}})",
        R"({"log_panel_sizes": null})",
    };
    for (const char* text : settings) {
        write_settings_text(text);
        auto window = open_window();
        EXPECT_EQ(window->log_splitter->widget(1), window->log_viewer) << text;
        EXPECT_EQ(window->log_splitter->widget(0)->objectName(), "MainContentArea") << text;
        EXPECT_NEAR(panel_share(*window), 0.2, 0.01) << text;
        // Starting writes nothing, and a bad member is left for the user's next move to replace.
        EXPECT_EQ(window->settings_writes(), 0u) << text;
    }
}

TEST_F(MainWindow, AMovedLogPanelIsStoredOnceTheMovesSettleAndRestoredAtTheNextStart) {
    // A member this version does not know stays in the file.
    write_settings_text(R"({"added_later": {"x": 1}})");
    {
        auto window = open_window();
        QSplitter* splitter = window->log_splitter;
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint grip = handle->geometry().center();  // in the splitter
        const QList<int> before = splitter->sizes();
        // The handle follows the pointer: a drag of 40 pixels in steps of 10, well within what
        // the Encrypt page's rows leave free above the log panel.
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, handle->rect().center());
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(handle, handle->mapFromParent(grip - QPoint(0, 10 * step)));
        }
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier,
                            handle->mapFromParent(grip - QPoint(0, 40)));
        const QList<int> moved = window->log_splitter->sizes();
        EXPECT_EQ(moved, (QList<int>{before[0] - 40, before[1] + 40}));
        const AppSettings expected = AppSettings::array({moved[0], moved[1]});
        EXPECT_EQ(window->app_settings["log_panel_sizes"], expected);
        // Every step changed the member; the file is written once, after the moves.
        EXPECT_EQ(window->settings_writes(), 0u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->settings_writes() == 1; }, 10000));
        QTest::qWait(2 * Window::SETTINGS_SAVE_DELAY_MS);
        EXPECT_EQ(window->settings_writes(), 1u);
        const auto saved = AppSettings::parse(read_file(settings_file()));
        EXPECT_EQ(saved["log_panel_sizes"], expected);
        EXPECT_EQ(saved["added_later"], AppSettings::parse(R"({"x": 1})"));
    }
    // Restored in proportion, also at another window size.
    const auto saved = AppSettings::parse(read_file(settings_file()));
    const double share =
        saved["log_panel_sizes"][1].get<double>() /
        (saved["log_panel_sizes"][0].get<double>() + saved["log_panel_sizes"][1].get<double>());
    auto window = open_window();
    EXPECT_NEAR(panel_share(*window), share, 0.01);
    window->resize(1000, 1100);
    QTest::qWait(50);
    EXPECT_NEAR(panel_share(*window), share, 0.02);
}

// What a file manager hands the window: a folder, a plain file, and an encrypted file whose sidecar
// names Fernet and a key file.
struct PathsToOpen {
    PathsToOpen() {
        fs::create_directories(folder);
        testing::write_file(plain, "notes");
        testing::write_file(payload, "payload");
        testing::write_file(dir / "data.txt.enc.meta",
                            R"({"algorithm": "Fernet", "key_source": "file", "key_path": ")" +
                                key.string() + R"("})");
    }
    const testing::TempDir dir;
    const fs::path folder = dir / "My Folder";
    const fs::path plain = dir / "notes.txt";
    const fs::path payload = dir / "data.txt.enc";
    const fs::path key = dir / "k.key";
};

TEST_F(MainWindow, OpenedPathsLandOnThePageThatTakesThem) {
    LogCapture capture;
    auto window = open_window({ORVANE_PLUGIN_BUILD_DIR});
    const PathsToOpen paths;
    const auto& [dir, folder, plain, payload, key] = paths;
    const fs::path missing = dir / "gone.txt.enc";

    struct Case {
        fs::path path;
        int page;               // shown afterwards
        QString encrypt_input;  // the input fields afterwards
        QString decrypt_input;
    };
    const QString none;
    const Case cases[] = {
        {missing, 0, none, none},
        {payload, 1, none, QString::fromStdString(payload.string())},
        {folder, 0, QString::fromStdString(folder.string()),
         QString::fromStdString(payload.string())},
        {plain, 0, QString::fromStdString(plain.string()),
         QString::fromStdString(payload.string())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        window->open_path(c.path);
        EXPECT_EQ(window->tab_widget->currentIndex(), c.page);
        EXPECT_EQ(checked_buttons(*window), only(c.page));
        EXPECT_EQ(window->encrypt_tab->input_path_entry->text(), c.encrypt_input);
        EXPECT_EQ(window->decrypt_tab->input_path_entry->text(), c.decrypt_input);
    }
    // The sidecar was read as a dropped file's is.
    EXPECT_EQ(window->decrypt_tab->algo_dropdown->currentText(), "Fernet");
    EXPECT_TRUE(window->decrypt_tab->key_file_radio_button->isChecked());
    EXPECT_EQ(window->decrypt_tab->key_file_path_entry->text().toStdString(), key.string());

    const std::string warning = "Cannot open " + missing.string() + ": no such file or folder.";
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(), "WARNING - " + warning), records.end());
    QApplication::processEvents();
    const auto entries = testing::panel_entries(*window);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "WARNING " + warning), entries.end());
}

TEST_F(MainWindow, APathForANamedPageFillsThatPagesFieldWhateverItNames) {
    auto window = open_window({ORVANE_PLUGIN_BUILD_DIR});
    const PathsToOpen paths;
    const auto& [dir, folder, plain, payload, key] = paths;

    struct Case {
        fs::path path;
        OpenOn page;
        int index;  // of the page shown afterwards
    };
    const Case cases[] = {
        // Missing: the field is filled all the same, for the job's checks to judge.
        {dir / "gone.txt.enc", OpenOn::Decrypt, 1},
        {dir / "gone", OpenOn::Encrypt, 0},
        // The page named wins over the kind of the path.
        {payload, OpenOn::Encrypt, 0},
        {folder, OpenOn::Decrypt, 1},
        {plain, OpenOn::Decrypt, 1},
        {payload, OpenOn::Decrypt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        LogCapture capture;
        window->open_path(c.path, c.page);
        EXPECT_EQ(window->tab_widget->currentIndex(), c.index);
        EXPECT_EQ(checked_buttons(*window), only(c.index));
        CryptoPage* const page = c.page == OpenOn::Decrypt
                                     ? static_cast<CryptoPage*>(window->decrypt_tab.get())
                                     : window->encrypt_tab.get();
        EXPECT_EQ(page->input_path_entry->text().toStdString(), c.path.string());
        const auto records = capture.records();
        EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                [](const std::string& r) { return r.rfind("WARNING", 0) == 0; }),
                  0);
    }
    // The last one read its sidecar as a dropped file does.
    EXPECT_EQ(window->decrypt_tab->algo_dropdown->currentText(), "Fernet");
    EXPECT_EQ(window->decrypt_tab->key_file_path_entry->text().toStdString(), key.string());
}

TEST_F(MainWindow, AChangeWaitingForItsWriteIsInTheFileOnceTheWindowHasGone) {
    // Closed, or destroyed without a close: either way the last change reaches the file.
    for (const bool close_first : {true, false}) {
        write_settings_text("{}");
        auto window = open_window();
        window->settings_tab->animation_speed_slider->setValue(9);
        window->settings_tab->default_shred_passes_entry->setText("4");
        if (close_first) {
            EXPECT_TRUE(window->close());
        } else {
            window.reset();
        }
        const auto saved = AppSettings::parse(read_file(settings_file()));
        EXPECT_EQ(saved["animation_speed"], 9) << close_first;
        EXPECT_EQ(saved["default_shredding_passes"], 4) << close_first;
    }
}

// Settings and a key store too deep or too large to be ours start the window on the defaults and
// an empty store, each kept aside; the session then writes small files, however deep the old ones.
TEST_F(MainWindow, HostileSettingsAndKeyStoreAreKeptAsideAndNeverGrow) {
    const auto deep = [](std::size_t levels) {
        return R"({"font": "Courier New", "x": )" + std::string(levels, '[') +
               std::string(levels, ']') + "}";
    };
    const std::string large = "[\"" + std::string(80u << 20, 'x') + "\"]";
    struct Case {
        const char* label;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"3000 levels in 6 KB", deep(3000), "the file is nested more than 64 levels deep"},
        {"200000 levels", deep(200000), "the file is nested more than 64 levels deep"},
        {"80 MB", large, "the file is larger than 1 MiB"},
    };
    const fs::path store = app_paths().key_store_file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write_settings_text(c.text);
        testing::write_file(store, c.text);
        LogCapture capture;
        auto window = open_window();
        const auto records = capture.records();
        for (const std::string& record :
             {"ERROR - Failed to load settings: " + std::string(c.error),
              "WARNING - Unreadable file kept as " + settings_file().string() + ".bak.",
              "ERROR - Failed to load key store: " + std::string(c.error),
              "WARNING - Unreadable file kept as " + store.string() + ".bak."}) {
            EXPECT_NE(std::find(records.begin(), records.end(), record), records.end()) << record;
        }
        EXPECT_TRUE(window->key_manager.get_keys().empty());
        EXPECT_EQ(window->settings_tab->animation_speed_slider->value(), 5);
        window->settings_tab->animation_speed_slider->setValue(7);
        EXPECT_TRUE(window->close());
        window.reset();

        EXPECT_LT(fs::file_size(settings_file()), 4096u);
        EXPECT_EQ(AppSettings::parse(read_file(settings_file()))["animation_speed"], 7);
        EXPECT_EQ(fs::file_size(settings_file().string() + ".bak"), c.text.size());
        EXPECT_EQ(read_file(store.string() + ".bak"), c.text);
        fs::remove(store);
    }
}

// Closing the window while a job runs: the window's pages with the shipped plugins and a job.
class CryptoPages : public testing::JobPagesTest {};

TEST_F(CryptoPages, ClosingDuringAJobAsksAndYesStopsItBeforeTheWindowCloses) {
    // Written compactly, so that the save on close shows as a changed file.
    const std::string stored = R"({"confirm_on_exit": true})";
    write_settings_text(stored);
    open_window();
    const fs::path large = large_file(dir / "in");
    DecryptTab& dec = decrypt_page();
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    enc.action_button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return enc.file_progress_bar->value() > 0; }, 60000));
    const ShownDialog asked{DialogKind::Question,
                            "Operation Running",
                            "An operation is still running. Cancel it and exit?",
                            {},
                            {}};

    dialogs.queue_answer(QMessageBox::No);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.shown(), std::vector<ShownDialog>{asked});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(enc.is_running());
    EXPECT_TRUE(enc.job_runner.is_running());
    EXPECT_EQ(read_file(settings_file()), stored);

    dialogs.queue_answer(QMessageBox::Yes);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    // One question each time; the exit confirmation is not asked on top.
    EXPECT_EQ(dialogs.shown(), (std::vector<ShownDialog>{asked, asked}));
    EXPECT_FALSE(enc.is_running());
    EXPECT_FALSE(dec.is_running());
    EXPECT_FALSE(enc.job_runner.is_running());
    EXPECT_NE(read_file(settings_file()), stored);
    EXPECT_EQ(files_below(dir / "vault"), std::vector<std::string>{});
    EXPECT_EQ(fs::file_size(large), std::uintmax_t{2} << 30);
}

TEST_F(CryptoPages, AConfirmedCloseWithoutQuestionStopsTheJobAndSaves) {
    // As a termination signal closes the window: nobody is there to answer the exit question.
    const std::string stored = R"({"confirm_on_exit": true})";
    write_settings_text(stored);
    open_window();
    const fs::path large = large_file(dir / "in");
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    enc.action_button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return enc.file_progress_bar->value() > 0; }, 60000));

    window->close_confirmed();
    // The job's thread lets go of its files first.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(read_file(settings_file()), stored);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(enc.job_runner.is_running());
    EXPECT_NE(read_file(settings_file()), stored);
    EXPECT_EQ(files_below(dir / "vault"), std::vector<std::string>{});
    EXPECT_EQ(fs::file_size(large), std::uintmax_t{2} << 30);
}

TEST_F(CryptoPages, AJobThatEndsWhileTheClosingQuestionIsUpLetsYesCloseAtOnce) {
    open_window();
    write_file(dir / "in" / "a.txt", "a");
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    enc.action_button->click();
    ASSERT_TRUE(enc.is_running());

    // The user reads the question slowly; the job ends meanwhile.
    dialogs.while_open([&](const ShownDialog& box) {
        if (box.kind == DialogKind::Question) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, JOB_TIMEOUT_MS));
        }
    });
    dialogs.queue_answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(settings_file()));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].title, "Operation Running");
    EXPECT_EQ(dialogs.shown()[1].text, "1 file(s) encrypted successfully!");
}

}  // namespace
}  // namespace orvane
