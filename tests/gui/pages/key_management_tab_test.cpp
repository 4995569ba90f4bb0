#include "gui/pages/key_management_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <nlohmann/json.hpp>

#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::mode_of;
using testing::open_window_on;
using testing::panel_entries;
using testing::read_file;
using testing::status_of;
using testing::TempDir;
using testing::write_file;

class KeyManagement : public testing::GuiTest {
protected:
    KeyManagement() {
        window = open_window_on(&MainWindow::key_management_tab);
        page = window->key_management_tab;
    }

    // Writes a key file in the temporary folder and registers it.
    fs::path add_key(const std::string& name, const std::string& type, const std::string& file,
                     const std::string& content = "key text\n") {
        const fs::path path = folder / file;
        write_file(path, content);
        window->key_manager.add_key(name, type, path.string());
        page->load_keys();
        return path;
    }

    KeyRecord record(const std::string& name) const {
        return window->key_manager.get_key_by_name(name).value();
    }

    QPoint cell_centre(int row, int column) const {
        return page->key_table->visualRect(page->key_table->model()->index(row, column)).center();
    }

    std::vector<std::string> row_texts(int row) const {
        std::vector<std::string> texts;
        for (int column = 0; column < 3; ++column) {
            texts.push_back(page->key_table->item(row, column)->text().toStdString());
        }
        return texts;
    }

    TempDir folder;
    std::unique_ptr<MainWindow> window;
    KeyManagementTab* page = nullptr;
};

TEST_F(KeyManagement, TheTableListsTheStoreAndOffersAMenuOnlyOnFilledCells) {
    QTableWidget* table = page->key_table;
    std::vector<std::string> headers;
    for (int column = 0; column < table->columnCount(); ++column) {
        headers.push_back(table->horizontalHeaderItem(column)->text().toStdString());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Key Name", "Type", "Path", "Actions"}));
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
    for (const int column : {0, 1, 3}) {
        EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(column),
                  QHeaderView::ResizeToContents);
    }
    // An empty store: headers only, and no menu anywhere.
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(page->context_menu_at(table->viewport()->rect().center()), nullptr);

    const fs::path work = add_key("work", "RSA", "work_private.pem");
    add_key("untyped", "", "old.key");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(row_texts(0), (std::vector<std::string>{"work", "RSA", work.string()}));
    EXPECT_EQ(row_texts(1)[1], "");
    EXPECT_EQ(table->item(0, 3), nullptr);

    const auto menu = page->context_menu_at(cell_centre(0, 2));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (const QAction* action : menu->actions()) entries.push_back(action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"View Key", "Export Key", "Delete Key"}));
    EXPECT_EQ(page->context_menu_at(cell_centre(0, 3)), nullptr);
    EXPECT_EQ(page->context_menu_at(QPoint(5, table->viewport()->height() - 2)), nullptr);

    // A row whose record has gone from the store meanwhile offers nothing.
    window->key_manager.delete_key("work");
    EXPECT_EQ(page->context_menu_at(cell_centre(0, 0)), nullptr);
}

TEST_F(KeyManagement, TheRightClickMenuRunsTheChosenEntryForItsRow) {
    add_key("first", "Symmetric", "first.key", "one");
    add_key("second", "Symmetric", "second.key", "two");
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions().at(0)->trigger();
        menu->close();
    });
    emit page->key_table->customContextMenuRequested(cell_centre(1, 1));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0],
              (ShownDialog{DialogKind::Information, "View Key: second", "two", {}, {}}));
}

