#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>

#include <QFont>
#include <QTest>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gui/pages/encrypt_tab.h"
#include "job_pages.h"
#include "keys/key_generation.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::JOB_TIMEOUT_MS;
using testing::read_file;
using testing::write_file;

// A fresh RSA pair in `folder`: {private key, public key}.
struct KeyPair {
    std::string private_path;
    std::string public_path;
};

KeyPair make_pair(const fs::path& folder) {
    fs::create_directories(folder);
    KeyPair pair{(folder / "private_key.pem").string(), (folder / "public_key.pem").string()};
    write_new_rsa_key_files(pair.private_path, pair.public_path, "");
    return pair;
}

// SHA-256 of the public key's DER SubjectPublicKeyInfo in hex, worked out here with OpenSSL
// alone.
std::string spki_id(const std::string& public_pem_path) {
    const std::string pem = read_file(public_pem_path);
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EXPECT_NE(key, nullptr);
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<std::size_t>(length), digest);
    OPENSSL_free(der);
    EVP_PKEY_free(key);
    static const char* const HEX = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : digest) {
        id += HEX[byte >> 4];
        id += HEX[byte & 15];
    }
    return id;
}

QString line_for(const std::string& path, const std::string& public_path) {
    return QString::fromStdString(fs::path(path).filename().string() + "  " +
                                  spki_id(public_path).substr(0, 16));
}

std::vector<QString> lines(const EncryptTab& page) {
    std::vector<QString> shown;
    for (int i = 0; i < page.recipients_list->count(); ++i) {
        shown.push_back(page.recipients_list->item(i)->text());
    }
    return shown;
}

class EncryptRecipients : public testing::JobPagesTest {
protected:
    // Presses the action button and answers the Input Error box the page shows, if any.
    QString refusal_after_click(EncryptTab& page) {
        const auto before = dialogs.shown().size();
        page.action_button->click();
        EXPECT_FALSE(page.is_running());
        if (dialogs.shown().size() != before + 1) return {};
        const ShownDialog& box = dialogs.shown().back();
        EXPECT_EQ(box.kind, DialogKind::Warning);
        EXPECT_EQ(box.title, "Input Error");
        return box.text;
    }
};

TEST_F(EncryptRecipients, ChoosingRecipientsShowsTheListInTheKeyFilesPlaceAndHoldsFormat2) {
    open_window();
    EncryptTab& enc = encrypt_page();
    EXPECT_EQ(enc.recipients_radio_button->text(), "Use Recipients");
    EXPECT_EQ(enc.recipients_radio_button->accessibleName(), "Use Recipients");
    EXPECT_EQ(enc.recipients_label->text(), "Recipients:");
    EXPECT_EQ(enc.recipients_list->accessibleName(), "Recipients");
    EXPECT_EQ(enc.add_recipient_button->text(), "Add Public Key...");
    EXPECT_EQ(enc.remove_recipient_button->text(), "Remove");
    // The third choice, after the key file, in the same row.
    EXPECT_LT(enc.key_file_radio_button->x(), enc.recipients_radio_button->x());
    EXPECT_EQ(enc.key_file_radio_button->y(), enc.recipients_radio_button->y());

    const auto shown = [&] {
        return std::vector<bool>{
            !enc.password_entry->isHidden(),         !enc.key_file_path_entry->isHidden(),
            !enc.browse_key_file_button->isHidden(), !enc.recipients_list->isHidden(),
            !enc.add_recipient_button->isHidden(),   !enc.remove_recipient_button->isHidden(),
        };
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, false}));
    ASSERT_FALSE(enc.format_2_checkbox->isChecked());

    // From either other choice; the box comes back as it was each time.
    for (QRadioButton* other : {enc.password_radio_button, enc.key_file_radio_button}) {
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true, true}));
        EXPECT_TRUE(enc.format_2_checkbox->isChecked());
        EXPECT_FALSE(enc.format_2_checkbox->isEnabled());
        EXPECT_EQ(enc.read_fields().file_format, 2);
        EXPECT_TRUE(std::holds_alternative<Recipients>(enc.read_fields().key_choice));
    }
    QTest::mouseClick(enc.key_file_radio_button, Qt::LeftButton);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false, false, false}));
    EXPECT_FALSE(enc.format_2_checkbox->isChecked());
    EXPECT_TRUE(enc.format_2_checkbox->isEnabled());
    EXPECT_EQ(enc.read_fields().file_format, 1);

    // A user who had chosen format 2 keeps it after leaving recipients.
    enc.format_2_checkbox->setChecked(true);
    QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);
    QTest::mouseClick(enc.password_radio_button, Qt::LeftButton);
    EXPECT_TRUE(enc.format_2_checkbox->isChecked());
    EXPECT_TRUE(enc.format_2_checkbox->isEnabled());
}

