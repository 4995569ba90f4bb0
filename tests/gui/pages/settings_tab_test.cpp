/*
 * Drives the settings page of a main window and checks the way of a value from widget to memory,
 * to the settings file and back into the next window. A change is looked for first in
 * `app_settings`, where it must be at once, and then in the file, which is written in the
 * background. Tests therefore either poll the file with `written_soon` or close the window, which
 * finishes waiting writes. Log rotation, theme, font, plugin toggles, dropped folders and failed
 * writes are checked through their visible effects as well.
 */
#include "gui/pages/settings_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

#include "foundation/logger.h"
#include "gui/log_viewer.h"
#include "gui/pages/plugins_tab.h"
#include "gui/theme.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::items_of;
using testing::LogCapture;
using testing::open_window_on;
using testing::read_file;
using testing::TempDir;

class Settings : public testing::GuiTest {
protected:
    // Without plugin folders the algorithm box has nothing to offer but its empty entry; tests
    // about algorithms pass the build folder. Calling this again builds the new window before the
    // assignment destroys the old one.
    void open(std::vector<fs::path> plugin_dirs = {}) {
        window = open_window_on(&MainWindow::settings_tab, std::move(plugin_dirs));
        page = window->settings_tab;
    }

    // The settings file as written; an empty object when there is none.
    static AppSettings written() {
        return fs::exists(settings_file()) ? AppSettings::parse(read_file(settings_file()))
                                           : AppSettings::object();
    }

    // The settings file once the change just made has been written in the background.
    AppSettings written_soon(const char* key, const AppSettings& expected) {
        // The wait runs the event loop, which background writing may need to make progress. A
        // missing key reads as null, so waiting for null would succeed before anything is written.
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return written().value(key, AppSettings()) == expected;
        })) << key
            << " never became " << expected.dump() << " in the file";
        return written();
    }

    // Drags `data` onto the output folder field and drops it; answers whether the drag was taken.
    bool drop_on_output_folder(QMimeData* data) {
        // Takes ownership of `data`: both events only point to it, so it is deleted after the
        // second is sent, and each object can be dropped only once.
        QLineEdit* field = page->default_output_folder_entry;
        const QPoint centre = field->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        // Sent even when the drag was refused, which a desktop would not do. The field's text
        // afterwards thus shows whether the drop itself was ignored too.
        QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        delete data;
        return enter.isAccepted();
    }

    // Toggles a plugin on the Plugins page, as the user does.
    void set_plugin(const QString& name, bool enabled) {
        const auto items =
            window->plugins_tab->plugin_list_widget->findItems(name, Qt::MatchExactly);
        // A failed ASSERT leaves only this helper; the calling test goes on with the plugin
        // unchanged.
        ASSERT_EQ(items.size(), 1);
        items.front()->setCheckState(enabled ? Qt::Checked : Qt::Unchecked);
    }

    std::unique_ptr<MainWindow> window;
    SettingsTab* page = nullptr;
};

