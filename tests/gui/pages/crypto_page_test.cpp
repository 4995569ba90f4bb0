/*
 * Drives the Encrypt and Decrypt pages inside a main window and checks what a user would notice:
 * field states, message boxes, the status bar, the log panel and the files left on disk. The usual
 * path is to open the window, fill a page's fields, click its button and let the event loop turn
 * until the page is no longer running. Boxes, status messages and panel rows pile up in shared
 * records during a test, so a check on one job either notes the number of boxes beforehand, clears
 * the record or looks at the last entry. Handlers given to dialogs.while_open run while a box is
 * up, which is how the tests see the state of a page underneath it.
 */
#include "gui/pages/crypto_page.h"

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gui/log_viewer.h"
#include "gui/main_window.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui_fixture.h"
#include "job_pages.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::JOB_TIMEOUT_MS;
using testing::large_file;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Adds nothing to its base and serves to give the tests their suite name. GoogleTest builds a new
// fixture object for each test, so members set in one test do not reach the next.
class CryptoPages : public testing::JobPagesTest {};

// Pins the state of both pages before anyone touches them. Checks that hold for both run in one
// loop through the base type; what differs is tested by comparing the page pointer or by using enc
// and dec directly.
TEST_F(CryptoPages, NewPagesShowTheirFieldsNamedAfterTheirLabels) {
    open_window();
    EncryptTab& enc = encrypt_page();
    DecryptTab& dec = decrypt_page();

    EXPECT_EQ(enc.action_button->text(), "Encrypt File(s)");
    EXPECT_EQ(dec.action_button->text(), "Decrypt File(s)");
    EXPECT_EQ(dec.verify_button->text(), "Verify");
    EXPECT_TRUE(dec.verify_button->isEnabled());
    // The list's type is spelled out because &enc and &dec have different types, and the element
    // type could not be deduced from them.
    for (CryptoPage* page : std::initializer_list<CryptoPage*>{&enc, &dec}) {
        EXPECT_EQ(page->cancel_button->text(), "Cancel");
        EXPECT_FALSE(page->cancel_button->isEnabled());
        EXPECT_TRUE(page->action_button->isEnabled());
        EXPECT_EQ(page->file_status_label->text(), "Waiting for operation...");
        EXPECT_EQ(page->progress_bar->value(), 0);
        EXPECT_EQ(page->file_progress_bar->value(), 0);
        EXPECT_LT(page->file_progress_bar->height(), page->progress_bar->height());
        EXPECT_TRUE(page->password_radio_button->isChecked());
        EXPECT_EQ(page->password_entry->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(page->key_file_path_entry->isReadOnly());
        EXPECT_EQ(page->algo_dropdown->count(), 4);
        EXPECT_EQ(page->input_path_entry->toolTip(),
                  "Select the file or folder to process. You can also drag and drop a file here.");
        EXPECT_EQ(page->password_entry->toolTip(),
                  "Enter the password. Used to generate a secure encryption key.");

        // The action button over columns 0 to 2 (on the Decrypt page 0 and 1, then Verify) and
        // Cancel beside it; the file's thin bar right under the job's bar.
        int row = 0, column = 0, rows = 0, columns = 0;
        // Returns row, column, row span and column span in that order. getItemPosition writes
        // through pointers, so the four captured integers serve as scratch space for each call.
        const auto position = [&](QWidget* widget) {
            page->layout->getItemPosition(page->layout->indexOf(widget), &row, &column, &rows,
                                          &columns);
            return std::vector<int>{row, column, rows, columns};
        };
        // The action button's row is read from the layout and the other rows are checked relative
        // to it, so adding fields above does not break the test. If the button sits in row 9, the
        // bars must be in rows 10 and 11 and the status label in row 12.
        const auto action = position(page->action_button);
        EXPECT_EQ(action[1], 0);
        EXPECT_EQ(action[3], page == &dec ? 2 : 3);
        if (page == &dec) {
            EXPECT_EQ(position(dec.verify_button), (std::vector<int>{action[0], 2, 1, 1}));
        }
        EXPECT_EQ(position(page->cancel_button), (std::vector<int>{action[0], 3, 1, 1}));
        EXPECT_EQ(position(page->progress_bar), (std::vector<int>{action[0] + 1, 0, 1, 4}));
        EXPECT_EQ(position(page->file_progress_bar), (std::vector<int>{action[0] + 2, 0, 1, 4}));
        EXPECT_EQ(position(page->file_status_label), (std::vector<int>{action[0] + 3, 0, 1, 4}));
    }
    EXPECT_EQ(enc.compression_level_entry->text(), "-1");
    EXPECT_EQ(enc.secure_shredding_passes_entry->text(), "0");
    EXPECT_FALSE(enc.secure_shredding_passes_entry->isEnabled());
    EXPECT_EQ(enc.delete_original_checkbox->toolTip(),
              "If checked, the original file will be deleted after a successful operation.");

    // The map is ordered by widget address, so the fields are visited in no meaningful order. That
    // is harmless because each check stands alone and prints the expected name when it fails.
    const std::map<QWidget*, QString> names = {
        {enc.input_path_entry, "Input File/Folder"},
        {enc.output_path_entry, "Output Folder"},
        {enc.algo_dropdown, "Encryption Algorithm"},
        {enc.password_entry, "Password"},
        {enc.confirm_password_entry, "Confirm Password"},
        {enc.key_file_path_entry, "Key File Path"},
        {enc.compression_algo_dropdown, "Compression Algorithm"},
        {enc.compression_level_entry, "Compression Level"},
        {enc.secure_shredding_passes_entry, "Secure Shredding Passes (0 for none)"},
        {dec.input_path_entry, "Input File/Folder"},
        {dec.output_path_entry, "Output Folder"},
        {dec.algo_dropdown, "Decryption Algorithm"},
        {dec.password_entry, "Password"},
        {dec.key_file_path_entry, "Key File Path"},
    };
    for (const auto& [field, name] : names) {
        EXPECT_EQ(field->accessibleName(), name) << name.toStdString();
    }

    // The Decrypt page asks once and has none of the encryption options, not even hidden.
    QStringList decrypt_fields;
    // findChildren searches the whole widget tree and ignores visibility, so an encryption option
    // that was merely hidden on this page would still turn up in the list.
    for (const QWidget* field : dec.findChildren<QWidget*>()) {
        if (!field->accessibleName().isEmpty()) decrypt_fields.append(field->accessibleName());
    }
    // The search returns widgets in tree order. Sorting makes the comparison independent of the
    // order in which the page builds them, so a new entry in the expected list has to go in its
    // alphabetical place.
    decrypt_fields.sort();
    EXPECT_EQ(
        decrypt_fields,
        (QStringList{"Browse Input File/Folder", "Browse Key File Path", "Browse Output Folder",
                     "Current file progress", "Decryption Algorithm", "Input File/Folder",
                     "Key File Path", "Output Folder", "Overall progress", "Password"}));
    // Radio buttons are not QCheckBox objects, so the page's choice between password and key file
    // does not count here.
    EXPECT_TRUE(dec.findChildren<QCheckBox*>().isEmpty());
    EXPECT_EQ(enc.compression_algo_dropdown->currentText(), "No Compression");
    EXPECT_EQ(enc.compression_algo_dropdown->count(), 4);
    EXPECT_EQ(enc.compression_algo_dropdown->itemText(3), "LZMA");
}

// Covers the two places where one control governs others: the radio pair that swaps the password
// rows for the key file row, and the delete box that governs the shredding passes. Both are tried
// in both directions, since a page that only reacted to switching on would pass half of it.
TEST_F(CryptoPages, RadioButtonsSwapTheKeyRowsAndDeleteEnablesThePasses) {
    open_window();
    EncryptTab& enc = encrypt_page();
    // Uses isHidden, not isVisible: a widget counts as invisible as soon as any ancestor is not on
    // screen, which would make the result depend on the current tab. isHidden tells whether the
    // widget itself was hidden.
    const auto shown = [&] {
        return std::vector<bool>{
            !enc.password_entry->isHidden(),         !enc.confirm_password_entry->isHidden(),
            !enc.confirm_password_label->isHidden(), !enc.key_file_path_entry->isHidden(),
            !enc.browse_key_file_button->isHidden(), enc.browse_key_file_button->isEnabled(),
        };
    };
    // The last two flags are the key file browse button's visibility and its enabled state, so in
    // password mode the button has to be disabled as well as hidden.
    const std::vector<bool> password_rows = {true, true, true, false, false, false};
    const std::vector<bool> key_file_rows = {false, false, false, true, true, true};
    EXPECT_EQ(shown(), password_rows);
    QTest::mouseClick(enc.key_file_radio_button, Qt::LeftButton);
    EXPECT_EQ(shown(), key_file_rows);
    QTest::mouseClick(enc.password_radio_button, Qt::LeftButton);
    EXPECT_EQ(shown(), password_rows);

    enc.delete_original_checkbox->setChecked(true);
    EXPECT_TRUE(enc.secure_shredding_passes_entry->isEnabled());
    EXPECT_TRUE(enc.secure_shredding_passes_label->isEnabled());
    enc.delete_original_checkbox->setChecked(false);
    EXPECT_FALSE(enc.secure_shredding_passes_entry->isEnabled());
}

// Checks how free text in the two number fields turns into job parameters, and that bad text falls
// back to a default instead of being refused.
TEST_F(CryptoPages, LevelAndPassesFieldsBecomeNumbersOnlyWhenTheyAreDigits) {
    open_window();
    struct Case {
        QString level;
        bool delete_original;
        QString passes;
        int expected_level;
        int expected_passes;
    };
    // A level made of digits is taken as it is, with no upper limit here, so "12" gives 12. Empty
    // text, letters, a sign or a leading space give -1. The passes count only while deletion is
    // ticked: "5" gives 0 without it and 5 with it, and "-2" gives 0 because the minus is not a
    // digit.
    const Case cases[] = {
        {"-1", false, "0", -1, 0}, {"", false, "0", -1, 0},   {"abc", false, "0", -1, 0},
        {"+3", false, "0", -1, 0}, {" 5", false, "0", -1, 0}, {"0", false, "0", 0, 0},
        {"9", false, "0", 9, 0},   {"12", false, "0", 12, 0}, {"6", false, "5", 6, 0},
        {"6", true, "5", 6, 5},    {"6", true, "x", 6, 0},    {"6", true, "", 6, 0},
        {"6", true, "-2", 6, 0},   {"6", true, "35", 6, 35},
    };
    EncryptTab& enc = encrypt_page();
    for (const auto& c : cases) {
        enc.compression_level_entry->setText(c.level);
        enc.delete_original_checkbox->setChecked(c.delete_original);
        // Setting the text from code works on a disabled field too. In the case with "5" and no
        // deletion the field therefore really holds 5, and the expected 0 has to come from
        // read_fields.
        enc.secure_shredding_passes_entry->setText(c.passes);
        const BatchParams params = enc.read_fields();
        EXPECT_EQ(params.compression_level, c.expected_level) << c.level.toStdString();
        EXPECT_EQ(params.delete_original, c.delete_original);
        EXPECT_EQ(params.secure_shredding_passes, c.expected_passes) << c.passes.toStdString();
    }

    // The Decrypt page asks for none of it, whatever the Encrypt page holds.
    enc.checksum_checkbox->setChecked(true);
    // These boxes are moved away from their defaults so that a Decrypt page picking up the Encrypt
    // page's values would give itself away in the checks below.
    enc.compression_algo_dropdown->setCurrentIndex(1);
    const BatchParams params = decrypt_page().read_fields();
    EXPECT_EQ(params.compression, Compression::None);
    EXPECT_EQ(params.compression_level, -1);
    EXPECT_FALSE(params.perform_checksum);
    EXPECT_FALSE(params.delete_original);
    EXPECT_EQ(params.secure_shredding_passes, 0);
}

// The job is given the compressions the chosen entries stand for, whatever the boxes show.
TEST_F(CryptoPages, TheJobGetsTheChosenCompressionWhateverTheBoxesShow) {
    open_window();
    EncryptTab& enc = encrypt_page();
    QComboBox* compression = enc.compression_algo_dropdown;
    std::vector<Compression> chosen;
    for (int i = 0; i < compression->count(); ++i) {
        // The entry is renamed before it is chosen, so a lookup by displayed text would find
        // nothing it knows. The collected values also pin the order of the entries.
        compression->setItemText(i, QStringLiteral("Shown %1").arg(i));
        compression->setCurrentIndex(i);
        chosen.push_back(enc.read_fields().compression);
    }
    EXPECT_EQ(chosen, (std::vector<Compression>{Compression::None, Compression::Gzip,
                                                Compression::Bzip2, Compression::Lzma}));

    for (CryptoPage* page : std::initializer_list<CryptoPage*>{&enc, &decrypt_page()}) {
        const int fernet = page->algo_dropdown->findText("Fernet");
        // findText returns -1 when there is no match. The test stops here in that case, because
        // the lines below use the result as an index.
        ASSERT_GE(fernet, 0);
        page->algo_dropdown->setItemText(fernet, "Fernet (recommended)");
        page->algo_dropdown->setCurrentIndex(fernet);
        EXPECT_EQ(page->read_fields().algo_name, "Fernet");
        // A refill keeps the chosen plugin by its name.
        page->update_plugin_options();
        // The label changes back from "Fernet (recommended)" to "Fernet", which shows that the
        // entries really were rebuilt while the choice survived.
        EXPECT_EQ(page->algo_dropdown->currentText(), "Fernet");
    }
}

// Follows the format setting both ways: from the stored file into the check box when a window
// opens, and from a click on the box back into the file.
TEST_F(CryptoPages, TheFormatBoxStartsFromTheSettingsFileAndIsKeptThere) {
    // Hand-edited nonsense reads as format 1.
    for (const char* stored : {R"({"file_format": 3})", R"({"file_format": "2"})", "{}"}) {
        // The file has to be in place before the window opens, because the box takes its starting
        // state from it. The three texts cover an unknown number, a number stored as a string and
        // a missing key.
        write_settings_text(stored);
        open_window();
        EXPECT_FALSE(encrypt_page().format_2_checkbox->isChecked()) << stored;
        EXPECT_EQ(encrypt_page().read_fields().file_format, 1) << stored;
        // Destroys the window so that the next round builds a new one, which starts from the newly
        // written text.
        window.reset();
    }

    write_settings_text(R"({"file_format": 2})");
    open_window();
    EncryptTab& enc = encrypt_page();
    EXPECT_EQ(enc.format_2_checkbox->text(), "Use format 2 (any file size, sealed metadata)");
    EXPECT_TRUE(enc.format_2_checkbox->isChecked());
    EXPECT_EQ(enc.read_fields().file_format, 2);

    enc.format_2_checkbox->click();
    EXPECT_EQ(enc.read_fields().file_format, 1);
    // The test waits for the file instead of expecting the write to be finished when the click
    // returns. The file is read and parsed again on each attempt, and a missing key gives 0, so
    // only a stored 1 ends the wait.
    EXPECT_TRUE(QTest::qWaitFor([] {
        return AppSettings::parse(read_file(settings_file())).value("file_format", 0) == 1;
    }));
}

// Each case starts from a page with valid fields, spoils it in one way and clicks the button. The
// page must show exactly one warning, stay idle and create neither a worker nor an output folder.
TEST_F(CryptoPages, InvalidFieldsAreRefusedWithTheFirstProblemAndNothingStarts) {
    open_window();
    fs::create_directories(dir / "in");
    const std::string key = write_key("k.key", 'k');
    const std::string typo = (dir / "inn").string();
    const std::string dangling = (dir / "link").string();
    // A link whose target is missing. Existence checks that follow links report it as absent, so
    // it is expected to give the same message as a mistyped path.
    fs::create_symlink(dir / "gone", dangling);
    struct Case {
        const char* name;
        bool encrypt;
        // Runs after the page has been filled correctly, so it only has to spoil what its case is
        // about.
        std::function<void(CryptoPage&)> set_up;
        QString expected;
    };
    // The order of checks shows in the cases: empty basic fields are reported as one group, then
    // the input path, then the chosen key source. The confirmation case uses "secret " against
    // "secret", so a trailing space counts as a difference. Those lambdas ignore their parameter
    // because the confirmation field belongs to the Encrypt page and not to the common base.
    const Case cases[] = {
        {"no input", true, [](CryptoPage& p) { p.input_path_entry->clear(); },
         "All fields must be filled."},
        {"no output", false, [](CryptoPage& p) { p.output_path_entry->clear(); },
         "All fields must be filled."},
        {"no algorithm", false, [](CryptoPage& p) { p.algo_dropdown->clear(); },
         "All fields must be filled."},
        {"mistyped input", true,
         [&](CryptoPage& p) { p.input_path_entry->setText(QString::fromStdString(typo)); },
         QString::fromStdString("The input path does not exist: '" + typo + "'")},
        {"input is a link to nothing", false,
         [&](CryptoPage& p) { p.input_path_entry->setText(QString::fromStdString(dangling)); },
         QString::fromStdString("The input path does not exist: '" + dangling + "'")},
        {"empty password beside a key path", true,
         [&](CryptoPage& p) {
             // The key path goes in first and the password source is chosen last. The expected
             // message is about the password, so a filled key path must not make up for the empty
             // one.
             use_key_file(p, key);
             use_password(p, "");
         },
         "Password: field cannot be empty."},
        {"confirmation differs", true,
         [&](CryptoPage&) { encrypt_page().confirm_password_entry->setText("secret "); },
         "Passwords do not match."},
        {"confirmation empty", true,
         [&](CryptoPage&) { encrypt_page().confirm_password_entry->clear(); },
         "Passwords do not match."},
        {"no key path", false, [](CryptoPage& p) { use_key_file(p, ""); },
         "Key File Path: field cannot be empty."},
        {"missing key file", true,
         [&](CryptoPage& p) { use_key_file(p, (dir / "gone.key").string()); },
         QString::fromStdString("Key file not found: " + (dir / "gone.key").string())},
    };
    for (const auto& c : cases) {
        // One branch is cast to the base because the conditional operator cannot find a common
        // type for references to two sibling classes.
        CryptoPage& page = c.encrypt ? static_cast<CryptoPage&>(encrypt_page()) : decrypt_page();
        fill(page, dir / "in", dir / "out");
        use_password(page, "secret");
        // Refills the algorithm list that the "no algorithm" case empties. Without this the next
        // Decrypt case, the link to nothing, would stop at "All fields must be filled." and never
        // reach its own check.
        page.update_plugin_options();
        c.set_up(page);
        // The boxes of earlier cases are still in the record, so the test compares against the
        // count before the click. One more means a single warning, not one for each problem found.
        const auto before = dialogs.shown().size();
        page.action_button->click();
        ASSERT_EQ(dialogs.shown().size(), before + 1) << c.name;
        EXPECT_EQ(dialogs.shown().back(),
                  (ShownDialog{DialogKind::Warning, "Input Error", c.expected, {}, {}}))
            << c.name;
        EXPECT_FALSE(page.is_running()) << c.name;
        EXPECT_TRUE(page.action_button->isEnabled()) << c.name;
        // No worker means that the refusal came before any job was set up, not that a job started
        // and ended quickly.
        EXPECT_EQ(page.job_runner.worker(), nullptr) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// The full round trip with compression, checksum, deletion and shredding all switched on. It
// checks the page's state at the start and at the end, then the files, then the complete log.
TEST_F(CryptoPages, AFolderGoesThroughEncryptAndDecryptAndComesBackTheSame) {
    open_window();
    // The contents cover a short text, an empty file and a nested binary of 3 MiB plus 17 bytes.
    // That is 3145745 bytes, one more than a multiple of 16, so its last block is not a full one.
    const std::map<std::string, std::string> originals = {
        {"notes.txt", "first file\n"},
        {"empty.bin", ""},
        {"sub/deeper/photo.raw", testing::random_content(3 * 1024 * 1024 + 17)},
    };
    for (const auto& [name, content] : originals) write_file(dir / "in" / name, content);

    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    // The password holds a letter outside ASCII. Both pages have to arrive at the same key from
    // it, or the decryption further down would fail.
    use_password(enc, QString::fromUtf8("pässword"));
    enc.compression_algo_dropdown->setCurrentText("Gzip");
    enc.checksum_checkbox->setChecked(true);
    enc.delete_original_checkbox->setChecked(true);
    enc.secure_shredding_passes_entry->setText("1");
    enc.action_button->click();
    // These checks run before the event loop gets another turn, so the click itself must have
    // switched the page to its busy state.
    EXPECT_TRUE(enc.is_running());
    EXPECT_FALSE(enc.action_button->isEnabled());
    EXPECT_TRUE(enc.cancel_button->isEnabled());
    // qWaitFor keeps processing events while it waits. The job reports to the page through the
    // event loop, so a plain sleep here would never see the page finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, JOB_TIMEOUT_MS));

    const QString encrypted = "3 file(s) encrypted successfully!";
    EXPECT_EQ(dialogs.shown(),
              (std::vector<ShownDialog>{{DialogKind::Information, "Success", encrypted, {}, {}}}));
    EXPECT_TRUE(enc.action_button->isEnabled());
    EXPECT_FALSE(enc.cancel_button->isEnabled());
    EXPECT_EQ(enc.progress_bar->value(), 100);
    EXPECT_EQ(enc.file_progress_bar->value(), 100);
    EXPECT_EQ(enc.file_status_label->text(), "Waiting for operation...");
    EXPECT_EQ(window->statusBar()->currentMessage(), encrypted);
    EXPECT_FALSE(enc.job_runner.is_running());
    // Deletion was ticked, so no original is left. The list holds files only, so this says nothing
    // about the emptied folders.
    EXPECT_EQ(files_below(dir / "in"), std::vector<std::string>{});
    // Each input leaves a payload and a .meta sidecar next to it, and the subfolders below the
    // input are repeated below the output.
    EXPECT_EQ(files_below(dir / "vault"),
              (std::vector<std::string>{"empty.bin.enc", "empty.bin.enc.meta", "notes.txt.enc",
                                        "notes.txt.enc.meta", "sub/deeper/photo.raw.enc",
                                        "sub/deeper/photo.raw.enc.meta"}));

    DecryptTab& dec = decrypt_page();
    fill(dec, dir / "vault", dir / "restored");
    use_password(dec, QString::fromUtf8("pässword"));
    run_job(dec);
    // The vault holds six files but the count is 3, because a payload and its sidecar are counted
    // as one.
    EXPECT_EQ(
        dialogs.shown().back(),
        (ShownDialog{
            DialogKind::Information, "Success", "3 file(s) decrypted successfully!", {}, {}}));
    for (const auto& [name, content] : originals) {
        EXPECT_EQ(read_file(dir / "restored" / name), content) << name;
    }
    // The loop above proves that the originals are back; the equal count proves that nothing else,
    // such as a sidecar, was written beside them.
    EXPECT_EQ(files_below(dir / "restored").size(), originals.size());

    // Compares the whole panel, so it also pins that a successful job logs one line at its start
    // and one at its end and nothing for the individual files.
    EXPECT_EQ(panel_rows(), (std::vector<std::string>{
                                "INFO Encryption started: " + (dir / "in").string(),
                                "INFO " + encrypted.toStdString(),
                                "INFO Decryption started: " + (dir / "vault").string(),
                                "INFO 3 file(s) decrypted successfully!",
                            }));
}

// Covers two jobs that end without processing a file: one finds nothing to do and counts as a
// success, the other cannot load its key and fails as a whole.
TEST_F(CryptoPages, JobsThatEndAtOnceSayHowTheyEnded) {
    open_window();
    fs::create_directories(dir / "empty");
    write_file(dir / "in" / "a.txt", "a");
    fs::create_directories(dir / "folder.key");
    struct Case {
        const char* name;
        fs::path input;
        std::string key;
        ShownDialog box;
        QString status;
        std::string panel;
        int progress;  // a job that failed as a whole keeps what the start set
    };
    // The same message appears in three forms: bare in the box, after "Error: " in the status bar
    // and after "ERROR " in the log panel.
    const std::string key_error =
        "Key file loading error: Failed to load key from file: Is a directory: '" +
        (dir / "folder.key").string() + "'";
    const Case cases[] = {
        {"no files",
         dir / "empty",
         write_key("k.key", 'k'),
         {DialogKind::Information, "Success", "0 file(s) encrypted successfully!", {}, {}},
         "0 file(s) encrypted successfully!",
         "INFO 0 file(s) encrypted successfully!",
         100},
        // A key path naming a folder passes the page's check; the job refuses it.
        {"key path names a folder",
         dir / "in",
         (dir / "folder.key").string(),
         {DialogKind::Critical, "Error", QString::fromStdString(key_error), {}, {}},
         QString::fromStdString("Error: " + key_error),
         "ERROR " + key_error,
         0},
    };
    EncryptTab& enc = encrypt_page();
    for (const auto& c : cases) {
        fill(enc, c.input, dir / "out");
        use_key_file(enc, c.key);
        // Starts the bar at a value that neither outcome leaves behind. The first job must end at
        // 100 and the second at 0, so in both cases the 42 has to be overwritten.
        enc.progress_bar->setValue(42);
        run_job(enc);
        EXPECT_EQ(dialogs.shown().back(), c.box) << c.name;
        EXPECT_EQ(window->statusBar()->currentMessage(), c.status) << c.name;
        EXPECT_EQ(panel_rows().back(), c.panel) << c.name;
        EXPECT_TRUE(enc.action_button->isEnabled());
        EXPECT_FALSE(enc.cancel_button->isEnabled());
        EXPECT_EQ(enc.file_status_label->text(), "Waiting for operation...");
        EXPECT_EQ(enc.progress_bar->value(), c.progress) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "in" / "a.txt.enc"));
}

// A job in which some files fail must carry on with the rest and end in a warning that gives both
// counts. The encryption half makes a file fail with an error box; the decryption half has one
// skipped without a box of its own being checked.
TEST_F(CryptoPages, FailedOrSkippedFilesEndInCompletedWithErrors) {
    open_window();
    const std::string key = write_key("k.key", 'k');
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_file(dir / "in" / name, name);
    // A folder where b's payload belongs makes b fail.
    fs::create_directories(dir / "vault" / "b.txt.enc");

    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, key);
    // The box for b is up while c is still to come: the page is still busy.
    bool busy_while_box_open = false;
    // The handler runs while the box is open, the only moment at which the page's state under it
    // can be seen. The result is kept in a flag and checked after the job.
    dialogs.while_open([&](const ShownDialog& box) {
        if (box.kind == DialogKind::Critical) {
            busy_while_box_open = enc.is_running() && !enc.action_button->isEnabled();
        }
    });
    run_job(enc);
    const std::string b_error =
        "Failed to encrypt b.txt: Is a directory: '" + (dir / "vault" / "b.txt.enc").string() + "'";
    EXPECT_TRUE(busy_while_box_open);
    EXPECT_EQ(dialogs.shown(),
              (std::vector<ShownDialog>{
                  {DialogKind::Critical, "Error", QString::fromStdString(b_error), {}, {}},
                  {DialogKind::Warning,
                   "Completed with errors",
                   "2 file(s) encrypted successfully!\n1 file(s) could not be processed; see the "
                   "log panel.",
                   {},
                   {}},
              }));
    EXPECT_EQ(window->statusBar()->currentMessage(), "2 file(s) encrypted successfully!");
    const auto messages = shown_messages();
    // The message is searched for anywhere in the record, because work on later files puts newer
    // messages after it.
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), QString::fromStdString("Error: " + b_error)),
        messages.end());
    const auto rows = panel_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ERROR " + b_error), rows.end());

    // A payload without its sidecar is skipped, which counts the same.
    fs::remove_all(dir / "vault" / "b.txt.enc");
    // With b's folder gone and c without its sidecar, a is the only file that can be decrypted.
    // That gives the expected counts of 1 and 1.
    fs::remove(dir / "vault" / "c.txt.enc.meta");
    DecryptTab& dec = decrypt_page();
    fill(dec, dir / "vault", dir / "out");
    use_key_file(dec, key);
    run_job(dec);
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{DialogKind::Warning,
                           "Completed with errors",
                           "1 file(s) decrypted successfully!\n1 file(s) could not be processed; "
                           "see the log panel.",
                           {},
                           {}}));
    // Each input was written with its own name as content, so the expected text is the file name.
    EXPECT_EQ(read_file(dir / "out" / "a.txt"), "a.txt");
}

