#include "engine/key_reader.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/crypto.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;
using Kind = KeyMaterial::Kind;

constexpr char kLoadPrefix[] = "Failed to load key from file: ";
// Bytes 0..31 as the generator writes them: 44 Base64 characters, no line break.
constexpr char kKey32[] = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

SecretBytes bytes_0_to_31() {
    SecretBytes bytes(32);
    for (unsigned char i = 0; i < 32; ++i) bytes[i] = i;
    return bytes;
}

std::string kind_name(Kind kind) {
    switch (kind) {
        case Kind::Symmetric:
            return "Symmetric";
        case Kind::RsaPublic:
            return "RsaPublic";
        case Kind::RsaPrivate:
            return "RsaPrivate";
        case Kind::Other:
            return "Other";
    }
    return "?";
}

// Replaces line `index` (0 = the BEGIN line) of a PEM text with `replacement`.
std::string replace_line(const std::string& pem, std::size_t index,
                         const std::string& replacement) {
    std::vector<std::string> lines = testing::lines_of(pem);
    lines.at(index) = replacement;
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

std::string first_lines(const std::string& pem, std::size_t count) {
    const std::vector<std::string> lines = testing::lines_of(pem);
    std::string out;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

// Key files made once per run by the openssl command-line tool, so the reader is checked against
// another implementation's output.
class KeyFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        keys_ = std::make_unique<TempDir>();
        openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out",
                 generated("rsa_pkcs8.pem")});
        openssl({"pkcs8", "-topk8", "-v2", "aes-256-cbc", "-passout", "pass:x", "-in",
                 generated("rsa_pkcs8.pem"), "-out", generated("rsa_pkcs8_encrypted.pem")});
        openssl({"rsa", "-in", generated("rsa_pkcs8.pem"), "-traditional", "-out",
                 generated("rsa_traditional.pem")});
        openssl({"rsa", "-in", generated("rsa_pkcs8.pem"), "-aes256", "-passout", "pass:x",
                 "-traditional", "-out", generated("rsa_traditional_encrypted.pem")});
        openssl({"pkcs8", "-topk8", "-scrypt", "-passout", "pass:x", "-in",
                 generated("rsa_pkcs8.pem"), "-out", generated("rsa_pkcs8_scrypt.pem")});
        openssl({"rsa", "-in", generated("rsa_pkcs8.pem"), "-pubout", "-out",
                 generated("rsa_spki.pem")});
        openssl({"rsa", "-in", generated("rsa_pkcs8.pem"), "-RSAPublicKey_out", "-out",
                 generated("rsa_pkcs1_public.pem")});
        openssl({"ecparam", "-genkey", "-name", "prime256v1", "-noout", "-out",
                 generated("ec_traditional.pem")});
        openssl({"pkcs8", "-topk8", "-nocrypt", "-in", generated("ec_traditional.pem"), "-out",
                 generated("ec_pkcs8.pem")});
        openssl({"ec", "-in", generated("ec_traditional.pem"), "-pubout", "-out",
                 generated("ec_spki.pem")});
        openssl({"genpkey", "-algorithm", "ed25519", "-out", generated("ed25519.pem")});
        openssl({"pkey", "-in", generated("ed25519.pem"), "-pubout", "-out",
                 generated("ed25519_spki.pem")});
    }
    static void TearDownTestSuite() { keys_.reset(); }

    static std::string generated(const std::string& name) { return (*keys_ / name).string(); }
    static std::string generated_text(const std::string& name) {
        return read_file(generated(name));
    }

    // The public key of a generated SPKI file, read by OpenSSL directly.
    static PKeyPtr reference_public(const std::string& name) {
        const std::string pem = generated_text(name);
        BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
        EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        if (!key) throw std::runtime_error("cannot read " + name);
        return PKeyPtr(key, &EVP_PKEY_free);
    }

    TempDir dir_;

private:
    static void openssl(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/bin/openssl");
        const auto result = testing::run_process(args);
        if (result.status != 0) throw std::runtime_error("openssl failed: " + result.err);
    }

    static std::unique_ptr<TempDir> keys_;
};

std::unique_ptr<TempDir> KeyFileTest::keys_;

