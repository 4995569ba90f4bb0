#include "gui/pages/generate_keys_tab.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "gui/pages/encrypt_tab.h"
#include "gui/pages/key_management_tab.h"
#include "gui/pages/plugins_tab.h"
#include "gui_fixture.h"
#include "page_helpers.h"
#include "support/base64.h"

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

// The private key of a PEM text, decrypted with `password` when one is given. A password
// prompt on the terminal is never offered: without a password an encrypted key does not load.
std::shared_ptr<EVP_PKEY> load_private_key(const std::string& pem, const char* password) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(
        bio, nullptr,
        [](char* buffer, int size, int, void* user) -> int {
            const char* given = static_cast<const char*>(user);
            if (!given) return -1;
            const int length = static_cast<int>(std::strlen(given));
            if (length > size) return -1;
            std::memcpy(buffer, given, static_cast<std::size_t>(length));
            return length;
        },
        const_cast<char*>(password));
    BIO_free(bio);
    return {key, EVP_PKEY_free};
}

std::shared_ptr<EVP_PKEY> load_public_key(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return {key, EVP_PKEY_free};
}

class GenerateKeys : public testing::GuiTest {
protected:
    // With the plugins the program ships: "RSA" among them.
    void open(std::vector<fs::path> plugin_dirs = {ORVANE_PLUGIN_BUILD_DIR}) {
        window = open_window_on(&MainWindow::generate_keys_tab, std::move(plugin_dirs));
        page = window->generate_keys_tab;
    }

    // Whether each widget of the RSA mode, and the symmetric save button, would be shown.
    bool shows_rsa_mode() const {
        for (const QWidget* widget : {static_cast<QWidget*>(page->rsa_password_label),
                                      static_cast<QWidget*>(page->rsa_password_entry),
                                      static_cast<QWidget*>(page->key_name_label),
                                      static_cast<QWidget*>(page->key_name_entry),
                                      static_cast<QWidget*>(page->save_public_key_button),
                                      static_cast<QWidget*>(page->save_private_key_button)}) {
            EXPECT_EQ(widget->isVisibleTo(page),
                      !page->save_symmetric_key_button->isVisibleTo(page));
        }
        return page->key_name_entry->isVisibleTo(page);
    }

    // Presses Generate: the generation runs on, and the page says so, until its result arrives
    // through the event loop.
    void generate() {
        QTest::mouseClick(page->generate_button, Qt::LeftButton);
        EXPECT_TRUE(page->is_generating());
        EXPECT_FALSE(page->generate_button->isEnabled());
        EXPECT_EQ(status_of(*window), "Generating keys...");
        EXPECT_FALSE(page->private_pem || page->public_pem || page->symmetric_key_b64);
        EXPECT_TRUE(page->key_output_textbox->toPlainText().isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !page->is_generating(); }, 300000));
        EXPECT_TRUE(page->generate_button->isEnabled());
        EXPECT_NE(status_of(*window), "Generating keys...");
    }

    void generate_rsa(const QString& name, const QString& password = {}) {
        page->algo_dropdown->setCurrentText("RSA");
        page->key_name_entry->setText(name);
        page->rsa_password_entry->setText(password);
        generate();
        ASSERT_TRUE(page->private_pem.has_value());
    }

    std::unique_ptr<MainWindow> window;
    GenerateKeysTab* page = nullptr;
    TempDir folder;
};