// Twelve files fail for the same reason and the user must see one error box and one summary. The
// status bar and the panel still have to carry all twelve failures.
TEST_F(CryptoPages, AWrongKeyForAWholeFolderOpensOneErrorBoxNotOnePerFile) {
    open_window();
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        write_file(dir / "in" / ("f" + std::to_string(i)), std::to_string(i));
    }
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("right.key", 'r'));
    run_job(enc);
    // Makes sure the vault was filled properly. Otherwise the failures below could come from a bad
    // encryption instead of from the wrong key.
    ASSERT_EQ(dialogs.shown().back().title, "Success");

    // The user leaves the first error box open until the job is over; the final box waits for it
    // instead of opening on top.
    DecryptTab& dec = decrypt_page();
    int boxes_open = 0;
    int most_open = 0;
    bool idle_under_final_box = false;
    dialogs.while_open([&](const ShownDialog& box) {
        // The counter goes up when a box opens and down when its handler ends. A box opened on top
        // of another would raise it to 2, and most_open would keep that value.
        most_open = std::max(most_open, ++boxes_open);
        if (box.kind == DialogKind::Critical) {
            // Waiting inside the handler keeps the first error box open until the job has ended.
            // The remaining failures and the end of the job therefore all arrive while a box is
            // up, which is the situation under test.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dec.is_running(); }, JOB_TIMEOUT_MS));
        } else {
            // By the time the summary appears the page must accept a new job already, so the user
            // can act without closing anything first.
            idle_under_final_box = dec.action_button->isEnabled() && !dec.job_runner.is_running();
        }
        --boxes_open;
    });
    const auto before = dialogs.shown().size();
    fill(dec, dir / "vault", dir / "out");
    use_key_file(dec, write_key("wrong.key", 'w'));
    run_job(dec);

    // Copies only the boxes opened since the count was taken. The cast gives the iterator a signed
    // offset.
    const std::vector<ShownDialog> boxes(dialogs.shown().begin() + static_cast<long>(before),
                                         dialogs.shown().end());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, DialogKind::Critical);
    // The message begins with the file that failed first, and the test does not depend on the
    // order in which the files are processed, so only the ending is compared.
    EXPECT_TRUE(boxes[0].text.endsWith(": Decryption failed: Invalid password or corrupted file."));
    EXPECT_EQ(boxes[1], (ShownDialog{DialogKind::Warning,
                                     "Completed with errors",
                                     "0 file(s) decrypted successfully!\n12 file(s) could not be "
                                     "processed; see the log panel.",
                                     {},
                                     {}}));
    EXPECT_EQ(most_open, 1);
    EXPECT_TRUE(idle_under_final_box);
    // Every failure still reached the status bar and the log panel.
    int failures_shown = 0;
    for (const QString& message : shown_messages()) {
        if (message.startsWith("Error: Failed to decrypt ")) ++failures_shown;
    }
    EXPECT_EQ(failures_shown, count);
    int failures_logged = 0;
    for (const auto& row : panel_rows()) {
        // Searching backwards from position 0 can match only at the very start, so this tests
        // whether the row begins with the text.
        if (row.rfind("ERROR Failed to decrypt ", 0) == 0) ++failures_logged;
    }
    EXPECT_EQ(failures_logged, count);
    // A failed decryption must not leave a partial or empty output file behind.
    EXPECT_EQ(files_below(dir / "out"), std::vector<std::string>{});
}