TEST_F(Settings, FieldsShowTheStoredValuesAndStartingStoresNothing) {
    const std::string stored =
        R"({"font": "Courier New", "animation_speed": 12, "default_shredding_passes": 3, )"
        R"("max_log_size_mb": 10, "enable_log_rotation": true, "confirm_on_exit": true, )"
        R"("default_output_folder": "/srv/out", "default_encryption_algorithm": "Fernet"})";
    write_settings_text(stored);
    open();
    EXPECT_EQ(page->font_dropdown->currentText(), "Courier New");
    // The stored 12 lies above the slider's maximum, so 10 is shown. Memory must still hold 12
    // further down: filling a widget does not count as a change by the user.
    EXPECT_EQ(page->animation_speed_slider->value(), 10);
    EXPECT_EQ(page->default_shred_passes_entry->text(), "3");
    EXPECT_EQ(page->max_log_size_entry->text(), "10");
    EXPECT_TRUE(page->enable_log_rotation_checkbox->isChecked());
    EXPECT_TRUE(page->confirm_on_exit_checkbox->isChecked());
    EXPECT_EQ(page->default_output_folder_entry->text(), "/srv/out");
    // No plugin is loaded, so "Fernet" cannot be selected, but the stored name must survive the
    // empty choice.
    EXPECT_EQ(items_of(page->default_encryption_algo_dropdown), std::vector<std::string>{""});
    EXPECT_EQ(read_file(settings_file()), stored);
    EXPECT_EQ(window->app_settings["default_encryption_algorithm"], "Fernet");
    EXPECT_EQ(window->app_settings["animation_speed"], 12);

    // A file without the members: every field shows its fallback.
    write_settings_text("{}");
    open();
    EXPECT_EQ(page->font_dropdown->currentText(), "Segoe UI");
    EXPECT_EQ(page->animation_speed_slider->value(), 5);
    EXPECT_EQ(page->default_shred_passes_entry->text(), "0");
    EXPECT_EQ(page->max_log_size_entry->text(), "5");
    EXPECT_TRUE(page->enable_log_rotation_checkbox->isChecked());
    EXPECT_FALSE(page->confirm_on_exit_checkbox->isChecked());
    EXPECT_EQ(page->language_dropdown->currentText(), "System Default");
    EXPECT_TRUE(page->language_dropdown->isEnabled());
    // The fallbacks are only shown; none of them may be written into the file.
    EXPECT_EQ(read_file(settings_file()), "{}");

    // Held as plain `QWidget` pointers so that boxes, slider and text fields fit one loop.
    // Accessible names are what a screen reader announces for a field.
    const std::pair<QWidget*, QString> named[] = {
        {page->language_dropdown, "Language"},
        {page->font_dropdown, "Font Selection"},
        {page->animation_speed_slider, "Animation Speed"},
        {page->default_output_folder_entry, "Default Output Folder"},
        {page->default_encryption_algo_dropdown, "Default Encryption Algorithm"},
        {page->default_shred_passes_entry, "Secure Shredding Passes (0 for none)"},
        {page->max_log_size_entry, "Max Log Size (MB)"},
    };
    for (const auto& [field, name] : named) EXPECT_EQ(field->accessibleName(), name);
    EXPECT_EQ(page->log_settings_group_label->objectName(), "SectionLabel");
}

TEST_F(Settings, NumbersAreReadWholeAndClampedOrIgnored) {
    open();
    struct Case {
        QLineEdit* field;
        QString typed;
        const char* key;
        // Null serves as the marker, so a case cannot expect null itself to be stored.
        AppSettings stored;  // null: the previous value stays
    };
    // The order matters, as refused text keeps what an earlier case stored. The passes go 7, then
    // 0 for "-3", stay 0 for "abc", and become 12 for " +12 ". The four refused texts after that
    // must leave 12, so reading "1.5" as 1 or an empty field as 0 would show. The 20-digit number
    // does not fit 64 bits and is ignored, not clamped. The log size has a minimum of 1, so "0"
    // becomes 1.
    const Case cases[] = {
        {page->default_shred_passes_entry, "7", "default_shredding_passes", 7},
        {page->default_shred_passes_entry, "-3", "default_shredding_passes", 0},
        {page->default_shred_passes_entry, "abc", "default_shredding_passes", nullptr},
        {page->default_shred_passes_entry, " +12 ", "default_shredding_passes", 12},
        {page->default_shred_passes_entry, "1.5", "default_shredding_passes", nullptr},
        {page->default_shred_passes_entry, "", "default_shredding_passes", nullptr},
        {page->default_shred_passes_entry, "- 3", "default_shredding_passes", nullptr},
        {page->default_shred_passes_entry, "99999999999999999999", "default_shredding_passes",
         nullptr},
        {page->max_log_size_entry, "0", "max_log_size_mb", 1},
        {page->max_log_size_entry, "x", "max_log_size_mb", nullptr},
        {page->max_log_size_entry, "12", "max_log_size_mb", 12},
    };
    for (const Case& c : cases) {
        const AppSettings before = window->app_settings.value(c.key, AppSettings());
        // `setText` announces a changed text but no finished editing, so these numbers have to be
        // stored on the change alone.
        c.field->setText(c.typed);
        const AppSettings expected = c.stored.is_null() ? before : c.stored;
        EXPECT_EQ(window->app_settings.value(c.key, AppSettings()), expected)
            << c.typed.toStdString();
    }
    // Closing finishes the waiting writes, so the file can be read without polling.
    window->close();
    EXPECT_EQ(written()["default_shredding_passes"], 12);
    EXPECT_EQ(written()["max_log_size_mb"], 12);
}