TEST_F(GenerateKeys, WithoutPluginsASymmetricKeyIsMadeSavedPrivatelyAndRegistered) {
    open({});
    EXPECT_EQ(testing::items_of(page->algo_dropdown), std::vector<std::string>{"No Plugins Found"});
    EXPECT_FALSE(shows_rsa_mode());

    generate();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0], (ShownDialog{DialogKind::Information,
                                               "Key Generation",
                                               "No Plugins Found key(s) generated successfully!",
                                               {},
                                               {}}));
    ASSERT_TRUE(page->symmetric_key_b64.has_value());
    const std::string key(page->symmetric_key_b64->view());
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(base64_decode(key).size(), 32u);
    EXPECT_EQ(page->key_output_textbox->toPlainText().toStdString(),
              "--- SYMMETRIC KEY (Base64) ---\n" + key);
    EXPECT_FALSE(page->private_pem || page->public_pem);

    // Saving replaces an older, readable file with a private one.
    const fs::path target = folder / "vault.key";
    testing::write_file(target, "old");
    fs::permissions(target, fs::perms(0644));
    dialogs.queue_path(QString::fromStdString(target.string()));
    QTest::mouseClick(page->save_symmetric_key_button, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().back(),
              (ShownDialog{DialogKind::SaveFile,
                           "Save Symmetric Key...",
                           {},
                           "symmetric_key.key",
                           "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)"}));
    EXPECT_EQ(read_file(target), key);
    EXPECT_EQ(mode_of(target), 0600u);
    ASSERT_EQ(window->key_manager.get_keys().size(), 1u);
    const KeyRecord record = window->key_manager.get_keys()[0];
    EXPECT_EQ(record.name, "vault.key");
    EXPECT_EQ(record.type, "Symmetric");
    EXPECT_EQ(record.path, target.string());
    EXPECT_EQ(window->key_management_tab->key_table->rowCount(), 1);
    EXPECT_EQ(status_of(*window), "Key saved to " + target.string());

    // Saved again over the same file: still one record.
    dialogs.queue_path(QString::fromStdString(target.string()));
    QTest::mouseClick(page->save_symmetric_key_button, Qt::LeftButton);
    ASSERT_EQ(window->key_manager.get_keys().size(), 1u);
    EXPECT_EQ(window->key_manager.get_keys()[0].name, "vault.key");

    // The panel tells what happened, never the key.
    EXPECT_EQ(panel_entries(*window),
              (std::vector<std::string>{"INFO No Plugins Found key(s) generated successfully!",
                                        "INFO Key saved to " + target.string(),
                                        "INFO Key saved to " + target.string()}));
}

TEST_F(GenerateKeys, TheModeFollowsTheNameShownWhetherThePluginIsEnabledOrNot) {
    open();
    EXPECT_EQ(testing::items_of(page->algo_dropdown),
              testing::items_of(window->encrypt_tab->algo_dropdown));
    const std::pair<QString, bool> cases[] = {{"RSA", true},
                                              {"Fernet", false},
                                              {"rsa-oaep", true},
                                              {"No Plugins Found", false},
                                              {"", false}};
    for (const auto& [name, rsa] : cases) {
        EXPECT_EQ(GenerateKeysTab::is_rsa_algorithm(name), rsa) << name.toStdString();
    }
    page->algo_dropdown->setCurrentText("RSA");
    EXPECT_TRUE(shows_rsa_mode());
    page->algo_dropdown->setCurrentText("Fernet");
    EXPECT_FALSE(shows_rsa_mode());

    // A disabled plugin stays listed, and its name still decides the mode.
    page->algo_dropdown->setCurrentText("RSA");
    window->plugin_manager.set_plugin_status("RSA", false);
    window->update_all_tabs_plugin_options();
    EXPECT_EQ(window->encrypt_tab->algo_dropdown->findText("RSA"), -1);
    EXPECT_EQ(page->algo_dropdown->currentText(), "RSA");
    EXPECT_TRUE(shows_rsa_mode());
}