// The two pages run their jobs independently but must not stack their boxes. An encryption is
// started and finished while the other page's error box is open, and both summaries have to wait
// their turn.
TEST_F(CryptoPages, AJobEndingUnderTheOtherPagesErrorBoxShowsItsBoxAfterward) {
    open_window();
    write_file(dir / "in" / "a.txt", "a");
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("right.key", 'r'));
    run_job(enc);
    write_file(dir / "more" / "b.txt", "b");

    // Decrypting with the wrong key fails; while its box is up, an encryption runs to its end.
    DecryptTab& dec = decrypt_page();
    int boxes_open = 0;
    int most_open = 0;
    // The handler acts as the user who leaves the error box open and works on the other page. It
    // starts the encryption and then waits for both jobs, so both summaries are due while the box
    // is still up.
    dialogs.while_open([&](const ShownDialog& box) {
        most_open = std::max(most_open, ++boxes_open);
        if (box.kind == DialogKind::Critical) {
            fill(enc, dir / "more", dir / "vault2");
            enc.action_button->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !enc.is_running() && !dec.is_running(); },
                                        JOB_TIMEOUT_MS));
        }
        --boxes_open;
    });
    const auto before = dialogs.shown().size();
    fill(dec, dir / "vault", dir / "out");
    use_key_file(dec, write_key("wrong.key", 'w'));
    run_job(dec);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, JOB_TIMEOUT_MS));

    std::vector<ShownDialog> boxes(dialogs.shown().begin() + static_cast<long>(before),
                                   dialogs.shown().end());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].kind, DialogKind::Critical);
    // The two final boxes follow in the order their jobs ended.
    std::vector<QString> finals = {boxes[1].text, boxes[2].text};
    // Either job may end first, so the two texts are sorted before they are compared and the test
    // does not depend on timing.
    std::sort(finals.begin(), finals.end());
    EXPECT_EQ(finals,
              (std::vector<QString>{"0 file(s) decrypted successfully!\n1 file(s) could not "
                                    "be processed; see the log panel.",
                                    "1 file(s) encrypted successfully!"}));
    // A value of 1 shows that the summaries came one after the other, although both were due under
    // the same error box.
    EXPECT_EQ(most_open, 1);
}