TEST_F(EncryptRecipients, KeysAddedAndRemovedThroughTheDialogAreRememberedForTheNextWindow) {
    const KeyPair first = make_pair(dir / "first");
    const KeyPair second = make_pair(dir / "second");
    open_window();
    EncryptTab& enc = encrypt_page();
    QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);

    dialogs.queue_path(QString::fromStdString(first.public_path));
    // A private key counts by its public half.
    dialogs.queue_path(QString::fromStdString(second.private_path));
    // The same file again, and the same key under another file: listed once.
    dialogs.queue_path(QString::fromStdString(first.public_path));
    dialogs.queue_path(QString::fromStdString(first.private_path));
    dialogs.queue_path("");  // cancelled
    for (int i = 0; i < 5; ++i) enc.add_recipient_button->click();

    const std::vector<QString> both = {line_for(first.public_path, first.public_path),
                                       line_for(second.private_path, second.public_path)};
    EXPECT_EQ(lines(enc), both);
    ASSERT_EQ(dialogs.shown().size(), 5u);
    EXPECT_EQ(dialogs.shown()[0], (ShownDialog{DialogKind::OpenFile,
                                               "Select Public Key",
                                               {},
                                               QDir::currentPath(),
                                               "Key Files (*.pem);;All Files (*.*)"}));
    const auto stored = [] {
        if (!fs::exists(settings_file())) return AppSettings();
        return AppSettings::parse(read_file(settings_file())).value("recipients", AppSettings());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return stored() == AppSettings::array({first.public_path, second.private_path});
    }));

    // Remove does nothing without a selection, then takes the selected line.
    enc.recipients_list->setCurrentRow(-1);
    enc.remove_recipient_button->click();
    EXPECT_EQ(lines(enc), both);
    enc.recipients_list->setCurrentRow(0);
    enc.remove_recipient_button->click();
    EXPECT_EQ(lines(enc), std::vector<QString>{both[1]});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return stored() == AppSettings::array({second.private_path}); }));

    ASSERT_TRUE(window->save_settings());
    window.reset();
    open_window();
    EXPECT_EQ(lines(encrypt_page()), std::vector<QString>{both[1]});
    EXPECT_EQ(encrypt_page().recipient_paths(), std::vector<std::string>{second.private_path});
}

