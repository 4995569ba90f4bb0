#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin_module.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::LoadedPlugin;
using testing::ProgressLog;
using testing::random_content;
using testing::read_file;
using testing::run_tool;
using testing::TempDir;
using testing::write_file;

// Modulus size in bits of a PEM public key, read with the library directly.
int public_key_bits(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    return key ? EVP_PKEY_get_bits(key.get()) : -1;
}

class RsaPluginTest : public ::testing::Test {
protected:
    // Key generation is slow: one pair of each size for the whole program.
    static void SetUpTestSuite() {
        if (!pair_2048.private_key.empty()) return;
        LoadedPlugin generator("rsa_plugin");
        pair_2048 = std::get<RsaKeyPairText>(generator->generate_key());
        pair_1024 = std::get<RsaKeyPairText>(generator->generate_key(1024));
        other_2048 = std::get<RsaKeyPairText>(generator->generate_key(2048));
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Runs `call` expecting a failure; returns its message.
    template <class Call>
    std::string failure_of(Call&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        ADD_FAILURE() << "no failure";
        return "<none>";
    }

    static inline RsaKeyPairText pair_2048;
    static inline RsaKeyPairText pair_1024;
    static inline RsaKeyPairText other_2048;
    TempDir dir;
    LoadedPlugin rsa{"rsa_plugin"};
};

struct SizeLimitCase {
    int bits;
    std::size_t limit;
};

class RsaSizeLimit : public RsaPluginTest, public ::testing::WithParamInterface<SizeLimitCase> {};

TEST_P(RsaSizeLimit, FillsOneBlockUpToTheLimitAndRefusesOneByteMore) {
    const auto& c = GetParam();
    const RsaKeyPairText& pair = c.bits == 1024 ? pair_1024 : pair_2048;
    const std::string content = random_content(c.limit);
    write_file(dir / "plain", content);
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair.public_key));
    EXPECT_EQ(fs::file_size(dir / "enc"), static_cast<std::uintmax_t>(c.bits / 8));
    rsa->decrypt_file(path("enc"), path("out"), bytes_of(pair.private_key));
    EXPECT_EQ(read_file(dir / "out"), content);

    write_file(dir / "plain", content + "x");
    rsa.clear_records();
    const std::string message = "File too large for direct RSA encryption. Max " +
                                std::to_string(c.limit) +
                                " bytes. Consider a hybrid encryption approach for large files.";
    EXPECT_EQ(failure_of([&] {
                  rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair.public_key));
              }),
              message);
    EXPECT_EQ(rsa.records(), std::vector<std::string>{"ERROR - RSA encryption failed for '" +
                                                      path("plain") + "': " + message});
    ASSERT_TRUE(fs::exists(dir / "enc"));
    EXPECT_EQ(fs::file_size(dir / "enc"), 0u);
}

INSTANTIATE_TEST_SUITE_P(RsaKeySizes, RsaSizeLimit,
                         ::testing::Values(SizeLimitCase{1024, 62}, SizeLimitCase{2048, 190}),
                         [](const auto& param_info) {
                             return "Bits" + std::to_string(param_info.param.bits);
                         });

TEST_F(RsaPluginTest, RoundTripLogsAndReportsProgressOnce) {
    write_file(dir / "plain", "short secret");
    ProgressLog encrypting;
    ProgressLog decrypting;
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair_2048.public_key), "ignored",
                      encrypting.callback(), 5, "gzip", "sha256");
    rsa->decrypt_file(path("enc"), path("out"), bytes_of(pair_2048.private_key), std::nullopt,
                      decrypting.callback());
    EXPECT_EQ(read_file(dir / "out"), "short secret");
    using Calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(encrypting.calls, (Calls{{12, 12}}));
    EXPECT_EQ(decrypting.calls, (Calls{{256, 256}}));
    EXPECT_EQ(rsa.records(),
              (std::vector<std::string>{
                  "INFO - RSA: Encrypted '" + path("plain") + "' to '" + path("enc") + "'",
                  "INFO - RSA: Decrypted '" + path("enc") + "' to '" + path("out") + "'"}));
}