// A file that decrypts but does not match its recorded checksum must be counted as failed. It gets
// its own error box and is left out of the success count.
TEST_F(CryptoPages, AFingerprintMismatchCountsAsAFailedFile) {
    open_window();
    for (const char* name : {"a.txt", "b.txt"}) write_file(dir / "in" / name, name);
    const std::string key = write_key("k.key", 'k');
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, key);
    enc.checksum_checkbox->setChecked(true);
    run_job(enc);
    const fs::path sidecar = dir / "vault" / "a.txt.enc.meta";
    auto metadata = nlohmann::json::parse(read_file(sidecar));
    // Only the recorded checksum is replaced; the payload and the rest of the sidecar stay as they
    // were. The key still fits, so the failure has to come from comparing checksums. The untouched
    // b.txt supplies the one success in the summary.
    metadata["original_checksum"] = std::string(64, '0');
    write_file(sidecar, metadata.dump(4));

    DecryptTab& dec = decrypt_page();
    fill(dec, dir / "vault", dir / "out");
    use_key_file(dec, key);
    const auto before = dialogs.shown().size();
    run_job(dec);
    // The message names the payload, a.txt.enc, and not the restored file.
    const QString mismatch = "Checksum mismatch for a.txt.enc! File may be corrupted.";
    EXPECT_EQ(std::vector<ShownDialog>(dialogs.shown().begin() + static_cast<long>(before),
                                       dialogs.shown().end()),
              (std::vector<ShownDialog>{
                  {DialogKind::Critical, "Error", mismatch, {}, {}},
                  {DialogKind::Warning,
                   "Completed with errors",
                   "1 file(s) decrypted successfully!\n1 file(s) could not be processed; see the "
                   "log panel.",
                   {},
                   {}},
              }));
    const auto rows = panel_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ERROR " + mismatch.toStdString()), rows.end());
    const auto messages = shown_messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Error: " + mismatch), messages.end());
}