TEST_F(Settings, LogSettingsAreStoredTogetherAndAppliedWhenEditingFinishes) {
    open();
    QLineEdit* size = page->max_log_size_entry;
    // The box has to start ticked, or unticking it below would be no change and would run no
    // handler.
    ASSERT_TRUE(page->enable_log_rotation_checkbox->isChecked());
    // No number in the size field: the rotation box alone stores nothing.
    size->setText("big");
    page->enable_log_rotation_checkbox->setChecked(false);
    EXPECT_EQ(window->app_settings["enable_log_rotation"], true);

    // Ticked again before the capture starts, so this change adds no record to the ones compared
    // below.
    page->enable_log_rotation_checkbox->setChecked(true);
    {
        LogCapture capture;
        // Typed: stored at each keystroke, but the log file is installed once, at the end.
        size->clear();
        // The cleared field is no number and stores nothing; "1" then stores 1, and "2" makes it
        // 12. No record may appear yet, or the log file would be set up once for a size of 1 MB
        // and again for 12.
        QTest::keyClicks(size, "12");
        EXPECT_EQ(window->app_settings["max_log_size_mb"], 12);
        EXPECT_TRUE(capture.records().empty());
        QTest::keyClick(size, Qt::Key_Return);
        // The second Return finishes the editing with nothing changed, so it must not install the
        // log file again: only one "enabled" record is expected.
        QTest::keyClick(size, Qt::Key_Return);
        page->enable_log_rotation_checkbox->setChecked(false);
        EXPECT_EQ(capture.records(),
                  (std::vector<std::string>{"INFO - Log rotation enabled: Max size 12MB.",
                                            "INFO - Log rotation disabled."}));
    }
    // The size is read from the same file state as the rotation flag, which shows that the two are
    // stored together.
    EXPECT_EQ(written_soon("enable_log_rotation", false)["max_log_size_mb"], 12);
    // Rotation off means that the log file gets no more records, not that it grows without limit.
    logger().info("not in the file");
    EXPECT_EQ(read_file(app_paths().log_file).find("not in the file"), std::string::npos);
}

TEST_F(Settings, TheDefaultAlgorithmFollowsThePlugins) {
    // Disabling the default's plugin empties the choice for good.
    write_settings_text(R"({"default_encryption_algorithm": "AES-256-CBC"})");
    open({ORVANE_PLUGIN_BUILD_DIR});
    QComboBox* box = page->default_encryption_algo_dropdown;
    // The empty entry stands first and means that no default is chosen.
    EXPECT_EQ(items_of(box).front(), "");
    EXPECT_EQ(box->currentText(), "AES-256-CBC");
    set_plugin("AES-256-CBC", false);
    EXPECT_EQ(box->currentText(), "");
    // Read without waiting, as a plugin toggle saves before it returns. An absent key and a stored
    // null both read as null here.
    EXPECT_TRUE(written()["default_encryption_algorithm"].is_null());
    set_plugin("AES-256-CBC", true);
    // The stored name went when the plugin was disabled, so enabling it again has nothing to
    // restore.
    EXPECT_EQ(box->currentText(), "");
    EXPECT_TRUE(written()["default_encryption_algorithm"].is_null());

    // Another plugin's change leaves a chosen default alone.
    box->setCurrentText("ChaCha20-Poly1305");
    written_soon("default_encryption_algorithm", "ChaCha20-Poly1305");
    set_plugin("Fernet", false);
    EXPECT_EQ(box->currentText(), "ChaCha20-Poly1305");
    EXPECT_EQ(written()["default_encryption_algorithm"], "ChaCha20-Poly1305");

    // A default whose plugin was off at the start is kept, and chosen once the plugin is on.
    write_settings_text(
        R"({"enabled_plugins": {"Fernet": false}, "default_encryption_algorithm": "Fernet"})");
    open({ORVANE_PLUGIN_BUILD_DIR});
    box = page->default_encryption_algo_dropdown;
    // What is shown and what is stored differ here on purpose. Filling the box without "Fernet"
    // must not store the empty choice, unlike disabling the plugin while the window is open, which
    // clears the default.
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(window->app_settings["default_encryption_algorithm"], "Fernet");
    set_plugin("Fernet", true);
    // The kept name is selected as soon as the refilled box offers it.
    EXPECT_EQ(box->currentText(), "Fernet");
    EXPECT_EQ(written()["default_encryption_algorithm"], "Fernet");

    // No plugin on: only the empty entry.
    for (const auto& [name, plugin] : window->plugin_manager.get_all_plugins()) {
        set_plugin(QString::fromStdString(name), false);
    }
    EXPECT_EQ(items_of(box), std::vector<std::string>{""});
}

