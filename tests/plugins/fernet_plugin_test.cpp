#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugin_module.h"
#include "plugins/fernet_plugin/fernet_token.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::LoadedPlugin;
using testing::ProgressLog;
using testing::random_content;
using testing::read_file;
using testing::TempDir;
using testing::text_of;
using testing::write_file;

// The published interoperability vectors of the token format.
const std::string VECTOR_SECRET = "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=";
const std::string VECTOR_TOKEN =
    "gAAAAAAdwJ6wAAECAwQFBgcICQoLDA0ODy021cpGVWKZ_eEwCGM4BLLF_5CV9dOPmrhuVUPgJobwOz7JcbmrR64jVmpU4"
    "IwqDA==";
const std::uint64_t VECTOR_TIME = 499162800;  // 1985-10-26T01:20:00-07:00

bool is_url_safe_base64(const std::string& text) {
    return text.size() % 4 == 0 &&
           text.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=") ==
               std::string::npos;
}

class FernetPluginTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Decrypts "enc" into "out" expecting a refusal; returns its message.
    std::string refused(const PluginBytes& key) {
        fernet.clear_records();
        try {
            fernet->decrypt_file(path("enc"), path("out"), key);
        } catch (const std::exception& e) {
            return e.what();
        }
        ADD_FAILURE() << "token accepted";
        return "<accepted>";
    }

    TempDir dir;
    LoadedPlugin fernet{"fernet_plugin"};
};

TEST_F(FernetPluginTest, GeneratedKeyRoundTripsAFileAsOneTokenOfText) {
    const PluginBytes key = std::get<PluginBytes>(fernet->generate_key());
    ASSERT_EQ(key.size(), 44u);
    EXPECT_TRUE(is_url_safe_base64(text_of(key)));
    EXPECT_NE(key, std::get<PluginBytes>(fernet->generate_key()));

    for (std::size_t size : {0u, 1u, 16u, 100000u}) {
        SCOPED_TRACE(size);
        fernet.clear_records();
        const std::string content = random_content(size);
        write_file(dir / "plain", content);
        ProgressLog encrypting;
        fernet->encrypt_file(path("plain"), path("enc"), key, "ignored", encrypting.callback(), 7,
                             "gzip", "sha256");
        const std::string token = read_file(dir / "enc");
        EXPECT_TRUE(is_url_safe_base64(token));
        // Version, time, IV, the padded ciphertext and the HMAC, as Base64.
        EXPECT_EQ(token.size(), (1 + 8 + 16 + (size / 16 + 1) * 16 + 32 + 2) / 3 * 4);

        ProgressLog decrypting;
        fernet->decrypt_file(path("enc"), path("out"), key, std::nullopt, decrypting.callback());
        EXPECT_EQ(read_file(dir / "out"), content);

        using Calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
        EXPECT_EQ(encrypting.calls, (Calls{{size, size}}));
        EXPECT_EQ(decrypting.calls, (Calls{{token.size(), token.size()}}));
        EXPECT_EQ(fernet.records(),
                  (std::vector<std::string>{
                      "INFO - Fernet: Encrypted '" + path("plain") + "' to '" + path("enc") + "'",
                      "INFO - Fernet: Decrypted '" + path("enc") + "' to '" + path("out") + "'"}));
    }
}