TEST_F(GenerateKeys, RsaPrivateKeyIsEncryptedExactlyWhenAPasswordIsGiven) {
    open();
    LogCapture capture;
    for (const QString& password : {QString(), QString(" pass wörd ")}) {
        const auto boxes = dialogs.shown().size();
        generate_rsa("work", password);
        EXPECT_EQ(dialogs.shown().size(), boxes + 1);
        const std::string private_pem(page->private_pem->view());
        const std::string public_pem = *page->public_pem;
        EXPECT_EQ(page->key_output_textbox->toPlainText().toStdString(),
                  "--- PUBLIC KEY ---\n" + public_pem + "\n\n--- PRIVATE KEY ---\n" + private_pem);
        EXPECT_FALSE(page->symmetric_key_b64.has_value());
        EXPECT_EQ(dialogs.shown().back(), (ShownDialog{DialogKind::Information,
                                                       "Key Generation",
                                                       "RSA key(s) generated successfully!",
                                                       {},
                                                       {}}));

        const auto public_key = load_public_key(public_pem);
        ASSERT_TRUE(public_key);
        EXPECT_EQ(EVP_PKEY_get_bits(public_key.get()), 2048);
        if (password.isEmpty()) {
            EXPECT_TRUE(private_pem.starts_with("-----BEGIN PRIVATE KEY-----\n"));
            const auto key = load_private_key(private_pem, nullptr);
            ASSERT_TRUE(key);
            EXPECT_EQ(EVP_PKEY_eq(key.get(), public_key.get()), 1);
        } else {
            // Taken as typed, blanks included.
            EXPECT_TRUE(private_pem.starts_with("-----BEGIN ENCRYPTED PRIVATE KEY-----\n"));
            EXPECT_FALSE(load_private_key(private_pem, nullptr));
            EXPECT_FALSE(load_private_key(private_pem, "pass wörd"));
            const auto key = load_private_key(private_pem, " pass wörd ");
            ASSERT_TRUE(key);
            EXPECT_EQ(EVP_PKEY_eq(key.get(), public_key.get()), 1);
        }
    }
    for (const auto& record : capture.records()) {
        EXPECT_EQ(record.find("pass w"), std::string::npos) << record;
        EXPECT_EQ(record.find("PRIVATE KEY"), std::string::npos) << record;
    }
    for (const auto& entry : panel_entries(*window)) {
        EXPECT_EQ(entry, "INFO RSA key(s) generated successfully!");
    }
}