TEST_F(Settings, EachChangeIsStoredAtOnceAndWrittenSoon) {
    open();
    // The slider by arrow keys: every step is stored, and the last one reaches the file.
    page->animation_speed_slider->setFocus();
    // The slider starts at its fallback of 5, so three steps to the right give 6, 7 and 8, all
    // below the maximum of 10.
    for (const int expected : {6, 7, 8}) {
        QTest::keyClick(page->animation_speed_slider, Qt::Key_Right);
        EXPECT_EQ(window->app_settings["animation_speed"], expected);
    }
    // Only the last step is awaited in the file; quick changes may share a write, so 6 and 7 need
    // never appear there.
    written_soon("animation_speed", 8);

    page->font_dropdown->setCurrentText("Courier New");
    // The font is set for the whole application, not just for this window.
    EXPECT_EQ(QApplication::font().family(), "Courier New");
    written_soon("font", "Courier New");

    page->confirm_on_exit_checkbox->click();
    written_soon("confirm_on_exit", true);

    // The next start begins with what was stored.
    window->close();
    // The close has to come first: the new window is built while the old one still exists, and
    // could otherwise read the file before a waiting write has reached it.
    open();
    EXPECT_EQ(page->animation_speed_slider->value(), 8);
    EXPECT_EQ(page->font_dropdown->currentText(), "Courier New");
    EXPECT_EQ(QApplication::font().family(), "Courier New");
    EXPECT_TRUE(page->confirm_on_exit_checkbox->isChecked());
}

TEST_F(Settings, TheThemeRowChoosesTheLookAtOnceAndTheNextStartKeepsIt) {
    open();
    QComboBox* box = page->theme_dropdown;
    EXPECT_EQ(items_of(box), (std::vector<std::string>{"Light", "Dark", "Follow System"}));
    EXPECT_EQ(page->theme_label->text(), "Theme:");
    EXPECT_EQ(box->accessibleName(), "Theme");
    // The last row of the page, its label in the first column.
    int row = 0, column = 0, label_row = 0, label_column = 0, span = 0;
    // `span` receives both the row and the column span, and neither is compared.
    page->layout->getItemPosition(page->layout->indexOf(box), &row, &column, &span, &span);
    page->layout->getItemPosition(page->layout->indexOf(page->theme_label), &label_row,
                                  &label_column, &span, &span);
    EXPECT_EQ(std::pair(label_row, label_column), std::pair(row, 0));
    EXPECT_EQ(column, 1);
    // This loop overwrites `column`, so the box's own column had to be checked before it. No item
    // may lie in a row below the theme box.
    for (int i = 0; i < page->layout->count(); ++i) {
        int other = 0;
        page->layout->getItemPosition(i, &other, &column, &span, &span);
        EXPECT_LE(other, row);
    }
    EXPECT_EQ(box->currentText(), "Light");
    EXPECT_EQ(window->styleSheet(), BLACK_AND_WHITE_STYLESHEET);

    // Chosen: the window and its log panel turn dark at once, and the choice is written.
    window->log("Failed", "error");
    // Gives the logged entry a chance to reach the model, since the colour is read from row 0,
    // which an empty model does not have.
    QApplication::processEvents();
    // Asks the model anew at each call and always for the same entry, so the checks show that an
    // entry already logged is recoloured when the look changes.
    const auto error_colour = [&] {
        return window->log_viewer->log_model->index(0, 1)
            .data(Qt::ForegroundRole)
            .value<QBrush>()
            .color();
    };
    EXPECT_EQ(error_colour(), level_colour(Look::Light, "ERROR"));
    box->setCurrentText("Dark");
    EXPECT_EQ(window->styleSheet(), stylesheet_of(Look::Dark));
    EXPECT_EQ(error_colour(), level_colour(Look::Dark, "ERROR"));
    // The file holds a short lower-case word, not the label: "dark" for "Dark" and "system" for
    // "Follow System".
    written_soon("theme", "dark");
    // Another font keeps the look.
    page->font_dropdown->setCurrentText("Tahoma");
    // The style sheet depends on look and font together, so a change of either has to keep the
    // other. Tahoma stays chosen for the checks that follow.
    EXPECT_EQ(window->styleSheet(), stylesheet_for_font(Look::Dark, "Tahoma"));

    // Following the system: light while the desktop is, dark once it turns dark.
    box->setCurrentText("Follow System");
    // Leaves the dark look at once, because the palette the test runs under is a light one.
    EXPECT_EQ(window->styleSheet(), stylesheet_for_font(Look::Light, "Tahoma"));
    written_soon("theme", "system");
    const QPalette desktop = QApplication::palette();
    QPalette dark_desktop = desktop;
    // A near-black window under near-white text stands for a desktop turned dark. No setting is
    // touched, so the new look can only come from the palette.
    dark_desktop.setColor(QPalette::Window, QColor("#1E1E1E"));
    dark_desktop.setColor(QPalette::WindowText, QColor("#F0F0F0"));
    QApplication::setPalette(dark_desktop);
    // No event loop runs in between, so the window has to react within `setPalette`.
    EXPECT_EQ(window->styleSheet(), stylesheet_for_font(Look::Dark, "Tahoma"));
    EXPECT_EQ(error_colour(), level_colour(Look::Dark, "ERROR"));
    // The palette belongs to the application and outlives the window; left dark, it would carry
    // over into later tests.
    QApplication::setPalette(desktop);
    EXPECT_EQ(window->styleSheet(), stylesheet_for_font(Look::Light, "Tahoma"));

    // The next start begins with the stored theme.
    box->setCurrentText("Dark");
    window->close();
    open();
    EXPECT_EQ(page->theme_dropdown->currentText(), "Dark");
    EXPECT_EQ(window->styleSheet(), stylesheet_for_font(Look::Dark, "Tahoma"));

    // A value edited by hand reads as the light look and stays in the file until changed.
    const std::string stored = R"({"theme": "Neon"})";
    write_settings_text(stored);
    open();
    EXPECT_EQ(page->theme_dropdown->currentText(), "Light");
    // The new text names no font either, so the sheet is back to the plain light one instead of
    // the Tahoma variant.
    EXPECT_EQ(window->styleSheet(), BLACK_AND_WHITE_STYLESHEET);
    // Showing "Light" for an unknown value is not a choice of it, so memory and file both keep
    // "Neon".
    EXPECT_EQ(window->app_settings["theme"], "Neon");
    EXPECT_EQ(read_file(settings_file()), stored);
}