TEST_F(RsaPluginTest, EmptyInputIsOneFullBlockAndDecryptsToAnEmptyFile) {
    write_file(dir / "plain", "");
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair_2048.public_key));
    EXPECT_EQ(fs::file_size(dir / "enc"), 256u);
    write_file(dir / "out", "old content");
    rsa->decrypt_file(path("enc"), path("out"), bytes_of(pair_2048.private_key));
    EXPECT_EQ(read_file(dir / "out"), "");
}

TEST_F(RsaPluginTest, CiphertextIsOaepSha256ThatOpensslReadsAndWrites) {
    write_file(dir / "private.pem", pair_2048.private_key);
    write_file(dir / "public.pem", pair_2048.public_key);
    const std::vector<std::string> oaep = {"-pkeyopt", "rsa_padding_mode:oaep",
                                           "-pkeyopt", "rsa_oaep_md:sha256",
                                           "-pkeyopt", "rsa_mgf1_md:sha256"};

    write_file(dir / "plain", "ours to theirs");
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair_2048.public_key));
    std::vector<std::string> decrypt = {"openssl",           "pkeyutl", "-decrypt", "-inkey",
                                        path("private.pem"), "-in",     path("enc")};
    decrypt.insert(decrypt.end(), oaep.begin(), oaep.end());
    const auto opened = run_tool(decrypt);
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, "ours to theirs");

    write_file(dir / "theirs", "theirs to ours");
    std::vector<std::string> encrypt = {"openssl", "pkeyutl",          "-encrypt", "-pubin",
                                        "-inkey",  path("public.pem"), "-in",      path("theirs"),
                                        "-out",    path("theirs.enc")};
    encrypt.insert(encrypt.end(), oaep.begin(), oaep.end());
    const auto sealed = run_tool(encrypt);
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    rsa->decrypt_file(path("theirs.enc"), path("out"), bytes_of(pair_2048.private_key));
    EXPECT_EQ(read_file(dir / "out"), "theirs to ours");
}

