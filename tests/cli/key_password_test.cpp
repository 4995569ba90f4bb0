// Password-protected private keys through the real binary: each protected form opens its pairs
// with --key-password-file or --key-password-fd, and without a password or with a wrong one the
// command stops before the first file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::write_file;

constexpr char kPassword[] = "correct horse battery";

class KeyPassword : public ::testing::Test {
protected:
    // One key of each protected form, made once: by gen-rsa (PKCS#8 under PBKDF2, also with a
    // password far longer than OpenSSL's own prompt buffer), and by the openssl tool as PKCS#8
    // and as a traditional PEM block with encryption headers.
    static void SetUpTestSuite() {
        keys_ = std::make_unique<TempDir>();
        write_private(*keys_ / "pw", std::string(kPassword) + "\n");
        write_private(*keys_ / "long_pw", std::string(3000, 'p') + "\n");
        gen_rsa("gen", "pw");
        gen_rsa("gen_long", "long_pw");
        const std::string pass = std::string("pass:") + kPassword;
        testing::run_to_success({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                                 "rsa_keygen_bits:2048", "-aes256", "-pass", pass, "-out",
                                 key("pkcs8.pem")});
        testing::run_to_success({"/usr/bin/openssl", "genrsa", "-aes256", "-traditional",
                                 "-passout", pass, "-out", key("traditional.pem"), "2048"});
    }
    static void TearDownTestSuite() { keys_.reset(); }

    void SetUp() override { write_file(cwd() / "in" / "a.txt", "attack at dawn"); }

    static std::string key(const std::string& name) { return (*keys_ / name).string(); }
    static std::string gen_key() { return key("gen/private_key.pem"); }
    fs::path cwd() const { return dir_.path(); }

    ProcessResult run(const std::vector<std::string>& args) const {
        return testing::run_orvane(args, options());
    }
    // Through a shell, for the descriptor redirections.
    ProcessResult run_shell(const std::string& arguments) const {
        return testing::run_process(
            {"/bin/sh", "-c", std::string("exec \"$0\" ") + arguments, ORVANE_BINARY}, options());
    }

    static std::vector<std::string> plain_lines(const ProcessResult& result) {
        return testing::plain_lines(result.out);
    }

    // Seals in/ into `folder` with the gen-rsa key, the right password given.
    void seal(const std::string& folder, const std::string& format) const {
        const ProcessResult sealed =
            run({"encrypt", "-i", "in", "-o", folder, "-a", "AES", "--format", format, "--key-file",
                 gen_key(), "--key-password-file", key("pw")});
        ASSERT_EQ(sealed.status, 0) << sealed.out << sealed.err;
    }

    TempDir dir_;

private:
    testing::ProcessOptions options() const {
        testing::ProcessOptions options;
        options.working_dir = cwd();
        options.environment["XDG_DATA_HOME"] = (cwd() / "data").string();
        return options;
    }
    static void write_private(const fs::path& path, const std::string& text) {
        write_file(path, text);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    static void gen_rsa(const std::string& folder, const std::string& password_file) {
        fs::create_directories(*keys_ / folder);
        testing::ProcessOptions options;
        options.environment["XDG_DATA_HOME"] = (*keys_ / "data").string();
        testing::run_to_success(
            {ORVANE_BINARY, "gen-rsa", "-o", key(folder), "--password-file", key(password_file)},
            options);
    }

    static std::unique_ptr<TempDir> keys_;
};

std::unique_ptr<TempDir> KeyPassword::keys_;

// Sealed with the public half of a protected key, in either format, and opened again with the
// private key: the password from a file for one command, from a descriptor for the next.
TEST_F(KeyPassword, EachProtectedFormOpensItsPairsInBothFormats) {
    struct Case {
        std::string name;
        std::string key;
        std::string password_file;
    };
    const std::vector<Case> cases = {
        {"gen-rsa", gen_key(), key("pw")},
        {"gen-rsa, long password", key("gen_long/private_key.pem"), key("long_pw")},
        {"openssl PKCS#8", key("pkcs8.pem"), key("pw")},
        {"openssl traditional", key("traditional.pem"), key("pw")},
    };
    int run_number = 0;
    for (const auto& c : cases) {
        for (const std::string format : {"1", "2"}) {
            SCOPED_TRACE(c.name + ", format " + format);
            const std::string enc = "enc" + std::to_string(run_number);
            const std::string dec = "dec" + std::to_string(run_number++);
            const ProcessResult sealed =
                run({"encrypt", "-i", "in", "-o", enc, "-a", "AES", "--format", format,
                     "--key-file", c.key, "--key-password-file", c.password_file});
            ASSERT_EQ(sealed.status, 0) << sealed.out << sealed.err;

            const ProcessResult opened =
                run_shell("decrypt -i " + enc + " -o " + dec + " --key-file '" + c.key +
                          "' --key-password-fd 3 3< '" + c.password_file + "'");
            ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
            EXPECT_EQ(read_file(cwd() / dec / "a.txt"), "attack at dawn");

            const ProcessResult verified = run(
                {"verify", "-i", enc, "--key-file", c.key, "--key-password-file", c.password_file});
            EXPECT_EQ(plain_lines(verified),
                      (std::vector<std::string>{"OK: " + enc + "/a.txt.enc",
                                                "1 pair(s) opened, 0 did not."}));
        }
    }
}

// Without a password the key is refused as ever; with a wrong one the command names the file and
// stops before the first file, writing nothing, whichever way the password came.
TEST_F(KeyPassword, AMissingOrWrongPasswordStopsBeforeTheFirstFile) {
    seal("sealed", "2");
    write_file(cwd() / "wrong_pw", "correct horse\n");
    fs::permissions(cwd() / "wrong_pw", fs::perms::owner_read);
    const std::string needs =
        "Failed to load key from file: Encrypted PEM key file 'private_key.pem' requires a "
        "password.";
    const std::string wrong = "Key file error: the password for private_key.pem is wrong.";
    const std::string key_file = " --key-file '" + gen_key() + "'";
    struct Case {
        std::string arguments;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"encrypt -i in -o out -a AES" + key_file, "CLI Encryption Error: " + needs},
        {"encrypt -i in -o out -a AES --format 2" + key_file + " --key-password-file wrong_pw",
         "CLI Encryption Error: " + wrong},
        {"decrypt -i sealed -o out" + key_file, "CLI Decryption Error: " + needs},
        {"decrypt -i sealed -o out" + key_file + " --key-password-fd 3 3< wrong_pw",
         "CLI Decryption Error: " + wrong},
        // An empty password is no password.
        {"decrypt -i sealed -o out" + key_file + " --key-password-fd 3 3< /dev/null",
         "CLI Decryption Error: " + needs},
        {"verify -i sealed" + key_file + " --key-password-file wrong_pw",
         "CLI Verification Error: " + wrong},
    };
    const auto before = testing::tree_snapshot(cwd());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessResult result = run_shell(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(plain_lines(result), std::vector<std::string>{c.line});
        EXPECT_EQ(testing::tree_snapshot(cwd()), before);
    }

    // A key password goes with a key file only: beside a password it is a usage error.
    const ProcessResult misplaced = run({"decrypt", "-i", "sealed", "-o", "out", "--password", "pw",
                                         "--key-password-file", "wrong_pw"});
    EXPECT_EQ(misplaced.status, 2);
    EXPECT_EQ(misplaced.err,
              "orvane decrypt: error: argument --key-password-file/--key-password-fd: not "
              "allowed without argument --key-file\n");
    EXPECT_EQ(testing::tree_snapshot(cwd()), before);
}

}  // namespace
}  // namespace orvane
