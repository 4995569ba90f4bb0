// A protected private key chosen on the Encrypt or Decrypt page: the page asks for its password
// in a password box, hands it to that one job, and a wrong one ends the job in the error box.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui_fixture.h"
#include "keys/key_file_actions.h"
#include "support/base64.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr int JOB_TIMEOUT_MS = 120000;
constexpr char kKeyPassword[] = "only for this job";

class KeyPasswordPage : public testing::GuiTest {
protected:
    void SetUp() override {
        write_file(dir / "in" / "a.txt", "sealed with a protected key");
        fs::create_directories(dir / "keys");
        key = write_rsa_key_files((dir / "keys").string(), kKeyPassword).private_path;
        window = std::make_unique<MainWindow>(std::vector<fs::path>{ORVANE_PLUGIN_BUILD_DIR});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Starts the page's job with the key file and the fields given, and waits for its end.
    static void run_with_key(CryptoPage& page, const fs::path& input, const fs::path& output,
                             const std::string& key_file) {
        page.input_path_entry->setText(QString::fromStdString(input.string()));
        page.output_path_entry->setText(QString::fromStdString(output.string()));
        page.key_file_radio_button->setChecked(true);
        page.key_file_path_entry->setText(QString::fromStdString(key_file));
        page.action_button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.is_running(); }, JOB_TIMEOUT_MS));
    }

    // The boxes shown since the last call.
    std::vector<ShownDialog> new_boxes() {
        std::vector<ShownDialog> boxes(dialogs.shown().begin() + static_cast<long>(seen_),
                                       dialogs.shown().end());
        seen_ = dialogs.shown().size();
        return boxes;
    }

    static ShownDialog password_box() {
        return {DialogKind::Password, "Key File Password", "Password for private_key.pem:", {}, {}};
    }

    TempDir dir;
    std::string key;
    std::unique_ptr<MainWindow> window;

private:
    std::size_t seen_ = 0;
};

TEST_F(KeyPasswordPage, AsksForTheKeysPasswordForEachJobOnly) {
    EncryptTab& enc = *window->encrypt_tab;
    DecryptTab& dec = *window->decrypt_tab;

    dialogs.queue_password(kKeyPassword);
    run_with_key(enc, dir / "in", dir / "vault", key);
    EXPECT_EQ(new_boxes(),
              (std::vector<ShownDialog>{
                  password_box(),
                  {DialogKind::Information, "Success", "1 file(s) encrypted successfully!", {}, {}},
              }));

    // Asked again for the next job: the page kept nothing. A wrong password ends the job at once.
    dialogs.queue_password("not it");
    run_with_key(dec, dir / "vault", dir / "wrong", key);
    EXPECT_EQ(new_boxes(), (std::vector<ShownDialog>{
                               password_box(),
                               {DialogKind::Critical,
                                "Error",
                                "Key file error: the password for private_key.pem is wrong.",
                                {},
                                {}},
                           }));
    EXPECT_FALSE(fs::exists(dir / "wrong"));

    // Cancelling the box starts nothing.
    run_with_key(dec, dir / "vault", dir / "cancelled", key);
    EXPECT_EQ(new_boxes(), std::vector<ShownDialog>{password_box()});
    EXPECT_FALSE(fs::exists(dir / "cancelled"));

    dialogs.queue_password(kKeyPassword);
    run_with_key(dec, dir / "vault", dir / "restored", key);
    EXPECT_EQ(new_boxes().size(), 2u);
    EXPECT_EQ(read_file(dir / "restored" / "a.txt"), "sealed with a protected key");

    // A key file without a password is never asked about.
    write_file(dir / "plain.key", base64_encode(std::string(32, 'k')));
    run_with_key(enc, dir / "in", dir / "plain", (dir / "plain.key").string());
    const std::vector<ShownDialog> boxes = new_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, DialogKind::Information);
    EXPECT_EQ(dialogs.pending(), 0u);

    // The password went nowhere the window keeps.
    window->close();
    if (fs::exists(settings_file())) {
        EXPECT_EQ(read_file(settings_file()).find(kKeyPassword), std::string::npos);
    }
}

}  // namespace
}  // namespace orvane