TEST_F(RsaPluginTest, GeneratedPairIsPkcs8AndSubjectPublicKeyInfoOfOneKey) {
    EXPECT_EQ(pair_2048.private_key.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
    EXPECT_EQ(pair_2048.public_key.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
    write_file(dir / "private.pem", pair_2048.private_key);
    const auto text = run_tool({"openssl", "pkey", "-in", path("private.pem"), "-noout", "-text"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Private-Key: (2048 bit"), std::string::npos);
    EXPECT_NE(text.out.find("publicExponent: 65537"), std::string::npos);
    const auto public_half = run_tool({"openssl", "pkey", "-in", path("private.pem"), "-pubout"});
    ASSERT_EQ(public_half.status, 0) << public_half.err;
    EXPECT_EQ(public_half.out, pair_2048.public_key);
}

TEST_F(RsaPluginTest, GenerateKeyFallsBackTo2048ForUnsupportedLengths) {
    struct Case {
        std::optional<long long> length;
        int bits;
        bool warns;
    };
    // 4096 is the one slow case; the default 2048 is covered by the suite's own keys.
    for (const Case& c : {Case{1000, 2048, true}, Case{0, 2048, true}, Case{4096, 4096, false}}) {
        SCOPED_TRACE(*c.length);
        rsa.clear_records();
        const auto pair = std::get<RsaKeyPairText>(rsa->generate_key(c.length));
        EXPECT_EQ(public_key_bits(pair.public_key), c.bits);
        std::vector<std::string> expected;
        if (c.warns) {
            expected.push_back("WARNING - RSA key generation: Unsupported key length " +
                               std::to_string(*c.length) + ". Defaulting to 2048.");
        }
        EXPECT_EQ(rsa.records(), expected);
    }
    EXPECT_EQ(public_key_bits(pair_2048.public_key), 2048);
    EXPECT_EQ(public_key_bits(pair_1024.public_key), 1024);
}

TEST_F(RsaPluginTest, WrongPrivateKeyOrDamagedDataFailsWithEmptyOutput) {
    write_file(dir / "plain", "secret");
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair_2048.public_key));
    const std::string encrypted = read_file(dir / "enc");
    std::string damaged = encrypted;
    damaged[100] ^= 0x01;
    const std::string message =
        "RSA-OAEP decryption failed: the key is wrong or the data is damaged.";

    for (const auto& [data, key] :
         {std::pair{encrypted, other_2048.private_key}, std::pair{damaged, pair_2048.private_key},
          std::pair{encrypted.substr(1), pair_2048.private_key}}) {
        write_file(dir / "enc", data);
        write_file(dir / "out", "old content");
        rsa.clear_records();
        EXPECT_EQ(failure_of([&] { rsa->decrypt_file(path("enc"), path("out"), bytes_of(key)); }),
                  message);
        EXPECT_EQ(rsa.records(), std::vector<std::string>{"ERROR - RSA decryption failed for '" +
                                                          path("enc") + "': " + message});
        EXPECT_EQ(read_file(dir / "out"), "");
    }
}

TEST_F(RsaPluginTest, PasswordProtectedPrivateKeyFailsBeforeAnyFileIsCreated) {
    write_file(dir / "plain", "secret");
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pair_2048.public_key));
    write_file(dir / "private.pem", pair_2048.private_key);
    const auto pkcs8 = run_tool(
        {"openssl", "pkey", "-in", path("private.pem"), "-aes256", "-passout", "pass:secret"});
    ASSERT_EQ(pkcs8.status, 0) << pkcs8.err;
    const auto traditional = run_tool({"openssl", "rsa", "-in", path("private.pem"), "-aes256",
                                       "-traditional", "-passout", "pass:secret"});
    ASSERT_EQ(traditional.status, 0) << traditional.err;
    ASSERT_NE(traditional.out.find("ENCRYPTED"), std::string::npos);
    rsa.clear_records();

    for (const std::string& protected_key : {pkcs8.out, traditional.out}) {
        for (const std::optional<std::string>& password :
             {std::optional<std::string>(), std::optional<std::string>("secret")}) {
            EXPECT_EQ(failure_of([&] {
                          rsa->decrypt_file(path("enc"), path("out"), bytes_of(protected_key),
                                            password);
                      }),
                      "The RSA private key is protected by a password; an unencrypted PEM "
                      "private key is needed.");
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_TRUE(rsa.records().empty());
}

TEST_F(RsaPluginTest, AcceptsTraditionalAndPkcs1KeyForms) {
    write_file(dir / "private.pem", pair_2048.private_key);
    write_file(dir / "public.pem", pair_2048.public_key);
    const auto traditional =
        run_tool({"openssl", "rsa", "-in", path("private.pem"), "-traditional"});
    ASSERT_EQ(traditional.status, 0) << traditional.err;
    ASSERT_EQ(traditional.out.rfind("-----BEGIN RSA PRIVATE KEY-----", 0), 0u);
    const auto pkcs1 =
        run_tool({"openssl", "rsa", "-pubin", "-in", path("public.pem"), "-RSAPublicKey_out"});
    ASSERT_EQ(pkcs1.status, 0) << pkcs1.err;
    ASSERT_EQ(pkcs1.out.rfind("-----BEGIN RSA PUBLIC KEY-----", 0), 0u);

    write_file(dir / "plain", "either form");
    rsa->encrypt_file(path("plain"), path("enc"), bytes_of(pkcs1.out));
    rsa->decrypt_file(path("enc"), path("out"), bytes_of(traditional.out));
    EXPECT_EQ(read_file(dir / "out"), "either form");
}

TEST_F(RsaPluginTest, KeyThatIsNotPemFailsBeforeAnyFileIsOpenedAndLogsNothing) {
    write_file(dir / "plain", "data");
    write_file(dir / "enc", std::string(256, 'x'));
    const std::string not_public = "The key is not an RSA public key in PEM format.";
    const std::string not_private = "The key is not an unencrypted RSA private key in PEM format.";
    for (const std::string& key :
         {std::string("not a key"), std::string(), pair_2048.public_key.substr(0, 100)}) {
        EXPECT_EQ(failure_of([&] { rsa->encrypt_file(path("plain"), path("out"), bytes_of(key)); }),
                  not_public);
        EXPECT_EQ(failure_of([&] { rsa->decrypt_file(path("enc"), path("out"), bytes_of(key)); }),
                  not_private);
    }
    // A public key cannot decrypt.
    EXPECT_EQ(failure_of([&] {
                  rsa->decrypt_file(path("enc"), path("out"), bytes_of(pair_2048.public_key));
              }),
              not_private);
    EXPECT_THROW(rsa->encrypt_file(path("plain"), path("out"), std::nullopt), std::exception);
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_TRUE(rsa.records().empty());
}

}  // namespace
}  // namespace orvane