// Reproduces a race between the page's check and the job's start in a fixed way, by deleting the
// input at the moment the start is announced. No sleeps or lucky timing are involved.
TEST_F(CryptoPages, AnInputThatVanishesAsTheJobStartsCountsAsAFailure) {
    open_window();
    const fs::path input = dir / "in" / "a.txt";
    write_file(input, "a");
    EncryptTab& enc = encrypt_page();
    fill(enc, input, dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    // The page has checked its fields when it announces the start; the file goes right then.
    QObject::connect(window.get(), &MainWindow::log_signal, window.get(),
                     [&](const QString& message) {
                         // A connection within one thread calls its receiver at once, before the
                         // emitting code goes on. The file is therefore gone before the job can
                         // look for it.
                         if (message.startsWith("Encryption started: ")) fs::remove(input);
                     });
    run_job(enc);
    // The missing input is reported like any failed file, with an error box followed by a summary
    // that counts it as 1. The click did not refuse it, or there would be an "Input Error" box
    // instead.
    EXPECT_EQ(
        dialogs.shown(),
        (std::vector<ShownDialog>{
            {DialogKind::Critical,
             "Error",
             QString::fromStdString("The input path does not exist: '" + input.string() + "'"),
             {},
             {}},
            {DialogKind::Warning,
             "Completed with errors",
             "0 file(s) encrypted successfully!\n1 file(s) could not be processed; see the "
             "log panel.",
             {},
             {}},
        }));
    EXPECT_FALSE(fs::exists(dir / "vault"));
}

// Drops the path on the field as a file manager would.
void drop_on(QLineEdit* field, const fs::path& path) {
    // The events below keep only a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    // The second path is there to show that a field takes the first one and leaves the rest.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string())),
                  QUrl::fromLocalFile("/ignored/second")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the answer can be read on the next line.
    QApplication::sendEvent(field, &enter);
    // A failed ASSERT returns from this helper alone, so no drop follows a refused drag, but the
    // calling test goes on. The macro also requires the function to return void.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

// Each sidecar is tried on both pages. The Encrypt page is the counterpart that must take the path
// and ignore the sidecar, even though the same file lies next to the payload.
TEST_F(CryptoPages, DroppingAnEncFileOnTheDecryptPageReadsItsSidecar) {
    open_window();
    const fs::path payload = dir / "data.txt.enc";
    write_file(payload, "payload");
    const std::string sidecar = (dir / "data.txt.enc.meta").string();
    // Nothing in this test creates this key file. The path is copied from the sidecar into the
    // field without the file having to exist.
    const std::string key_path = (dir / "keys" / "k.key").string();
    const std::string file_selected = "File selected: data.txt.enc";
    struct Case {
        const char* name;
        std::optional<std::string> sidecar;  // none: no sidecar at all
        std::vector<std::string> messages;   // on the Decrypt page
        QString algorithm;
        bool key_file;
    };
    const std::string key_file_sidecar =
        R"({"algorithm": "Fernet", "key_source": "file", "key_path": ")" + key_path + R"("})";
    // A sidecar is applied only as far as it makes sense. An algorithm not on the list leaves the
    // selection alone and gives no "Metadata found" message, and an empty key path leaves the page
    // on its password.
    const Case cases[] = {
        {"algorithm and key file",
         key_file_sidecar,
         {file_selected, "Metadata found. Algorithm set to Fernet."},
         "Fernet",
         true},
        {"password source",
         R"({"algorithm": "RSA", "key_source": "password", "key_path": null})",
         {file_selected, "Metadata found. Algorithm set to RSA."},
         "RSA",
         false},
        {"unknown algorithm, empty key path",
         R"({"algorithm": "Twofish", "key_source": "file", "key_path": ""})",
         {file_selected},
         "AES-256-CBC",
         false},
        {"no sidecar",
         std::nullopt,
         {file_selected, "Metadata file (.meta) not found. Manual configuration required."},
         "AES-256-CBC",
         false},
        {"unreadable sidecar",
         "{not json",
         {file_selected, "Could not read metadata: "},
         "AES-256-CBC",
         false},
    };
    for (const auto& c : cases) {
        // Removing a file that is not there is no error, so this works in the first round and
        // after the case without a sidecar.
        fs::remove(sidecar);
        if (c.sidecar) write_file(sidecar, *c.sidecar);
        for (CryptoPage* page :
             std::initializer_list<CryptoPage*>{&encrypt_page(), &decrypt_page()}) {
            // Puts the page back to a known state. Without it the "Fernet" or "RSA" set by an
            // earlier case would still be selected when a later one expects "AES-256-CBC".
            page->algo_dropdown->setCurrentText("AES-256-CBC");
            page->password_radio_button->setChecked(true);
            page->key_file_path_entry->clear();
            // The status bar announces a text equal to the one shown only after a change.
            window->statusBar()->clearMessage();
            // Emptied after the status bar has been cleared, so that anything recorded by the
            // clearing is dropped too.
            status_messages->clear();
            drop_on(page->input_path_entry, payload);

            const bool decrypting = page == static_cast<CryptoPage*>(&decrypt_page());
            EXPECT_EQ(page->input_path_entry->text().toStdString(), payload.string());
            std::vector<std::string> messages;
            for (const QString& message : shown_messages()) {
                // The reader's own wording of a parse failure is not ours to fix.
                messages.push_back(message.startsWith("Could not read metadata: ")
                                       ? "Could not read metadata: "
                                       : message.toStdString());
            }
            // The Encrypt page is expected to report the selection and nothing more, in all five
            // cases.
            EXPECT_EQ(messages, decrypting ? c.messages : std::vector<std::string>{file_selected})
                << c.name;
            EXPECT_EQ(page->algo_dropdown->currentText(), decrypting ? c.algorithm : "AES-256-CBC")
                << c.name;
            // Gathers the three key file checks under one condition: the radio button, the visible
            // field and the filled path must all change together or not at all.
            const bool key_file = decrypting && c.key_file;
            EXPECT_EQ(page->key_file_radio_button->isChecked(), key_file) << c.name;
            EXPECT_EQ(!page->key_file_path_entry->isHidden(), key_file) << c.name;
            EXPECT_EQ(page->key_file_path_entry->text().toStdString(), key_file ? key_path : "")
                << c.name;
        }
    }
}

// Reading a sidecar belongs to dropping an .enc file on the input field. Other drops only fill in
// the path, and a drag without files is turned away.
TEST_F(CryptoPages, DropsOfFoldersAndOnOtherFieldsOnlySetTheText) {
    open_window();
    DecryptTab& dec = decrypt_page();
    fs::create_directories(dir / "My Folder");
    drop_on(dec.input_path_entry, dir / "My Folder");
    EXPECT_EQ(dec.input_path_entry->text().toStdString(), (dir / "My Folder").string());
    // The message shows the last part of the path, with its space intact, while the field holds
    // the full path.
    EXPECT_EQ(shown_messages(), std::vector<QString>{"File selected: My Folder"});

    status_messages->clear();
    write_file(dir / "x.enc", "x");
    // An .enc file is used on purpose: on the input field it would start a search for its sidecar.
    drop_on(dec.output_path_entry, dir / "x.enc");
    EXPECT_EQ(dec.output_path_entry->text().toStdString(), (dir / "x.enc").string());
    // The read-only key field takes a dropped key file as well.
    dec.key_file_radio_button->setChecked(true);
    // Read-only stops typing, but setting the text from code still works, so the drop can fill
    // this field.
    drop_on(dec.key_file_path_entry, dir / "x.enc");
    EXPECT_EQ(dec.key_file_path_entry->text().toStdString(), (dir / "x.enc").string());
    // Neither of the two drops produced a status message, so the "File selected" text belongs to
    // the input field alone.
    EXPECT_TRUE(shown_messages().empty());

    // Plain text being dragged is refused.
    QMimeData text;
    text.setText("just words");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dec.input_path_entry, &enter);
    // Without file paths in the data the field must not accept the drag, although an ordinary line
    // edit would take the text.
    EXPECT_FALSE(enter.isAccepted());
}

// The choosers are replaced by queued answers, and the record shows how each was opened. The queue
// has to match the clicks in number and order.
TEST_F(CryptoPages, BrowseButtonsFillTheirFieldsFromTheChoosers) {
    open_window();
    EncryptTab& enc = encrypt_page();
    fs::create_directories(dir / "picked");
    write_file(dir / "one.txt", "1");
    // Five answers for five clicks: three for the input field, then the output folder, then the
    // key file. The empty one stands for a user who cancels.
    dialogs.queue_path(QString::fromStdString((dir / "picked").string()));
    dialogs.queue_path(QString::fromStdString((dir / "one.txt").string()));
    dialogs.queue_path("");
    dialogs.queue_path(QString::fromStdString((dir / "out").string()));
    dialogs.queue_path(QString::fromStdString((dir / "k.pem").string()));

    enc.browse_input_button->click();
    EXPECT_EQ(enc.input_path_entry->text().toStdString(), (dir / "picked").string());
    enc.browse_input_button->click();
    EXPECT_EQ(enc.input_path_entry->text().toStdString(), (dir / "one.txt").string());
    enc.browse_input_button->click();  // cancelled
    EXPECT_EQ(enc.input_path_entry->text().toStdString(), (dir / "one.txt").string());
    // Two messages for three clicks: the cancelled chooser neither changes the field nor announces
    // anything.
    EXPECT_EQ(shown_messages(),
              (std::vector<QString>{"File selected: picked", "File selected: one.txt"}));
    enc.browse_output_button->click();
    EXPECT_EQ(enc.output_path_entry->text().toStdString(), (dir / "out").string());
    // The key file source has to be chosen first, because its browse button is disabled in
    // password mode and click() does nothing on a disabled button.
    enc.key_file_radio_button->setChecked(true);
    enc.browse_key_file_button->click();
    EXPECT_EQ(enc.key_file_path_entry->text().toStdString(), (dir / "k.pem").string());

    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5u);
    // The input has a single chooser that accepts a file or a folder, which is why the same button
    // returned both kinds above.
    EXPECT_EQ(shown[0], (ShownDialog{DialogKind::OpenFileOrFolder, {}, {}, {}, "All Files (*.*)"}));
    EXPECT_EQ(shown[3],
              (ShownDialog{DialogKind::ExistingFolder, "Select output folder", {}, {}, {}}));
    EXPECT_EQ(shown[4], (ShownDialog{DialogKind::OpenFile,
                                     "Select Key File",
                                     {},
                                     QDir::currentPath(),
                                     "Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key "
                                     "Files (*.key);;All Files (*.*)"}));
}