TEST_F(Settings, TypingIsWrittenInFewWritesAndTheLastValueBeforeClosing) {
    open();
    QLineEdit* field = page->default_shred_passes_entry;
    field->setText("12");
    // Counted after the "12" has been set, so only writes completed from here on are added. The
    // write for "12" may be among them.
    const std::uint64_t before = window->settings_writes();
    // 50 keystrokes, each storing a new number (1, 13, 1, 14, ... 1, 17), with the event loop
    // running between them as it does between a user's keystrokes.
    QElapsedTimer typing;
    typing.start();
    for (int key = 1; key <= 50; ++key) {
        // Backspace leaves "1", and the next key adds a digit: key 2 gives (1 + 2) % 10 = 3, so
        // "13", key 16 gives "10", and key 50 gives (25 + 2) % 10 = 7, so "17". This relies on the
        // cursor being at the end, where `setText` puts it.
        if (key % 2 == 1) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, QString::number((key / 2 + 2) % 10));
        }
        // Lets timers fire between the keys; without it the writes could not start during the
        // typing and the count would prove nothing.
        QTest::qWait(2);
    }
    const std::uint64_t writes = window->settings_writes() - before;
    ASSERT_EQ(field->text(), "17");
    EXPECT_EQ(window->app_settings["default_shredding_passes"], 17);
    // At most one write per 300 ms of typing, one more for the write under way at the end.
    EXPECT_LE(writes, 2 + static_cast<std::uint64_t>(typing.elapsed()) / 300) << writes;

    // The close writes what is still waiting and returns once it is in the file.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(written()["default_shredding_passes"], 17);
}