TEST(FernetToken, ProducesThePublishedTokenForItsIvAndTime) {
    const fernet::FernetKey key = fernet::parse_key(VECTOR_SECRET);
    const unsigned char iv[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::string message = "hello";
    EXPECT_EQ(fernet::encrypt(key, reinterpret_cast<const unsigned char*>(message.data()),
                              message.size(), iv, VECTOR_TIME),
              VECTOR_TOKEN);
}

TEST_F(FernetPluginTest, OpensThePublishedToken) {
    write_file(dir / "enc", VECTOR_TOKEN);
    fernet->decrypt_file(path("enc"), path("out"), bytes_of(VECTOR_SECRET));
    EXPECT_EQ(read_file(dir / "out"), "hello");
}

struct InvalidVector {
    std::string desc;
    std::string token;
    bool accepted;  // only an age limit would refuse it, and there is none
};

class FernetInvalidVectors : public FernetPluginTest,
                             public ::testing::WithParamInterface<InvalidVector> {};

TEST_P(FernetInvalidVectors, RefusedWithAnEmptyMessageAndNoOutputUnlessOnlyTooOld) {
    const auto& v = GetParam();
    write_file(dir / "enc", v.token);
    if (v.accepted) {
        fernet->decrypt_file(path("enc"), path("out"), bytes_of(VECTOR_SECRET));
        ASSERT_TRUE(fs::exists(dir / "out"));
        EXPECT_EQ(read_file(dir / "out"), "");  // these two vectors hold an empty message
        return;
    }
    EXPECT_EQ(refused(bytes_of(VECTOR_SECRET)), "");
    EXPECT_EQ(fernet.records(), std::vector<std::string>{"ERROR - Fernet decryption failed for '" +
                                                         path("enc") + "': "});
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(
    FernetPublished, FernetInvalidVectors,
    ::testing::Values(
        InvalidVector{"IncorrectMac",
                      "gAAAAAAdwJ6xAAECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPAl1-szkFVzXTuGb4hR8AK"
                      "twcaX1YdykQUFBQUFBQUFBQQ==",
                      false},
        InvalidVector{"TooShort",
                      "gAAAAAAdwJ6xAAECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPA==", false},
        InvalidVector{"InvalidBase64",
                      "%%%%%%%%%%%%%AECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPAl1-szkFVzXTuGb4hR8AK"
                      "twcaX1YdykRtfsH-p1YsUD2Q==",
                      false},
        InvalidVector{"PayloadNotWholeBlocks",
                      "gAAAAAAdwJ6xAAECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPOm73QeoCk9uGib28Xe5vz"
                      "6oxq5nmxbx_v7mrfyudzUm",
                      false},
        InvalidVector{"PayloadPaddingError",
                      "gAAAAAAdwJ6xAAECAwQFBgcICQoLDA0ODz4LEpdELGQAad7aNEHbf-JkLPIpuiYRLQ3RtXatOY"
                      "REu2FWke6CnJNYIbkuKNqOhw==",
                      false},
        InvalidVector{"FarFutureTime",
                      "gAAAAAAdwStRAAECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPAnja1xKYyhd-Y6mSkTOyT"
                      "GJmw2Xc2a6kBd-iX9b_qXQcw==",
                      true},
        InvalidVector{"ExpiredTtl",
                      "gAAAAAAdwJ6xAAECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPAl1-szkFVzXTuGb4hR8AK"
                      "twcaX1YdykRtfsH-p1YsUD2Q==",
                      true},
        InvalidVector{"IncorrectIv",
                      "gAAAAAAdwJ6xBQECAwQFBgcICQoLDA0OD3HkMATM5lFqGaerZ-fWPAkLhFLHpGtDBRLRTZeUfW"
                      "gHSv49TF2AUEZ1TIvcZjK1zQ==",
                      false},
        InvalidVector{"TrailingCharactersAfterPadding", VECTOR_TOKEN + "trailingdata", false},
        InvalidVector{"InvalidCharacters",
                      "*gAAAAAAdwJ6wAAECAwQFBgcI!CQoLDA0ODy021?cpGVWKZ_eEwC@GM4BLLF_5CV9dOPmrhuVU"
                      "PgJobwOz7JcbmrR64jVmpU4IwqDA==",
                      false},
        InvalidVector{"StandardAlphabetCharacters",
                      "gAAAAAAdwJ6wAAEC/AwQFBgcICQoLDA0ODy+021cpGVWKZ_eEwCGM4BLLF_5CV9dOPmrhuVUPg"
                      "JobwOz7JcbmrR64jVmpU4IwqDA==",
                      false}),
    [](const auto& param_info) { return param_info.param.desc; });

TEST_F(FernetPluginTest, AnotherKeyOrAChangedTokenIsRefusedWithoutOutput) {
    const PluginBytes key = std::get<PluginBytes>(fernet->generate_key());
    write_file(dir / "plain", "payload");
    fernet->encrypt_file(path("plain"), path("enc"), key);
    const std::string token = read_file(dir / "enc");

    EXPECT_EQ(refused(std::get<PluginBytes>(fernet->generate_key())), "");
    EXPECT_EQ(fernet.records(), std::vector<std::string>{"ERROR - Fernet decryption failed for '" +
                                                         path("enc") + "': "});
    EXPECT_FALSE(fs::exists(dir / "out"));

    for (const std::string& damaged :
         {token + "\n", token.substr(0, token.size() - 4),
          std::string(token).replace(60, 1, token[60] == 'A' ? "B" : "A")}) {
        write_file(dir / "enc", damaged);
        EXPECT_EQ(refused(key), "");
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST_F(FernetPluginTest, InvalidKeyFailsBeforeTheInputIsReadAndLogsNothing) {
    const std::string message = "Fernet key must be the URL-safe Base64 text of 32 bytes.";
    const std::string good = text_of(std::get<PluginBytes>(fernet->generate_key()));
    std::string standard_alphabet = good;
    standard_alphabet[0] = '+';
    for (const std::optional<PluginBytes>& key :
         {std::optional<PluginBytes>(), std::optional(bytes_of("")),
          std::optional(bytes_of("c2hvcnQ=")), std::optional(bytes_of(good + "\n")),
          std::optional(bytes_of(good.substr(0, 43))), std::optional(bytes_of(standard_alphabet)),
          std::optional(bytes_of(random_content(32)))}) {
        for (bool encrypting : {true, false}) {
            try {
                // The input does not exist: reading it would fail with another message.
                if (encrypting) {
                    fernet->encrypt_file(path("absent"), path("out"), key);
                } else {
                    fernet->decrypt_file(path("absent"), path("out"), key);
                }
                ADD_FAILURE() << "key accepted";
            } catch (const std::exception& e) {
                EXPECT_EQ(std::string(e.what()), message);
            }
        }
    }
    EXPECT_TRUE(fernet.records().empty());
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace orvane