TEST_F(KeyFileTest, ReadsEachPemFormAsItsKind) {
    struct Case {
        std::string file;  // generated file, copied under `name`
        std::string name;
        Kind kind;
        std::string reference;  // SPKI file holding the same public key
    };
    const std::vector<Case> cases = {
        {"rsa_pkcs8.pem", "pkcs8.pem", Kind::RsaPrivate, "rsa_spki.pem"},
        {"rsa_traditional.pem", "traditional.pem", Kind::RsaPrivate, "rsa_spki.pem"},
        {"rsa_pkcs8.pem", "KEY.PEM", Kind::RsaPrivate, "rsa_spki.pem"},
        {"rsa_spki.pem", "Public.Pem", Kind::RsaPublic, "rsa_spki.pem"},
        {"rsa_pkcs1_public.pem", "pkcs1.pem", Kind::RsaPublic, "rsa_spki.pem"},
        {"ec_traditional.pem", "ec.pem", Kind::Other, "ec_spki.pem"},
        {"ec_pkcs8.pem", "ec8.pem", Kind::Other, "ec_spki.pem"},
        {"ec_spki.pem", "ec_public.pem", Kind::Other, "ec_spki.pem"},
        {"ed25519.pem", "ed.pem", Kind::Other, "ed25519_spki.pem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        write_file(path, generated_text(c.file));
        const KeyMaterial loaded = load_key_from_file(path.string());
        EXPECT_EQ(kind_name(loaded.kind), kind_name(c.kind));
        ASSERT_TRUE(loaded.key);
        EXPECT_EQ(EVP_PKEY_eq(loaded.key.get(), reference_public(c.reference).get()), 1);
    }
}

TEST_F(KeyFileTest, TakesTheFirstBlockOfTheKindItWants) {
    const std::string certificate_like =
        "-----BEGIN CERTIFICATE-----\nTm90IGEga2V5\n-----END CERTIFICATE-----\n";
    struct Case {
        std::string name;
        std::string text;
        Kind kind;
        std::string reference;
    };
    const std::vector<Case> cases = {
        // A private block wins over a public block before it; the first private block counts.
        {"bag.pem",
         "Keys of the lab\n" + generated_text("rsa_spki.pem") +
             generated_text("ec_traditional.pem") + generated_text("rsa_pkcs8.pem"),
         Kind::Other, "ec_spki.pem"},
        // Blocks that hold no key are passed over.
        {"chain.pem",
         certificate_like + generated_text("rsa_pkcs1_public.pem") + generated_text("ec_spki.pem"),
         Kind::RsaPublic, "rsa_spki.pem"},
        // Windows line endings.
        {"crlf.pem",
         replace_line(generated_text("rsa_pkcs8.pem"), 0, "-----BEGIN PRIVATE KEY-----\r"),
         Kind::RsaPrivate, "rsa_spki.pem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir_ / c.name, c.text);
        const KeyMaterial loaded = load_key_from_file((dir_ / c.name).string());
        EXPECT_EQ(kind_name(loaded.kind), kind_name(c.kind));
        ASSERT_TRUE(loaded.key);
        EXPECT_EQ(EVP_PKEY_eq(loaded.key.get(), reference_public(c.reference).get()), 1);
    }
}

TEST_F(KeyFileTest, DecodesBase64KeyFiles) {
    const std::string key32 = kKey32;
    struct Case {
        std::string name;
        std::string text;
        SecretBytes bytes;
    };
    const std::vector<Case> cases = {
        {"generated.key", key32, bytes_0_to_31()},
        {"line_feed.key", key32 + "\n", bytes_0_to_31()},
        {"Secret.Key", key32 + "\r\n", bytes_0_to_31()},
        {"wrapped.KEY", " " + key32.substr(0, 20) + "\n\t" + key32.substr(20) + " \n",
         bytes_0_to_31()},
        {"short.key", "AAEC", SecretBytes{0, 1, 2}},
        {"empty.key", "", SecretBytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir_ / c.name, c.text);
        const KeyMaterial loaded = load_key_from_file((dir_ / c.name).string());
        EXPECT_EQ(kind_name(loaded.kind), "Symmetric");
        EXPECT_EQ(loaded.symmetric, c.bytes);
        EXPECT_FALSE(loaded.key);
    }
}

// Format 2 takes a ".key" file only as clean Base64 of an AES key: the same files read for any
// format (as decryption reads them, meeting pairs of both) give the same verdict when the lenient
// reading can decode them at all.
TEST_F(KeyFileTest, Format2TakesOnlyCleanBase64OfAnAesKeySize) {
    const std::string key32 = kKey32;
    const std::string rule = "Key file error: a format 2 key must be 16, 24 or 32 bytes; ";
    const std::string not_base64 = rule + "this one is not valid Base64.";
    struct Case {
        std::string name;
        std::string text;
        std::string refusal;  // empty: taken
        bool lenient_loads = true;
    };
    const std::vector<Case> cases = {
        {"generated.key", key32, ""},
        {"line_feed.key", key32 + "\n", ""},
        {"crlf.key", key32 + "\r\n", ""},
        {"blanks.key", " \t" + key32 + " \t\n ", ""},
        {"k16.key", "AAECAwQFBgcICQoLDA0ODw==", ""},
        {"k24.key", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYX", ""},
        {"k15.key", "AAECAwQFBgcICQoLDA0O", rule + "this one has 15."},
        {"k33.key", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g", rule + "this one has 33."},
        {"empty.key", "", rule + "this one has 0."},
        {"two_line_ends.key", key32 + "\n\n", not_base64},
        {"wrapped.key", key32.substr(0, 20) + "\n" + key32.substr(20), not_base64},
        // Leniently this is the 16 bytes before the first padding.
        {"padding_inside.key", "AAECAwQFBgcICQoLDA0ODw==AAECAwQFBgcICQoLDA0ODw==", not_base64},
        {"stray_bits.key", key32.substr(0, 42) + "9=", not_base64},
        {"nul.key", key32 + std::string(1, '\0'), not_base64},
        {"unpadded.key", key32.substr(0, 43), not_base64, false},
        {"words.key", "not a key!", not_base64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir_ / c.name, c.text);
        const auto verdict = [](const KeyMaterial& loaded) {
            try {
                check_format2_key(loaded);
                return std::string();
            } catch (const Format2KeyError& e) {
                return std::string(e.what());
            }
        };
        EXPECT_EQ(verdict(load_key_from_file((dir_ / c.name).string(), KeyFileFormats::Format2)),
                  c.refusal);
        if (c.lenient_loads) {
            EXPECT_EQ(verdict(load_key_from_file((dir_ / c.name).string())), c.refusal);
        } else {
            EXPECT_THROW(load_key_from_file((dir_ / c.name).string()), KeyFileLoadError);
        }
    }
    // RSA keys are not measured here.
    EXPECT_NO_THROW(check_format2_key(load_key_from_file(generated("rsa_pkcs8.pem"))));
}

TEST_F(KeyFileTest, FailuresCarryTheReasonAndAreLogged) {
    const std::string rsa_pkcs8 = generated_text("rsa_pkcs8.pem");
    struct Case {
        std::string name;                           // relative to the test folder
        std::function<void(const fs::path&)> make;  // nothing: the file does not exist
        std::string reason;                         // "{path}" stands for the full path
        bool prefix_only = false;                   // the rest is the parser's description
    };
    const auto text = [](std::string content) {
        return [content](const fs::path& path) { write_file(path, content); };
    };
    const std::vector<Case> cases = {
        {"nested/Protected.PEM", text(generated_text("rsa_pkcs8_encrypted.pem")),
         "Encrypted PEM key file 'Protected.PEM' requires a password."},
        {"legacy.pem", text(generated_text("rsa_traditional_encrypted.pem")),
         "Encrypted PEM key file 'legacy.pem' requires a password."},
        // The first private block decides, even when a plain one follows.
        {"mixed.pem", text(generated_text("rsa_traditional_encrypted.pem") + rsa_pkcs8),
         "Encrypted PEM key file 'mixed.pem' requires a password."},
        {"mykey.txt", text(kKey32), "Unsupported key file extension. Use .pem or .key"},
        {"mykey.pem.bak", text(rsa_pkcs8), "Unsupported key file extension. Use .pem or .key"},
        {"mykey.txt", nullptr, "No such file or directory: '{path}'"},
        {"missing.pem", nullptr, "No such file or directory: '{path}'"},
        {"folder.key", [](const fs::path& path) { fs::create_directories(path); },
         "Is a directory: '{path}'"},
        // Only regular files of a key's size are read: no hanging on a FIFO, no filling the
        // memory from a device.
        {"zeros.key", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "Not a regular file: '{path}'"},
        {"fifo.pem", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Not a regular file: '{path}'"},
        {"huge.key", text(std::string((1u << 20) + 1, 'A')),
         "The key file is larger than 1 MiB: '{path}'"},
        {"bad_padding.key", text(std::string(kKey32).substr(0, 43)), "Incorrect padding"},
        {"garbage.pem", text("this is not a key\n"),
         "Invalid PEM file format: no private or public key block found"},
        {"empty.pem", text(""), "Invalid PEM file format: no private or public key block found"},
        {"broken_public.pem",
         text(replace_line(generated_text("rsa_spki.pem"), 1, std::string(64, 'A'))),
         "Invalid PEM file format: ", true},
        {"corrupted.pem", text(replace_line(rsa_pkcs8, 1, std::string(64, 'A'))),
         "Invalid PEM file format or corrupted: ", true},
        {"truncated.pem", text(first_lines(generated_text("rsa_traditional.pem"), 5)),
         "Invalid PEM file format or corrupted: ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        fs::remove_all(path);
        fs::create_directories(path.parent_path());
        if (c.make) c.make(path);
        std::string reason = c.reason;
        if (const auto at = reason.find("{path}"); at != std::string::npos) {
            reason.replace(at, 6, path.string());
        }

        LogCapture log;
        std::string message;
        try {
            load_key_from_file(path.string());
            ADD_FAILURE() << "loaded";
            continue;
        } catch (const KeyFileLoadError& e) {
            message = e.what();
        }
        const std::string expected = kLoadPrefix + reason;
        if (c.prefix_only) {
            EXPECT_TRUE(message.starts_with(expected)) << message;
            EXPECT_GT(message.size(), expected.size()) << "no description after the prefix";
        } else {
            EXPECT_EQ(message, expected);
        }
        const std::string logged_reason = message.substr(std::string(kLoadPrefix).size());
        EXPECT_EQ(log.records(), std::vector<std::string>{"ERROR - Error loading key from file " +
                                                          path.string() + ": " + logged_reason});
    }
}

// Each protected form opens with its password to the very key it protects; a wrong password is
// told apart from a missing one and from damage to the block, and says which file it was for.
TEST_F(KeyFileTest, AProtectedKeyOpensWithItsPasswordOnly) {
    const KeyMaterial plain = load_key_from_file(generated("rsa_pkcs8.pem"));
    for (const std::string name :
         {"rsa_pkcs8_encrypted.pem", "rsa_traditional_encrypted.pem", "rsa_pkcs8_scrypt.pem"}) {
        SCOPED_TRACE(name);
        const std::string path = generated(name);
        EXPECT_TRUE(key_file_is_protected(path));

        const KeyMaterial opened = load_key_from_file(path, KeyFileFormats::Any, "x");
        ASSERT_EQ(kind_name(opened.kind), "RsaPrivate");
        EXPECT_EQ(EVP_PKEY_eq(opened.key.get(), plain.key.get()), 1);

        for (const std::string& wrong :
             std::vector<std::string>{"y", "xx", std::string(2000, 'x')}) {
            LogCapture log;
            try {
                load_key_from_file(path, KeyFileFormats::Any, wrong);
                ADD_FAILURE() << "opened with " << wrong.substr(0, 8);
            } catch (const WrongKeyPasswordError& e) {
                const std::string text = "Key file error: the password for " + name + " is wrong.";
                EXPECT_EQ(std::string(e.what()), text);
                EXPECT_EQ(e.detail(), text);
                EXPECT_EQ(log.records(),
                          std::vector<std::string>{"ERROR - Error loading key from file " + path +
                                                   ": " + text});
            }
        }
    }

    // The structure of an encrypted PKCS#8 block is read before its password is tried: damage
    // there is damage, whatever the password.
    write_file(dir_ / "damaged.pem",
               replace_line(generated_text("rsa_pkcs8_encrypted.pem"), 1, std::string(64, 'A')));
    try {
        load_key_from_file((dir_ / "damaged.pem").string(), KeyFileFormats::Any, "x");
        ADD_FAILURE() << "loaded";
    } catch (const KeyFileLoadError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(std::string(kLoadPrefix) +
                                                      "Invalid PEM file format or corrupted: "))
            << e.what();
    }

    // A password given for a key that has none is not needed, and no harm.
    EXPECT_EQ(
        kind_name(load_key_from_file(generated("rsa_pkcs8.pem"), KeyFileFormats::Any, "x").kind),
        "RsaPrivate");
    write_file(dir_ / "k.key", kKey32);
    EXPECT_EQ(load_key_from_file((dir_ / "k.key").string(), KeyFileFormats::Any, "x").symmetric,
              bytes_0_to_31());

    // Only a private key block with encryption makes a file protected; a file that cannot be read
    // is left to the job's reading to explain.
    write_file(dir_ / "protected.key", generated_text("rsa_pkcs8_encrypted.pem"));
    for (const std::string& path :
         {generated("rsa_pkcs8.pem"), generated("rsa_traditional.pem"), generated("rsa_spki.pem"),
          (dir_ / "k.key").string(), (dir_ / "protected.key").string(),
          (dir_ / "missing.pem").string(), dir_.path().string()}) {
        EXPECT_FALSE(key_file_is_protected(path)) << path;
    }
}

TEST_F(KeyFileTest, LogsThePathExactlyAsGiven) {
    fs::create_directories(dir_ / "sub");
    write_file(dir_ / "mykey.txt", "x");
    const std::string given = dir_.path().string() + "/sub/..//mykey.txt";
    LogCapture log;
    EXPECT_THROW(load_key_from_file(given), KeyFileLoadError);
    EXPECT_EQ(log.records(),
              std::vector<std::string>{"ERROR - Error loading key from file " + given +
                                       ": Unsupported key file extension. Use .pem or .key"});
}

TEST_F(KeyFileTest, EncryptionUsesThePublicHalfOfAnRsaPrivateKey) {
    const KeyMaterial loaded = load_key_from_file(generated("rsa_pkcs8.pem"));
    const KeyMaterial accepted = accept_for_encryption(loaded);
    ASSERT_EQ(kind_name(accepted.kind), "RsaPublic");
    EXPECT_EQ(EVP_PKEY_eq(accepted.key.get(), reference_public("rsa_spki.pem").get()), 1);

    const SecretBytes file_key = random_secret(32);
    const Bytes wrapped =
        rsa_oaep_sha256_encrypt(accepted.key.get(), file_key.data(), file_key.size());
    EXPECT_EQ(rsa_oaep_sha256_decrypt(loaded.key.get(), wrapped.data(), wrapped.size()), file_key);
    // The private part is gone from what encryption keeps.
    EXPECT_THROW(rsa_oaep_sha256_decrypt(accepted.key.get(), wrapped.data(), wrapped.size()),
                 CryptoError);
}

TEST_F(KeyFileTest, ConsumersAcceptOnlyTheKeysTheyCanUse) {
    write_file(dir_ / "k.key", kKey32);
    write_file(dir_ / "empty.key", "");
    const std::string refused_encryption = "Unsupported key file type for encryption.";
    const std::string refused_decryption =
        "Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.";
    struct Case {
        std::string path;
        std::optional<Kind> encryption_kind;  // nothing: refused
        bool decryption_ok;
    };
    const std::vector<Case> cases = {
        {generated("rsa_pkcs8.pem"), Kind::RsaPublic, true},
        {generated("rsa_traditional.pem"), Kind::RsaPublic, true},
        {generated("rsa_spki.pem"), std::nullopt, false},
        {generated("rsa_pkcs1_public.pem"), std::nullopt, false},
        {generated("ec_traditional.pem"), std::nullopt, false},
        {generated("ec_pkcs8.pem"), std::nullopt, false},
        {generated("ed25519_spki.pem"), std::nullopt, false},
        {(dir_ / "k.key").string(), Kind::Symmetric, true},
        // Symmetric bytes are not measured when loaded.
        {(dir_ / "empty.key").string(), Kind::Symmetric, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const KeyMaterial loaded = load_key_from_file(c.path);
        try {
            const KeyMaterial accepted = accept_for_encryption(loaded);
            ASSERT_TRUE(c.encryption_kind.has_value()) << "accepted for encryption";
            EXPECT_EQ(kind_name(accepted.kind), kind_name(*c.encryption_kind));
            EXPECT_EQ(accepted.symmetric, loaded.symmetric);
        } catch (const KeyRefusedError& e) {
            EXPECT_FALSE(c.encryption_kind.has_value()) << "refused for encryption";
            EXPECT_EQ(std::string(e.what()), refused_encryption);
        }
        try {
            check_for_decryption(loaded);
            EXPECT_TRUE(c.decryption_ok) << "accepted for decryption";
        } catch (const KeyRefusedError& e) {
            EXPECT_FALSE(c.decryption_ok) << "refused for decryption";
            EXPECT_EQ(std::string(e.what()), refused_decryption);
        }
    }
}

}  // namespace
}  // namespace orvane