TEST_F(Settings, ATypedOutputFolderIsStoredWhenEditingFinishes) {
    open();
    QLineEdit* field = page->default_output_folder_entry;
    field->setFocus();
    QTest::keyClicks(field, "/typed");
    // Unlike the number fields, typing alone stores nothing here, so a half-typed path never
    // becomes the setting.
    EXPECT_EQ(window->app_settings["default_output_folder"], "");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->app_settings["default_output_folder"], "/typed");
    written_soon("default_output_folder", "/typed");

    // Leaving the field finishes the editing too.
    field->setFocus();
    // Focus set by code does not select the text, so the keys append to "/typed" instead of
    // replacing it.
    QTest::keyClicks(field, "/more");
    // Moving the focus away ends the editing without a Return.
    page->default_shred_passes_entry->setFocus();
    EXPECT_EQ(window->app_settings["default_output_folder"], "/typed/more");

    // Browse: a cancelled dialog changes nothing, a chosen folder is shown and stored.
    QTest::mouseClick(page->browse_button, Qt::LeftButton);
    // No path was queued for this dialog, which makes it count as cancelled.
    EXPECT_EQ(field->text(), "/typed/more");
    dialogs.queue_path("/srv/chosen");
    QTest::mouseClick(page->browse_button, Qt::LeftButton);
    EXPECT_EQ(
        dialogs.shown().back(),
        (ShownDialog{DialogKind::ExistingFolder, "Select Default Output Folder", {}, {}, {}}));
    EXPECT_EQ(field->text(), "/srv/chosen");
    written_soon("default_output_folder", "/srv/chosen");
}

TEST_F(Settings, OnlyADroppedLocalFileOrFolderChangesTheOutputFolder) {
    open();
    QLineEdit* field = page->default_output_folder_entry;
    // Set by code, so no editing finishes and "/kept" is only shown. That is why the setting is
    // still expected to be empty after the refused drops.
    field->setText("/kept");
    const auto text = [](const QString& dropped) {
        auto* data = new QMimeData;
        data->setText(dropped);
        return data;
    };
    const auto urls = [](const QList<QUrl>& dropped) {
        auto* data = new QMimeData;
        data->setUrls(dropped);
        return data;
    };
    struct Case {
        const char* what;
        QMimeData* data;
    };
    // A line edit takes dropped text by itself, so the page has to refuse even text that looks
    // like a path. A local folder further down the list does not make up for a web address in
    // front of it.
    const Case refused[] = {
        {"plain text", text("/srv/typed/elsewhere")},
        {"a web address", urls({QUrl("https://example.org/out")})},
        {"a web address before a local folder",
         urls({QUrl("https://example.org/out"), QUrl::fromLocalFile("/tmp")})},
        {"no address at all", urls({})},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(drop_on_output_folder(c.data)) << c.what;
        EXPECT_EQ(field->text(), "/kept") << c.what;
    }
    EXPECT_EQ(window->app_settings["default_output_folder"], "");

    const TempDir folder;
    const QString path = QString::fromStdString(folder.path().string());
    EXPECT_TRUE(drop_on_output_folder(urls({QUrl::fromLocalFile(path)})));
    EXPECT_EQ(field->text(), path);
    // A drop is a finished choice and is stored at once, with no Return or change of focus.
    EXPECT_EQ(window->app_settings["default_output_folder"], path.toStdString());
    written_soon("default_output_folder", path.toStdString());
}

TEST_F(Settings, AFailedWriteIsReportedInTheLogPanel) {
    open();
    // A folder in place of the settings file: the write cannot replace it.
    fs::create_directory(settings_file());
    page->default_shred_passes_entry->setText("2");
    // Follows the first change with no event loop in between, so both wait for the same write and
    // one message names them in the order they were made.
    page->confirm_on_exit_checkbox->click();
    // A failed write does not take the value back in memory.
    EXPECT_EQ(window->app_settings["default_shredding_passes"], 2);
    const std::string expected =
        "ERROR Could not write default_shredding_passes, confirm_on_exit to the settings file; "
        "the application log says why.";
    // Gives an empty string while the panel has no entries, as `back` must not be called on an
    // empty vector while polling.
    const auto last_entry = [&] {
        const auto entries = testing::panel_entries(*window);
        return entries.empty() ? std::string() : entries.back();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return last_entry() == expected; })) << last_entry();
    // The folder is empty, so `remove` can take it away. This frees the path before the window is
    // destroyed, in case it writes once more.
    fs::remove(settings_file());
}

}  // namespace
}  // namespace orvane