// A job of many small files reports several times a file; the page shows only the newest of
// each report, and a failure brings the bars and the status line up to date before it is told.
TEST_F(CryptoPages, RunningReportsShowTheNewestAndAFailureShowsThemAtOnce) {
    // No job runs here. The test calls the functions that take a job's reports directly, which
    // makes the number and order of the reports exact.
    open_window();
    EncryptTab& enc = encrypt_page();
    // The loop never lets the event loop run, so 2000 reports pile up as they would from a fast
    // job. The last overall value is 500 / 10 = 50, and the last byte report puts the file at 500
    // of 1000.
    for (int i = 1; i <= 500; ++i) {
        enc.update_file_progress_label(i, 1000, QStringLiteral("/in/f%1.txt").arg(i));
        enc.on_file_status(QStringLiteral("Processing: f%1.txt").arg(i));
        enc.on_file_bytes(i, 1000);
        enc.on_progress(i / 10);
    }
    // The last report of the burst resets the file's bar and names the next file.
    enc.update_file_progress_label(501, 1000, QStringLiteral("/in/f501.txt"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return enc.file_status_label->text() == "Processing file 501/1000: f501.txt"; }));
    // The overall value of 50 survives from the loop, while the file's bar is at 0 instead of 50
    // because the next file was announced after the last byte report.
    EXPECT_EQ(enc.progress_bar->value(), 50);
    EXPECT_EQ(enc.file_progress_bar->value(), 0);

    enc.on_file_status(QStringLiteral("Processing: f501.txt"));
    enc.on_file_bytes(5, 10);
    enc.on_progress(60);
    // There is no wait after this call, so the values checked below must already be shown when it
    // returns. The file's bar has to read 50, which is 5 of 10 bytes.
    enc.on_file_error(QStringLiteral("Failed to encrypt f501.txt: broken"));
    EXPECT_EQ(enc.file_status_label->text(), "Processing: f501.txt");
    EXPECT_EQ(enc.progress_bar->value(), 60);
    EXPECT_EQ(enc.file_progress_bar->value(), 50);
    EXPECT_EQ(dialogs.shown().back().text, "Failed to encrypt f501.txt: broken");
    EXPECT_EQ(panel_rows().back(), "ERROR Failed to encrypt f501.txt: broken");
}