TEST_F(EncryptRecipients, AKeyThatCannotBeUsedIsStruckOutAndStopsTheJobUntilRemoved) {
    const KeyPair good = make_pair(dir / "good");
    const std::string missing = (dir / "gone.pem").string();
    const std::string symmetric = write_key("sym.key", 's');
    fs::create_directories(dir / "in");
    write_file(dir / "in" / "a.txt", "a");
    struct Case {
        const char* name;
        std::string path;
        std::string tooltip_has;
        QString refusal;
    };
    const Case cases[] = {
        {"missing", missing, "Recipient key " + missing + " cannot be read.",
         QString::fromStdString("Recipient key " + missing + " cannot be read.")},
        {"not an RSA key", symmetric, "Recipient key " + symmetric + " is not an RSA key.",
         QString::fromStdString("Recipient key " + symmetric + " is not an RSA key.")},
    };
    for (const Case& c : cases) {
        write_settings_text(nlohmann::json{{"recipients", {good.public_path, c.path}}}.dump());
        open_window();
        EncryptTab& enc = encrypt_page();
        QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);
        fill(enc, dir / "in", dir / "out");
        ASSERT_EQ(enc.recipients_list->count(), 2) << c.name;
        const QListWidgetItem* good_item = enc.recipients_list->item(0);
        const QListWidgetItem* bad_item = enc.recipients_list->item(1);
        EXPECT_FALSE(good_item->font().strikeOut()) << c.name;
        EXPECT_TRUE(bad_item->font().strikeOut()) << c.name;
        EXPECT_EQ(bad_item->text().toStdString(), fs::path(c.path).filename().string()) << c.name;
        EXPECT_NE(bad_item->toolTip().toStdString().find(c.tooltip_has), std::string::npos)
            << c.name << ": " << bad_item->toolTip().toStdString();

        EXPECT_EQ(refusal_after_click(enc), c.refusal) << c.name;
        // Removing it lets the job start.
        enc.recipients_list->setCurrentRow(1);
        enc.remove_recipient_button->click();
        run_job(enc);
        EXPECT_TRUE(fs::exists(dir / "out" / "a.txt.enc")) << c.name;
        fs::remove_all(dir / "out");
        window.reset();
    }

    // An empty list refuses as well.
    write_settings_text("{}");
    open_window();
    EncryptTab& enc = encrypt_page();
    QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);
    fill(enc, dir / "in", dir / "out");
    EXPECT_EQ(refusal_after_click(enc), "Recipients: add at least one public key.");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(EncryptRecipients, AJobForTwoRecipientsOpensWithEitherPrivateKeyAndNoOther) {
    const KeyPair alice = make_pair(dir / "alice");
    const KeyPair bob = make_pair(dir / "bob");
    const KeyPair stranger = make_pair(dir / "stranger");
    fs::create_directories(dir / "in");
    write_file(dir / "in" / "note.txt", "for both of you");
    open_window();
    EncryptTab& enc = encrypt_page();
    QTest::mouseClick(enc.recipients_radio_button, Qt::LeftButton);
    enc.add_recipient(QString::fromStdString(alice.public_path));
    enc.add_recipient(QString::fromStdString(bob.public_path));
    fill(enc, dir / "in", dir / "sealed");
    run_job(enc);

    const auto sidecar = nlohmann::json::parse(read_file(dir / "sealed" / "note.txt.enc.meta"));
    EXPECT_EQ(sidecar["key_source"], "recipients");
    ASSERT_EQ(sidecar["recipients"].size(), 2u);
    EXPECT_EQ(sidecar["recipients"][0]["key_id"], spki_id(alice.public_path));
    EXPECT_EQ(sidecar["recipients"][1]["key_id"], spki_id(bob.public_path));

    DecryptTab& dec = decrypt_page();
    for (const KeyPair* holder : {&alice, &bob}) {
        const fs::path out =
            dir / ("open_" + fs::path(holder->private_path).parent_path().filename().string());
        fill(dec, dir / "sealed", out);
        use_key_file(dec, holder->private_path);
        run_job(dec);
        EXPECT_EQ(read_file(out / "note.txt"), "for both of you") << holder->private_path;
    }

    fill(dec, dir / "sealed", dir / "open_stranger");
    use_key_file(dec, stranger.private_path);
    run_job(dec);
    EXPECT_FALSE(fs::exists(dir / "open_stranger" / "note.txt"));
    const auto& shown = dialogs.shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const ShownDialog& box) {
        return box.kind == DialogKind::Critical &&
               box.text.contains(
                   "Failed to decrypt note.txt.enc: it is not addressed to this key.");
    })) << ::testing::PrintToString(shown);
}

}  // namespace
}  // namespace orvane