TEST_F(GenerateKeys, RsaSavesProposeNamesAndRegisterOnlyPrivateKeys) {
    open();
    generate_rsa("  work ");
    const std::string private_pem(page->private_pem->view());

    const fs::path public_path = folder / "work_public.pem";
    dialogs.queue_path(QString::fromStdString(public_path.string()));
    QTest::mouseClick(page->save_public_key_button, Qt::LeftButton);
    EXPECT_EQ(
        dialogs.shown().back(),
        (ShownDialog{
            DialogKind::SaveFile, "Save Public Key", {}, "work_public.pem", "PEM Files (*.pem)"}));
    EXPECT_EQ(read_file(public_path), *page->public_pem);
    EXPECT_TRUE(window->key_manager.get_keys().empty());

    // The same key twice: two records, the second under a name the store made unique.
    for (const char* file : {"a_private.pem", "b_private.pem"}) {
        dialogs.queue_path(QString::fromStdString((folder / file).string()));
        QTest::mouseClick(page->save_private_key_button, Qt::LeftButton);
        EXPECT_EQ(dialogs.shown().back(), (ShownDialog{DialogKind::SaveFile,
                                                       "Save Private Key",
                                                       {},
                                                       "work_private.pem",
                                                       "PEM Files (*.pem)"}));
        EXPECT_EQ(read_file(folder / file), private_pem);
        EXPECT_EQ(mode_of(folder / file), 0600u);
        EXPECT_EQ(status_of(*window), "Key saved to " + (folder / file).string());
    }
    // An emptied name field proposes the key type and registers the empty name.
    page->key_name_entry->setText(" ");
    dialogs.queue_path(QString::fromStdString((folder / "c.pem").string()));
    QTest::mouseClick(page->save_private_key_button, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().back().directory, "private_private.pem");
    // A cancelled dialog does nothing.
    QTest::mouseClick(page->save_private_key_button, Qt::LeftButton);

    std::vector<std::pair<std::string, std::string>> records;
    for (const auto& key : window->key_manager.get_keys())
        records.emplace_back(key.name, *key.path);
    EXPECT_EQ(records, (std::vector<std::pair<std::string, std::string>>{
                           {"work", (folder / "a_private.pem").string()},
                           {"work_1", (folder / "b_private.pem").string()},
                           {"", (folder / "c.pem").string()}}));
    EXPECT_EQ(window->key_management_tab->key_table->rowCount(), 3);

    // Saving over a file the store names replaces its record, in its place.
    page->key_name_entry->setText("home");
    dialogs.queue_path(QString::fromStdString((folder / "b_private.pem").string()));
    QTest::mouseClick(page->save_private_key_button, Qt::LeftButton);
    records.clear();
    for (const auto& key : window->key_manager.get_keys())
        records.emplace_back(key.name, *key.path);
    EXPECT_EQ(records, (std::vector<std::pair<std::string, std::string>>{
                           {"work", (folder / "a_private.pem").string()},
                           {"home", (folder / "b_private.pem").string()},
                           {"", (folder / "c.pem").string()}}));
    EXPECT_EQ(window->key_management_tab->key_table->rowCount(), 3);
    EXPECT_EQ(dialogs.pending(), 0u);

    // Copy takes the whole box, header lines included, marked as a secret.
    QTest::mouseClick(page->copy_key_button, Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), page->key_output_textbox->toPlainText());
    EXPECT_EQ(copied->data("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(status_of(*window), "Copied to clipboard!");
}

TEST_F(GenerateKeys, MissingInputsAndKeysAreRefusedWithoutChangingAnything) {
    open();
    const std::string no_key = "No key content to save.";
    // Nothing generated yet: every save says so and asks for no file.
    for (auto* button : {page->save_symmetric_key_button, page->save_public_key_button,
                         page->save_private_key_button}) {
        button->click();
        EXPECT_EQ(
            dialogs.shown().back(),
            (ShownDialog{DialogKind::Warning, "No Key", QString::fromStdString(no_key), {}, {}}));
    }

    // An RSA name of blanks only.
    page->algo_dropdown->setCurrentText("RSA");
    page->key_name_entry->setText("   ");
    page->key_output_textbox->setPlainText("earlier");
    page->generate_button->click();
    EXPECT_EQ(dialogs.shown().back(), (ShownDialog{DialogKind::Warning,
                                                   "Input Error",
                                                   "Please provide a name for the RSA key pair.",
                                                   {},
                                                   {}}));
    EXPECT_EQ(page->key_output_textbox->toPlainText(), "earlier");
    EXPECT_FALSE(page->private_pem || page->symmetric_key_b64);

    // A pair is held; a symmetric save then has nothing to write.
    generate_rsa("work");
    page->algo_dropdown->setCurrentText("Fernet");
    page->save_symmetric_key_button->click();
    EXPECT_EQ(dialogs.shown().back().title, "No Key");
    EXPECT_TRUE(page->private_pem.has_value());

    // Copy of an empty box leaves the clipboard alone.
    QApplication::clipboard()->setText("before");
    page->key_output_textbox->clear();
    page->copy_key_button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(GenerateKeys, AFailedSaveShowsTheReasonAndRegistersNothing) {
    open();
    LogCapture capture;
    generate_rsa("work");
    const fs::path nowhere = folder / "missing" / "work_private.pem";
    dialogs.queue_path(QString::fromStdString(nowhere.string()));
    page->save_private_key_button->click();

    const ShownDialog& box = dialogs.shown().back();
    EXPECT_EQ(box.kind, DialogKind::Critical);
    EXPECT_EQ(box.title, "File Save Error");
    EXPECT_TRUE(box.text.contains(QString::fromStdString(nowhere.string())))
        << box.text.toStdString();
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_TRUE(window->key_manager.get_keys().empty());
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "ERROR - Error saving RSA key to file: " + box.text.toStdString()),
              records.end());
    EXPECT_EQ(panel_entries(*window).back(), "ERROR File Save Error: " + box.text.toStdString());
}

TEST_F(GenerateKeys, FieldsAreNamedByTheirLabels) {
    open();
    EXPECT_EQ(page->algo_dropdown->accessibleName(), "Algorithm for Key Generation");
    EXPECT_EQ(page->rsa_password_entry->accessibleName(), "Key Password (optional)");
    EXPECT_EQ(page->rsa_password_entry->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->key_name_entry->accessibleName(), "Key Name");
    EXPECT_EQ(page->rsa_password_entry->toolTip(),
              "Optional. If provided, the generated RSA private key will be encrypted with this "
              "password.");
    for (const auto* button : {page->save_public_key_button, page->save_private_key_button,
                               page->save_symmetric_key_button}) {
        EXPECT_EQ(button->toolTip(), "Save the generated key(s) to a file.");
    }
}

}  // namespace
}  // namespace orvane
