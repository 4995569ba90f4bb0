/*
 * Checks generated RSA pairs, symmetric keys and the writing of private files. For RSA the openssl
 * program acts as an independent judge: the private key is written to a temporary folder, openssl
 * opens it, and the public half it derives must equal the generated one. Symmetric keys are
 * checked by length, alphabet and freshness, and private files by content, mode and what is left
 * in the folder.
 */
#include "keys/key_generation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "support/base64.h"
#include "support/file_descriptor.h"
#include "test_support.h"

namespace orvane {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

// An absolute path, so the RSA tests need openssl installed exactly here, whatever the search path
// says.
constexpr const char* OPENSSL = "/usr/bin/openssl";

// Answers 0 when stat fails. No test expects that mode, so a missing file still fails the
// comparison.
unsigned file_mode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// PEM as OpenSSL itself writes it: one header, base64 lines of at most 64 characters, a footer.
void expect_pem(const std::string& text, const std::string& label) {
    const auto lines = lines_of(text);
    // The checks below need a header, a body and a footer. A failed ASSERT leaves only this
    // function, so the calling test goes on.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "-----BEGIN " + label + "-----");
    EXPECT_EQ(lines.back(), "-----END " + label + "-----");
    // Skips the header and the footer; with three lines only index 1 is checked.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 64u);
        EXPECT_TRUE(std::regex_match(lines[i], std::regex("[A-Za-z0-9+/=]+"))) << lines[i];
    }
    // Checked on the whole text because lines_of drops the line feeds.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// The public half OpenSSL derives from the private key file (opened with `password`).
std::string public_key_of(const std::filesystem::path& private_file, const std::string& password) {
    std::vector<std::string> args{OPENSSL, "pkey", "-in", private_file.string(), "-pubout"};
    if (!password.empty()) {
        args.push_back("-passin");
        args.push_back("pass:" + password);
    }
    const auto result = run_process(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

TEST(RsaKeyPair, WithoutPasswordIsAnUnencryptedRsa2048Pkcs8Key) {
    TempDir dir;
    {
        const auto [private_pem, public_pem] = generate_rsa_key_pair("");
        expect_pem(std::string(private_pem.view()), "PRIVATE KEY");
        expect_pem(public_pem, "PUBLIC KEY");

        write_file(dir / "private.pem", std::string(private_pem.view()));
        const auto text = run_process(
            {OPENSSL, "pkey", "-in", (dir / "private.pem").string(), "-noout", "-text"});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find("Private-Key: (2048 bit"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("publicExponent: 65537 (0x10001)"), std::string::npos);
        // Compared byte for byte, so the line lengths and the final line feed must match what
        // openssl prints, not just the key.
        EXPECT_EQ(public_key_of(dir / "private.pem", ""), public_pem);
    }
}

TEST(RsaKeyPair, WithPasswordIsPbes2Aes256CbcThatOpensslOpens) {
    TempDir dir;
    // Both plain ASCII and a password whose UTF-8 bytes are what OpenSSL is given.
    for (const std::string password : {"correct horse", "p\u00e4ssw\u00f6rd \u2713"}) {
        const auto [private_pem, public_pem] = generate_rsa_key_pair(password);
        expect_pem(std::string(private_pem.view()), "ENCRYPTED PRIVATE KEY");
        expect_pem(public_pem, "PUBLIC KEY");
        const auto file = dir / "private.pem";
        // The second round writes over the first round's file, so each password is tried against
        // its own key.
        write_private_file(file, private_pem.view());

        const auto opened = run_process(
            {OPENSSL, "pkey", "-in", file.string(), "-passin", "pass:" + password, "-noout"});
        EXPECT_EQ(opened.status, 0) << opened.err;
        EXPECT_EQ(public_key_of(file, password), public_pem);

        // openssl ignores a password given for an unencrypted key, so the success above proves
        // little by itself; refusing a wrong one shows that the password counts.
        const auto wrong =
            run_process({OPENSSL, "pkey", "-in", file.string(), "-passin", "pass:wrong", "-noout"});
        EXPECT_NE(wrong.status, 0);

        // The algorithm names stand unencrypted in front of the encrypted key, so they can be
        // listed without the password.
        const auto structure = run_process({OPENSSL, "asn1parse", "-in", file.string()});
        ASSERT_EQ(structure.status, 0) << structure.err;
        for (const char* part : {":PBES2", ":PBKDF2", ":hmacWithSHA256", ":aes-256-cbc"}) {
            EXPECT_NE(structure.out.find(part), std::string::npos) << part << "\n" << structure.out;
        }
    }
}

TEST(RsaKeyPair, EveryCallMakesANewKey) {
    const auto first = generate_rsa_key_pair("");
    const auto second = generate_rsa_key_pair("");
    // The exponent is fixed, so different public keys mean different moduli.
    EXPECT_NE(first.public_pem, second.public_pem);
    EXPECT_NE(first.private_pem, second.private_pem);
}

// 32 bytes are ten groups of three, giving 40 characters, and two bytes over, giving three
// characters and one "=": 44 in all, 43 of them from the alphabet.
TEST(SymmetricKey, Is44Base64CharactersOf32FreshBytes) {
    const std::string first(generate_symmetric_key().view());
    const std::string second(generate_symmetric_key().view());
    for (const auto& key : {first, second}) {
        EXPECT_EQ(key.size(), 44u);
        EXPECT_TRUE(std::regex_match(key, std::regex("[A-Za-z0-9+/]{43}="))) << key;
        EXPECT_EQ(base64_decode(key).size(), 32u);
    }
    EXPECT_NE(first, second);
}

TEST(PrivateFile, IsCreatedOwnerOnlyAndReplacesAnyEarlierFile) {
    TempDir dir;
    const auto file = dir / "secret.key";
    // Longer than the new content, so a write without truncation would leave a tail behind.
    // Together with the open mode set next, it shows that neither content nor mode is carried over
    // from the old file.
    write_file(file, "an older, longer and world-readable content");
    std::filesystem::permissions(file, std::filesystem::perms::all);

    write_private_file(file, "new key\n");
    EXPECT_EQ(read_file(file), "new key\n");
    EXPECT_EQ(file_mode(file), 0600u);

    const auto fresh = dir / "fresh.key";
    write_private_file(fresh, "");
    EXPECT_EQ(read_file(fresh), "");
    EXPECT_EQ(file_mode(fresh), 0600u);
    // The two entries are secret.key and fresh.key.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file may stay behind";
}

TEST(PrivateFile, FailureNamesTheFileAndLeavesNothingBehind) {
    TempDir dir;
    struct Case {
        std::filesystem::path target;
        std::string message;
    };
    std::filesystem::create_directory(dir / "taken");
    // One target lies in a folder that does not exist, the other is itself a folder. Both messages
    // must name the requested target and not some temporary file.
    const std::vector<Case> cases = {
        {dir / "missing" / "private_key.pem",
         "No such file or directory: '" + (dir / "missing" / "private_key.pem").string() + "'"},
        {dir / "taken", "Is a directory: '" + (dir / "taken").string() + "'"},
    };
    for (const auto& c : cases) {
        try {
            write_private_file(c.target, "key");
            ADD_FAILURE() << "no failure for " << c.target;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Only the "taken" folder is left: the missing folder was not created and no partly written
    // file stayed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken"));
}

}  // namespace
}  // namespace orvane