TEST_F(KeyManagement, ViewingShowsTheFileOrSaysWhyNot) {
    LogCapture capture;
    add_key("pem", "RSA", "pem_private.pem", "-----BEGIN PRIVATE KEY-----\nMIIB\n");
    page->view_key(record("pem"));
    EXPECT_EQ(dialogs.shown().back(), (ShownDialog{DialogKind::Information,
                                                   "View Key: pem",
                                                   "-----BEGIN PRIVATE KEY-----\nMIIB\n",
                                                   {},
                                                   {}}));

    const fs::path gone = add_key("gone", "RSA", "gone_private.pem");
    fs::remove(gone);
    page->view_key(record("gone"));
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{
                  DialogKind::Warning, "Key Error", "Error loading key: File not found.", {}, {}}));

    add_key("binary", "Symmetric", "binary.key", std::string("\xff\xfe\x00\x81", 4));
    page->view_key(record("binary"));
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{DialogKind::Critical,
                           "Key Error",
                           "Error loading key: The key file is not UTF-8 text",
                           {},
                           {}}));
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "ERROR - Error viewing key binary: The key file is not UTF-8 text"),
              records.end());
    EXPECT_EQ(panel_entries(*window).back(),
              "ERROR Key Error: Error loading key: The key file is not UTF-8 text");
}

TEST_F(KeyManagement, ExportProposesANameByTypeAndCopiesContentAndPermissions) {
    struct Case {
        std::string type;
        std::string file;
        QString proposed;
        QString filter;
    };
    const QString pem = "PEM Files (*.pem);;All Files (*.*)";
    const QString key = "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)";
    const Case cases[] = {
        {"RSA", "work_private.pem", "work_private.pem", pem},
        {"RSA", "legacy.key", "legacy.pem", pem},
        {"Symmetric", "symmetric_key.key", "symmetric_key.key", key},
        {"Symmetric", "backup.keys.key", "backup.keys.key", key},
        {"", "old.key", "old", "All Files (*.*)"},
        {"Other", "both.key.pem", "both", "All Files (*.*)"},
    };
    for (const Case& c : cases) {
        const std::string name = "k" + c.file;
        const fs::path source = add_key(name, c.type, c.file, "content of " + c.file);
        fs::permissions(source, fs::perms(0640));
        const fs::path target = folder / ("exported-" + c.file);
        write_file(target, "older file");
        dialogs.queue_path(QString::fromStdString(target.string()));
        page->export_key(record(name));

        EXPECT_EQ(dialogs.shown().back(),
                  (ShownDialog{DialogKind::SaveFile, "Export Key", {}, c.proposed, c.filter}))
            << c.file;
        EXPECT_EQ(read_file(target), "content of " + c.file);
        EXPECT_EQ(mode_of(target), 0640u) << c.file;
        EXPECT_EQ(status_of(*window), "Key '" + name + "' exported to " + target.string());
    }
    EXPECT_EQ(panel_entries(*window).back(), "INFO Key 'kboth.key.pem' exported to " +
                                                 (folder / "exported-both.key.pem").string());

    // A private key's copy stays private.
    const fs::path secret = add_key("secret", "RSA", "secret_private.pem");
    fs::permissions(secret, fs::perms(0600));
    dialogs.queue_path(QString::fromStdString((folder / "copy.pem").string()));
    page->export_key(record("secret"));
    EXPECT_EQ(mode_of(folder / "copy.pem"), 0600u);
    // Cancelled: nothing happens.
    const auto shown = dialogs.shown().size();
    page->export_key(record("secret"));
    EXPECT_EQ(dialogs.shown().size(), shown + 1);
}