// Cancelling has to take effect in the middle of a file, not just between files. It must leave the
// input untouched, remove what was partly written and leave the page ready for another job.
TEST_F(CryptoPages, CancelStopsInsideALargeFileAndLeavesNothingHalfWritten) {
    open_window();
    const fs::path large = large_file(dir / "in");
    const auto size = fs::file_size(large);
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    enc.action_button->click();
    // Cancel once the file is visibly moving on the thin bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return enc.file_progress_bar->value() > 0; }, 60000));
    // Had the file been finished already, the click would come too late to test anything, so the
    // test stops here instead of passing for the wrong reason.
    ASSERT_LT(enc.file_progress_bar->value(), 100);
    QTest::mouseClick(enc.cancel_button, Qt::LeftButton);
    // The button goes dead with the click, before the job has stopped, so a second request cannot
    // be made while the first is being carried out.
    EXPECT_FALSE(enc.cancel_button->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, 30000));

    EXPECT_TRUE(enc.action_button->isEnabled());
    EXPECT_FALSE(enc.cancel_button->isEnabled());
    EXPECT_EQ(enc.file_status_label->text(), "Waiting for operation...");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Operation cancelled.");
    // The user asked for the stop, so it is reported in the status bar and as a warning in the
    // panel but opens no box.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(panel_rows().back(), "WARNING Operation cancelled.");
    EXPECT_FALSE(enc.job_runner.is_running());
    // The unfinished payload is gone, and neither a sidecar nor a temporary file is left in its
    // place.
    EXPECT_EQ(files_below(dir / "vault"), std::vector<std::string>{});
    EXPECT_EQ(files_below(dir / "in"), std::vector<std::string>{"large.bin"});
    EXPECT_EQ(fs::file_size(large), size);

    // The page takes the next job as usual.
    write_file(dir / "small" / "s.txt", "s");
    // Reuses the same output folder and page, so anything left over from the cancelled job, on
    // disk or in the page, would get in the way here.
    fill(enc, dir / "small", dir / "vault");
    run_job(enc);
    EXPECT_EQ(dialogs.shown().back().text, "1 file(s) encrypted successfully!");
}

// Verify opens each pair without writing anything. It shares the busy state, the error boxes and
// the final box with a real decryption but words its summary in pairs.
TEST_F(CryptoPages, VerifyChecksThePairsOnTheJobsThreadAndCountsThemInItsFinalBox) {
    open_window();
    const std::string key = write_key("k.key", 'k');
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_file(dir / "in" / name, name);
    EncryptTab& enc = encrypt_page();
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, key);
    enc.checksum_checkbox->setChecked(true);
    run_job(enc);
    std::string payload = read_file(dir / "vault" / "b.txt.enc");
    // Flips the lowest bit of the first byte, for example 0x80 to 0x81. The size stays the same,
    // so the damage cannot be noticed from the file's length.
    payload[0] = static_cast<char>(payload[0] ^ 0x01);
    write_file(dir / "vault" / "b.txt.enc", payload);
    // Taken after the damage and before the verification, so a difference later can only come from
    // the verification.
    const auto before_files = testing::tree_snapshot(dir.path());
    const auto before_boxes = dialogs.shown().size();

    // No output folder is needed.
    DecryptTab& dec = decrypt_page();
    fill(dec, dir / "vault", "");
    use_key_file(dec, key);
    bool busy_under_error_box = false;
    dialogs.while_open([&](const ShownDialog& box) {
        if (box.kind == DialogKind::Critical) {
            // Both buttons have to be off, since a decryption and a verification on this page use
            // the same fields and must not overlap.
            busy_under_error_box = dec.is_running() && !dec.verify_button->isEnabled() &&
                                   !dec.action_button->isEnabled();
        }
    });
    // The click returns with the job still running on its own thread.
    dec.verify_button->click();
    // Had the work been done inside the click, the page would be idle again by now and this check
    // would fail.
    ASSERT_TRUE(dec.is_running());
    EXPECT_FALSE(dec.verify_button->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dec.is_running(); }, JOB_TIMEOUT_MS));

    EXPECT_TRUE(busy_under_error_box);
    EXPECT_EQ(
        std::vector<ShownDialog>(dialogs.shown().begin() + static_cast<long>(before_boxes),
                                 dialogs.shown().end()),
        (std::vector<ShownDialog>{
            {DialogKind::Critical,
             "Error",
             "Failed to decrypt b.txt.enc: Decryption failed: Invalid password or corrupted "
             "file.",
             {},
             {}},
            {DialogKind::Warning, "Completed with errors", "2 pair(s) opened, 1 did not.", {}, {}},
        }));
    EXPECT_TRUE(dec.verify_button->isEnabled());
    EXPECT_TRUE(dec.action_button->isEnabled());
    // Covers the whole temporary folder and not just the vault, so a decrypted file written
    // anywhere below it would show up.
    EXPECT_EQ(testing::tree_snapshot(dir.path()), before_files);
    const auto rows = panel_rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "INFO Verification started: " + (dir / "vault").string()),
              rows.end());

    // Every pair opens: the box says so.
    fs::remove(dir / "vault" / "b.txt.enc");
    // The payload and its sidecar are removed together. Leaving one of them would not make a clean
    // vault of two pairs, which the expected "2 pair(s) opened, 0 did not." depends on.
    fs::remove(dir / "vault" / "b.txt.enc.meta");
    dec.verify_button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dec.is_running(); }, JOB_TIMEOUT_MS));
    EXPECT_EQ(
        dialogs.shown().back(),
        (ShownDialog{DialogKind::Information, "Success", "2 pair(s) opened, 0 did not.", {}, {}}));
    // With the output field empty, a decryption could have written next to its payload, so this
    // looks for a restored file there.
    EXPECT_FALSE(fs::exists(dir / "vault" / "a.txt"));
}

}  // namespace
}  // namespace orvane