TEST_F(KeyManagement, AFailedExportLeavesTheFilesAsTheyWere) {
    LogCapture capture;
    const fs::path source = add_key("work", "RSA", "work_private.pem", "the key");
    // Onto itself.
    dialogs.queue_path(QString::fromStdString(source.string()));
    page->export_key(record("work"));
    const ShownDialog same = dialogs.shown().back();
    EXPECT_EQ(same.kind, DialogKind::Critical);
    EXPECT_EQ(same.title, "File Save Error");
    EXPECT_EQ(same.text.toStdString(),
              "'" + source.string() + "' and '" + source.string() + "' are the same file");
    EXPECT_EQ(read_file(source), "the key");
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "ERROR - Error exporting key work: " + same.text.toStdString()),
              records.end());

    // Onto a folder: the folder stays, and no temporary file is left beside it.
    fs::create_directory(folder / "taken");
    dialogs.queue_path(QString::fromStdString((folder / "taken").string()));
    page->export_key(record("work"));
    EXPECT_EQ(dialogs.shown().back().title, "File Save Error");
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);

    // A key whose file is gone asks for no target.
    fs::remove(source);
    page->export_key(record("work"));
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{
                  DialogKind::Warning, "Key Error", "Error loading key: File not found.", {}, {}}));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(KeyManagement, DeletingRemovesTheRecordThenItsFiles) {
    struct Case {
        std::string type;
        std::vector<std::string> files;  // the first is the key's own file
        QMessageBox::StandardButton answer;
        std::vector<std::string> remaining;
    };
    const Case cases[] = {
        {"RSA",
         {"x_private.pem", "x_public.pem", "y_public.pem"},
         QMessageBox::Yes,
         {"y_public.pem"}},
        // Named by the command line: its partner is not found by name.
        {"RSA", {"private_key.pem", "public_key.pem"}, QMessageBox::Yes, {"public_key.pem"}},
        {"Symmetric", {"s_private.pem", "s_public.pem"}, QMessageBox::Yes, {"s_public.pem"}},
        {"Symmetric", {"k.key"}, QMessageBox::Yes, {}},
        // The key's file is already gone.
        {"RSA", {}, QMessageBox::Yes, {}},
        {"RSA",
         {"x_private.pem", "x_public.pem"},
         QMessageBox::No,
         {"x_private.pem", "x_public.pem"}},
    };
    for (const Case& c : cases) {
        TempDir keys;
        for (const auto& file : c.files) write_file(keys / file, file);
        const fs::path path = keys / (c.files.empty() ? "vanished_private.pem" : c.files[0]);
        window->key_manager.add_key("other", "RSA", (keys / "other").string());
        window->key_manager.add_key("doomed", c.type, path.string());
        page->load_keys();
        LogCapture capture;
        dialogs.queue_answer(c.answer);
        page->delete_key(record("doomed"));

        // The question names every file that goes: the ones the key's file would take along.
        std::string question =
            "Are you sure you want to delete key 'doomed'? This action cannot be undone.";
        if (!c.files.empty()) question += "\n\nThese files will be removed:";
        for (const auto& file : c.files) {
            const bool goes =
                std::find(c.remaining.begin(), c.remaining.end(), file) == c.remaining.end();
            if (goes || c.answer == QMessageBox::No) question += "\n" + (keys / file).string();
        }
        EXPECT_EQ(
            dialogs.shown().back(),
            (ShownDialog{
                DialogKind::Question, "Confirm Delete", QString::fromStdString(question), {}, {}}));
        std::vector<std::string> remaining;
        for (const auto& entry : fs::directory_iterator(keys.path())) {
            remaining.push_back(entry.path().filename().string());
        }
        std::sort(remaining.begin(), remaining.end());
        EXPECT_EQ(remaining, c.remaining) << c.files.size();

        const bool deleted = c.answer == QMessageBox::Yes;
        EXPECT_EQ(window->key_manager.get_key_by_name("doomed").has_value(), !deleted);
        EXPECT_EQ(page->key_table->rowCount(), deleted ? 1 : 2);
        const auto records = capture.records();
        const bool logged =
            std::find(records.begin(), records.end(),
                      "INFO - Deleted key file(s): " + path.string()) != records.end();
        EXPECT_EQ(logged, deleted && !c.files.empty());
        if (deleted) {
            EXPECT_EQ(status_of(*window), "Key 'doomed' deleted.");
        }
        window->key_manager.delete_key("other");
        window->key_manager.delete_key("doomed");
        page->load_keys();
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A store edited by hand, or by another version: what it lacks shows "N/A", what it cannot list
// stays in the file.
TEST_F(KeyManagement, RecordsWithMissingMembersAreListedAndTheRestIsKept) {
    const std::string elements =
        R"([{"name": "bare"}, 7, {"type": "RSA", "path": "nameless.pem"}, )"
        R"({"name": "old", "path": "old.key", "comment": "by hand"}])";
    window.reset();
    write_file(app_paths().key_store_file, elements);
    window = open_window_on(&MainWindow::key_management_tab);
    page = window->key_management_tab;

    ASSERT_EQ(page->key_table->rowCount(), 2);
    EXPECT_EQ(row_texts(0), (std::vector<std::string>{"bare", "N/A", "N/A"}));
    EXPECT_EQ(row_texts(1), (std::vector<std::string>{"old", "N/A", "old.key"}));
    // No file to show, copy or remove.
    page->view_key(record("bare"));
    EXPECT_EQ(dialogs.shown().back().text, "Error loading key: File not found.");
    dialogs.queue_answer(QMessageBox::Yes);
    page->delete_key(record("bare"));
    EXPECT_EQ(dialogs.shown().back().text,
              "Are you sure you want to delete key 'bare'? This action cannot be undone.");
    EXPECT_EQ(status_of(*window), "Key 'bare' deleted.");
    EXPECT_EQ(page->key_table->rowCount(), 1);
    EXPECT_EQ(nlohmann::ordered_json::parse(read_file(app_paths().key_store_file)),
              nlohmann::ordered_json::parse(
                  R"([7, {"type": "RSA", "path": "nameless.pem"}, )"
                  R"({"name": "old", "path": "old.key", "comment": "by hand"}])"));
}

// Two records naming one file (a key saved twice under two names, or one registered again by the
// command line): deleting one keeps the file for the other, and says so.
TEST_F(KeyManagement, AFileAnotherRecordUsesIsKeptAndTheReasonGiven) {
    const fs::path key = add_key("first", "RSA", "x_private.pem");
    const fs::path partner = folder / "x_public.pem";
    write_file(partner, "public");
    // The store keeps paths normalised, so the second name reaches the file through a link.
    const fs::path alias = folder / "alias";
    fs::create_directory_symlink(folder.path(), alias);
    window->key_manager.add_key("second", "RSA", (alias / "x_private.pem").string());
    window->key_manager.add_key("public", "Other", partner.string());
    page->load_keys();
    const std::string kept_key = key.string() + " is kept because key 'second' also uses it.";

    dialogs.queue_answer(QMessageBox::Yes);
    page->delete_key(record("first"));
    EXPECT_EQ(dialogs.shown().back().text.toStdString(),
              "Are you sure you want to delete key 'first'? This action cannot be undone.\n\n" +
                  kept_key);
    EXPECT_TRUE(fs::exists(key));
    EXPECT_TRUE(fs::exists(partner));
    EXPECT_FALSE(window->key_manager.get_key_by_name("first"));
    EXPECT_EQ(status_of(*window), "Key 'first' deleted. " + kept_key);
    EXPECT_EQ(panel_entries(*window).back(), "INFO " + kept_key);

    // The last record of the key file takes it along; the public file another record names
    // stays.
    const std::string kept_partner =
        (alias / "x_public.pem").string() + " is kept because key 'public' also uses it.";
    LogCapture capture;
    dialogs.queue_answer(QMessageBox::Yes);
    page->delete_key(record("second"));
    EXPECT_EQ(dialogs.shown().back().text.toStdString(),
              "Are you sure you want to delete key 'second'? This action cannot be undone.\n\n"
              "These files will be removed:\n" +
                  (alias / "x_private.pem").string() + "\n\n" + kept_partner);
    EXPECT_FALSE(fs::exists(key));
    EXPECT_TRUE(fs::exists(partner));
    EXPECT_EQ(status_of(*window), "Key 'second' deleted. " + kept_partner);
    EXPECT_EQ(capture.records(), (std::vector<std::string>{"INFO - Deleted key file(s): " +
                                                           (alias / "x_private.pem").string()}));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The record goes first; a file that then cannot be removed is reported, never "deleted".
TEST_F(KeyManagement, AKeyFileThatCannotBeRemovedIsReported) {
    // A folder nobody may change: unlink refuses its files (root may, hence the ordinary user).
    if (testing::rerun_as_unprivileged_user()) return;
    const fs::path key = folder / "locked" / "stuck_private.pem";
    write_file(key, "private");
    write_file(folder / "locked" / "stuck_public.pem", "public");
    fs::permissions(folder / "locked", fs::perms(0555));
    window->key_manager.add_key("stuck", "RSA", key.string());
    page->load_keys();
    LogCapture capture;
    dialogs.queue_answer(QMessageBox::Yes);
    page->delete_key(record("stuck"));

    EXPECT_EQ(dialogs.shown().back().text.toStdString(),
              "Are you sure you want to delete key 'stuck'? This action cannot be undone.\n\n"
              "These files will be removed:\n" +
                  key.string() + "\n" + (folder / "locked" / "stuck_public.pem").string());
    fs::permissions(folder / "locked", fs::perms(0755));
    const std::string failure =
        "Error deleting key file " + key.string() + ": Permission denied: '" + key.string() + "'";
    EXPECT_EQ(status_of(*window), failure);
    EXPECT_EQ(capture.records(), (std::vector<std::string>{"ERROR - " + failure}));
    EXPECT_EQ(panel_entries(*window).back(), "ERROR " + failure);
    // The public half stays with the private one.
    EXPECT_TRUE(fs::exists(key));
    EXPECT_TRUE(fs::exists(folder / "locked" / "stuck_public.pem"));
    EXPECT_FALSE(window->key_manager.get_key_by_name("stuck"));
    EXPECT_EQ(page->key_table->rowCount(), 0);
    for (const auto& entry : panel_entries(*window)) {
        EXPECT_EQ(entry.find("deleted."), std::string::npos) << entry;
    }
}

// Two records may share a name (a store edited by hand): each row's menu views, exports and
// deletes its own record, and a name made of markup is shown as typed in the question, which
// still lists every file.
TEST_F(KeyManagement, EachRowActsOnItsOwnRecordWhateverItsName) {
    const std::string markup = "<b>x</b><!--";
    const fs::path first = folder / "first.key";
    const fs::path second = folder / "second.key";
    write_file(first, "one");
    write_file(second, "two");
    window.reset();
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    for (const fs::path& file : {first, second}) {
        elements.push_back({{"name", markup}, {"type", "Symmetric"}, {"path", file.string()}});
    }
    write_file(app_paths().key_store_file, elements.dump());
    window = open_window_on(&MainWindow::key_management_tab);
    page = window->key_management_tab;
    ASSERT_EQ(page->key_table->rowCount(), 2);
    EXPECT_EQ(row_texts(1), (std::vector<std::string>{markup, "Symmetric", second.string()}));

    // Runs the menu entry `entry` of row `row` as a right-click would.
    const auto choose = [&](int row, int entry) {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->actions().at(entry)->trigger();
            menu->close();
        });
        emit page->key_table->customContextMenuRequested(cell_centre(row, 0));
    };
    choose(1, 0);
    EXPECT_EQ(dialogs.shown().back().text, "two");
    dialogs.queue_path(QString::fromStdString((folder / "copy.key").string()));
    choose(1, 1);
    EXPECT_EQ(read_file(folder / "copy.key"), "two");

    dialogs.queue_answer(QMessageBox::Yes);
    choose(1, 2);
    EXPECT_EQ(dialogs.shown().back().text.toStdString(),
              "Are you sure you want to delete key '" + markup +
                  "'? This action cannot be undone.\n\nThese files will be removed:\n" +
                  second.string());
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(read_file(first), "one");
    ASSERT_EQ(window->key_manager.get_keys().size(), 1u);
    EXPECT_EQ(window->key_manager.get_keys()[0].path, first.string());
    ASSERT_EQ(page->key_table->rowCount(), 1);
    EXPECT_EQ(row_texts(0), (std::vector<std::string>{markup, "Symmetric", first.string()}));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(KeyManagement, ARecordAlreadyRemovedElsewhereCannotBeDeletedTwice) {
    const fs::path path = add_key("twice", "Symmetric", "twice.key");
    const KeyRecord stale = record("twice");
    window->key_manager.delete_key("twice");
    dialogs.queue_answer(QMessageBox::Yes);
    page->delete_key(stale);
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{
                  DialogKind::Warning, "Delete Failed", "Could not delete key 'twice'.", {}, {}}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(panel_entries(*window).back(), "ERROR Delete Failed: Could not delete key 'twice'.");
}

}  // namespace
}  // namespace orvane
