/*
 * Drives the AES-CBC plugin through files in the fixture's directory: encrypt() turns content into
 * "enc", decrypt_file() turns that into "out", and the tests compare bytes, error texts, log
 * records and progress calls. The layout they pin is an optional 16-byte salt, a 16-byte IV, the
 * ciphertext and, for an integrity name other than "None", a trailer of one length byte plus the
 * hash. The openssl and gzip command-line tools act as second implementations, so both must be
 * installed. Log records pile up across calls, so tests that expect only a failure's records clear
 * them after encrypting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/crypto.h"
#include "plugin_module.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::CipherFileTest;
using testing::compressible_content;
using testing::hex_of;
using testing::INTEGRITY_FAILED;
using testing::LoadedPlugin;
using testing::ProgressLog;
using testing::random_content;
using testing::read_file;
using testing::run_tool;
using testing::write_file;

// Ciphertext size for a given input size. Padding adds 1 to 16 bytes, so an exact multiple grows
// by a whole block: 0 and 15 give 16, but 16 gives 32.
std::size_t padded(std::size_t size) { return (size / 16 + 1) * 16; }

// Lower-level reference for the trailer test: hashes the whole string in one update, so the result
// does not depend on how the plugin splits its own input.
std::string sha256_of(const std::string& data) {
    Sha256 hash;
    hash.update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return hash.hex_digest();
}

class AesPluginTest : public CipherFileTest {
protected:
    AesPluginTest() : CipherFileTest("aes_plugin") {}

    // Second name for the base fixture's plugin object. The base is constructed before this
    // member, so the reference binds to a live object, and records made by encrypt() are visible
    // through it.
    LoadedPlugin& aes = plugin;
};

struct RoundTripCase {
    bool with_password;
    std::string compression;
    std::string integrity;
};

class AesRoundTrip : public AesPluginTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(AesRoundTrip, DecryptsToTheInputAndLogsBothSteps) {
    const auto& c = GetParam();
    // Three and a bit chunks, so chunked compression and streaming both show.
    const std::string content = compressible_content(100000) + random_content(100000);
    const std::optional<std::string> password =
        c.with_password ? std::optional<std::string>("correct horse") : std::nullopt;
    const std::string encrypted = encrypt(content, password, c.compression, c.integrity);

    // With a password the file starts with salt and IV, 16 bytes each; with a direct key there is
    // no salt and only the IV comes first.
    const std::size_t header = c.with_password ? 32 : 16;
    const std::size_t hash_size = c.integrity == "sha256" ? 32 : c.integrity == "sha512" ? 64 : 0;
    // The length byte is written for every integrity name except "None". For "md5" the hash size
    // is 0, so the trailer is a single byte holding 0.
    const std::size_t trailer = c.integrity == "None" ? 0 : 1 + hash_size;
    if (c.compression == "None") {
        EXPECT_EQ(encrypted.size(), header + padded(content.size()) + trailer);
    } else {
        // The compressed size is not predictable here, so only the block alignment is checked,
        // after taking off the parts that are not ciphertext.
        EXPECT_EQ((encrypted.size() - header - trailer) % 16, 0u);
        // The random half hardly shrinks, so the compressible half must save more than the header,
        // padding, trailer and per-chunk compression overhead add.
        EXPECT_LT(encrypted.size(), content.size());
    }
    if (trailer > 0) {
        // The length byte is the first byte of the trailer, found by counting back from the end of
        // the file, since the ciphertext length is not stored.
        EXPECT_EQ(static_cast<unsigned char>(encrypted[encrypted.size() - trailer]), hash_size);
    }

    // Compression and integrity names are not read from the file; the caller must pass the same
    // ones again. The 1000 is the PBKDF2 iteration count and has to match the one used to encrypt.
    aes->decrypt_file(path("enc"), path("out"), key, password, nullptr, 1000, c.compression,
                      c.integrity);
    EXPECT_EQ(read_file(dir / "out"), content);

    // Records are not cleared between the two steps, so the encryption line comes first in the
    // list.
    std::vector<std::string> expected = {"INFO - AES-256-CBC: Encrypted '" + path("plain") +
                                         "' to '" + path("enc") + "' with compression '" +
                                         c.compression + "' and integrity '" + c.integrity + "'"};
    // The pass line is expected for "md5" too, although no hash bytes are stored for it: the zero
    // length in the trailer matches what that name asks for.
    if (c.integrity != "None") {
        expected.push_back("INFO - Integrity check passed for '" + path("enc") + "'.");
    }
    expected.push_back("INFO - AES-256-CBC: Decrypted '" + path("enc") + "' to '" + path("out") +
                       "' with decompression '" + c.compression + "' and integrity '" +
                       c.integrity + "'");
    EXPECT_EQ(aes.records(), expected);
}

// Crosses every choice: 2 key modes, 3 compressions and 4 integrity names make 24 cases. "md5"
// stands for a name that yields no hash.
std::vector<RoundTripCase> round_trip_cases() {
    std::vector<RoundTripCase> cases;
    for (bool with_password : {true, false}) {
        for (const char* compression : {"None", "gzip", "zlib"}) {
            for (const char* integrity : {"None", "sha256", "sha512", "md5"}) {
                cases.push_back({with_password, compression, integrity});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AesChoices, AesRoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         [](const auto& param_info) {
                             // Builds names such as "Password_gzip_sha256". They must be unique
                             // and use only letters, digits and underscores, or GoogleTest refuses
                             // them.
                             return std::string(param_info.param.with_password ? "Password"
                                                                               : "Key") +
                                    "_" + param_info.param.compression + "_" +
                                    param_info.param.integrity;
                         });

TEST_F(AesPluginTest, FileIsHeaderPlusInputPaddedToWholeBlocks) {
    // The sizes sit on both sides of a 16-byte block and of the 65536-byte chunk. An input of
    // 65536 bytes needs one more block of pure padding, giving 65552 bytes of ciphertext.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 65536u, 65537u}) {
        SCOPED_TRACE(size);
        const std::string content = random_content(size);
        EXPECT_EQ(encrypt(content, "pw").size(), 32 + padded(size));
        aes->decrypt_file(path("enc"), path("out"), key, "pw", nullptr, 1000);
        EXPECT_EQ(read_file(dir / "out"), content);

        EXPECT_EQ(encrypt(content, std::nullopt).size(), 16 + padded(size));
        aes->decrypt_file(path("enc"), path("out"), key);
        EXPECT_EQ(read_file(dir / "out"), content);
    }
}

TEST_F(AesPluginTest, DirectKeyFileIsIvThenPlainAesCbcThatOpensslDecrypts) {
    const std::string content = random_content(70000);
    const std::string encrypted = encrypt(content, std::nullopt);
    // The first 16 bytes are the IV, which openssl takes as an argument, so the input file for it
    // holds the ciphertext alone.
    write_file(dir / "ciphertext", encrypted.substr(16));

    // openssl removes and checks the padding by default, so a zero status shows that the padding
    // is standard as well as the cipher.
    const auto result = run_tool(
        {"openssl", "enc", "-d", "-aes-256-cbc", "-K", hex_of(testing::text_of(key)), "-iv",
         hex_of(encrypted.substr(0, 16)), "-in", path("ciphertext"), "-out", path("by_openssl")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(dir / "by_openssl"), content);
}

TEST_F(AesPluginTest, PasswordFileIsSaltIvAndCiphertextUnderThePbkdf2Key) {
    const std::string content = compressible_content(150000);
    const std::string encrypted = encrypt(content, "pw", "gzip", "sha256");

    // The trailer: length byte 32, then SHA-256 of everything from offset 32 up to the trailer.
    const std::string body = encrypted.substr(0, encrypted.size() - 33);
    // The trailer is 33 bytes, 1 for the length and 32 for the hash, so body.size() is the offset
    // of the length byte.
    EXPECT_EQ(encrypted[body.size()], '\x20');
    // The hash covers the ciphertext, not the plaintext or the compressed data, and leaves out the
    // salt and IV in the first 32 bytes.
    EXPECT_EQ(hex_of(encrypted.substr(body.size() + 1)), sha256_of(body.substr(32)));

    const auto salt = reinterpret_cast<const unsigned char*>(body.data());
    // Derives the key again from the salt stored at offset 0. Password, iteration count and
    // 32-byte length must all equal the plugin's, or openssl cannot decrypt.
    const SecretBytes derived = pbkdf2_hmac_sha256("pw", salt, 16, 1000, 32);
    write_file(dir / "ciphertext", body.substr(32));
    const auto result = run_tool({"openssl", "enc", "-d", "-aes-256-cbc", "-K",
                                  hex_of(std::string(derived.begin(), derived.end())), "-iv",
                                  hex_of(body.substr(16, 16)), "-in", path("ciphertext"), "-out",
                                  path("members.gz")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Each 65536-byte chunk is its own gzip member; gzip reads the members back to back.
    const auto gunzip = run_tool({"gzip", "-dc", path("members.gz")});
    ASSERT_EQ(gunzip.status, 0) << gunzip.err;
    EXPECT_EQ(gunzip.out, content);
}

TEST_F(AesPluginTest, HashWithoutPasswordSkipsTheFirstCiphertextBlock) {
    // The hash starts at offset 32 in both key modes. Here the header is only the 16-byte IV, so
    // bytes 16 to 31, the first ciphertext block, are not hashed.
    const std::string encrypted = encrypt(random_content(1000), std::nullopt, "None", "sha512");
    const std::string body = encrypted.substr(0, encrypted.size() - 65);
    EXPECT_EQ(static_cast<unsigned char>(encrypted[body.size()]), 64);
    write_file(dir / "hashed", body.substr(32));
    const auto result = run_tool({"openssl", "dgst", "-sha512", "-r", path("hashed")});
    ASSERT_EQ(result.status, 0) << result.err;
    // With -r, openssl prints the digest in hex before the file name; 64 hash bytes make the 128
    // characters compared.
    EXPECT_EQ(result.out.substr(0, 128), hex_of(encrypted.substr(body.size() + 1)));
}

TEST_F(AesPluginTest, ReportsProgressPerInputChunkAndPerCiphertextChunk) {
    ProgressLog encrypting;
    write_file(dir / "plain", random_content(150000));
    aes->encrypt_file(path("plain"), path("enc"), key, std::nullopt, encrypting.callback());
    using Calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    // Each call carries the running count of plaintext bytes and the plain file's size. The last
    // chunk is short: 150000 - 131072 = 18928 bytes.
    EXPECT_EQ(encrypting.calls, (Calls{{65536, 150000}, {131072, 150000}, {150000, 150000}}));

    ProgressLog decrypting;
    aes->decrypt_file(path("enc"), path("out"), key, std::nullopt, decrypting.callback());
    // The total is the ciphertext alone, without the 16-byte IV: 150000 is a multiple of 16, so
    // padding adds a full block.
    const std::uint64_t total = 150016;
    // The finished total is reported twice, once for the last chunk and once more at the end, so a
    // callback must accept a repeated value.
    EXPECT_EQ(decrypting.calls,
              (Calls{{65536, total}, {131072, total}, {total, total}, {total, total}}));
}

TEST_F(AesPluginTest, ChangedCiphertextByteFailsTheIntegrityCheck) {
    std::string encrypted = encrypt(random_content(5000), "pw", "None", "sha256");
    // Offset 100 lies past the 32-byte header, inside the hashed range.
    encrypted[100] ^= 0x01;
    write_file(dir / "enc", encrypted);
    // Old content in the output shows that a failed decryption empties an existing file and does
    // not leave it as it was.
    write_file(dir / "out", "old content");
    aes.clear_records();

    try {
        aes->decrypt_file(path("enc"), path("out"), key, "pw", nullptr, 1000, "None", "sha256");
        FAIL() << "tampered file decrypted";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), INTEGRITY_FAILED);
    }
    // One record only: the hash is compared before decryption, so no pass line comes before the
    // error.
    EXPECT_EQ(aes.records(),
              std::vector<std::string>{"ERROR - AES-256-CBC decryption failed for '" + path("enc") +
                                       "': " + INTEGRITY_FAILED});
    EXPECT_EQ(read_file(dir / "out"), "");
}

TEST_F(AesPluginTest, WrongPasswordPassesTheHashButFailsAndLeavesNoPlaintext) {
    // Several chunks, so plaintext would reach the output before the end of the stream fails.
    encrypt(compressible_content(300000), "right", "gzip", "sha256");
    aes.clear_records();

    // The hash uses no key, so it matches under any password. What the wrong key yields is
    // unpredictable, and so is the error text; only the throw is certain.
    EXPECT_ANY_THROW(
        aes->decrypt_file(path("enc"), path("out"), key, "wrong", nullptr, 1000, "gzip", "sha256"));
    ASSERT_EQ(aes.records().size(), 2u);
    EXPECT_EQ(aes.records()[0], "INFO - Integrity check passed for '" + path("enc") + "'.");
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // message open.
    EXPECT_EQ(aes.records()[1].rfind(
                  "ERROR - AES-256-CBC decryption failed for '" + path("enc") + "': ", 0),
              0u)
        << aes.records()[1];
    EXPECT_TRUE(fs::exists(dir / "out"));
    EXPECT_EQ(fs::file_size(dir / "out"), 0u);
}

TEST_F(AesPluginTest, InvalidPaddingFailsAfterPlaintextWasWrittenAndEmptiesTheOutput) {
    // Two blocks of zeros encrypted without padding: the last decrypted byte is 0, never valid.
    write_file(dir / "zeros", std::string(32, '\0'));
    const std::string iv = random_content(16);
    const auto result =
        run_tool({"openssl", "enc", "-aes-256-cbc", "-nopad", "-K", hex_of(testing::text_of(key)),
                  "-iv", hex_of(iv), "-in", path("zeros"), "-out", path("ciphertext")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Putting the IV in front gives the layout of a direct-key file without a trailer, which
    // decrypt_file reads with its default arguments.
    write_file(dir / "enc", iv + read_file(dir / "ciphertext"));

    const std::string message = "Invalid padding: the key is wrong or the data is damaged.";
    try {
        aes->decrypt_file(path("enc"), path("out"), key);
        FAIL() << "invalid padding accepted";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(aes.records(),
              std::vector<std::string>{"ERROR - AES-256-CBC decryption failed for '" + path("enc") +
                                       "': " + message});
    EXPECT_EQ(read_file(dir / "out"), "");
}

// One way to make decryption fail. Written and asked values are separate because a mismatch
// between them is often the cause; the file may also be cut short.
struct DecryptFailureCase {
    std::string label;
    bool with_password;  // encrypt and decrypt with a password
    std::string integrity_written;
    std::string integrity_asked;
    std::string compression_written;
    std::string decompression_asked;
    std::size_t truncate_to;  // 0: keep the whole file
    std::string message;
};

class AesDecryptFailure : public AesPluginTest,
                          public ::testing::WithParamInterface<DecryptFailureCase> {};

TEST_P(AesDecryptFailure, FailsWithItsMessageAndEmptyOutput) {
    const auto& c = GetParam();
    const std::optional<std::string> password =
        c.with_password ? std::optional<std::string>("pw") : std::nullopt;
    std::string encrypted =
        encrypt(compressible_content(1000), password, c.compression_written, c.integrity_written);
    // encrypt() has already written the full "enc", so the file is rewritten only when a case
    // wants it shorter.
    if (c.truncate_to > 0) write_file(dir / "enc", encrypted.substr(0, c.truncate_to));
    aes.clear_records();

    try {
        aes->decrypt_file(path("enc"), path("out"), key, password, nullptr, 1000,
                          c.decompression_asked, c.integrity_asked);
        FAIL() << "decryption succeeded";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    ASSERT_FALSE(aes.records().empty());
    // Only the last record is compared, so a case may log other lines before its error.
    EXPECT_EQ(aes.records().back(),
              "ERROR - AES-256-CBC decryption failed for '" + path("enc") + "': " + c.message);
    EXPECT_EQ(read_file(dir / "out"), "");
}

// The 1041 bytes come from 1000 bytes of input padded to 1008 plus a 33-byte SHA-256 trailer that
// is taken for ciphertext when no integrity is asked. A cut at 20 leaves the whole salt and 4
// bytes of IV.
INSTANTIATE_TEST_SUITE_P(
    AesFailures, AesDecryptFailure,
    ::testing::Values(
        DecryptFailureCase{"HashOfAnotherLength", true, "sha256", "sha512", "None", "None", 0,
                           INTEGRITY_FAILED},
        DecryptFailureCase{"HashOnAFileWithout", true, "None", "sha256", "None", "None", 0,
                           INTEGRITY_FAILED},
        DecryptFailureCase{"TrailerLeftInTheCiphertext", false, "sha256", "None", "None", "None", 0,
                           "Invalid ciphertext length of 1041 bytes; it must be a non-zero "
                           "multiple of 16."},
        DecryptFailureCase{"HeaderOnly", false, "None", "None", "None", "None", 16,
                           "Invalid ciphertext length of 0 bytes; it must be a non-zero "
                           "multiple of 16."},
        DecryptFailureCase{"ShortSalt", true, "None", "None", "None", "None", 10,
                           "Expected 16-byte salt but could not read enough bytes."},
        DecryptFailureCase{"ShortIv", true, "None", "None", "None", "None", 20,
                           "Expected 16-byte IV but could not read enough bytes."},
        DecryptFailureCase{"GzipReadAsZlib", false, "None", "None", "gzip", "zlib", 0,
                           "Error while decompressing data with zlib: incorrect header check"},
        DecryptFailureCase{"PlainDataReadAsGzip", false, "None", "None", "None", "gzip", 0,
                           "Error while decompressing data with gzip: incorrect header check"}),
    [](const auto& param_info) { return param_info.param.label; });

// An unknown name is not an error: the decrypted bytes are written still compressed. The 70000
// bytes span two chunks, so gzip has to join two members.
TEST_F(AesPluginTest, UnknownDecompressionNameWritesTheMembersAsTheyAre) {
    const std::string content = compressible_content(70000);
    encrypt(content, std::nullopt, "gzip");
    aes->decrypt_file(path("enc"), path("members.gz"), key, std::nullopt, nullptr, 1000, "lzma");
    const auto gunzip = run_tool({"gzip", "-dc", path("members.gz")});
    ASSERT_EQ(gunzip.status, 0) << gunzip.err;
    EXPECT_EQ(gunzip.out, content);
}

TEST_F(AesPluginTest, WrongKeyLengthFailsBeforeAnyFileIsTouched) {
    write_file(dir / "plain", "data");
    for (std::size_t size : {0u, 15u, 31u, 33u}) {
        SCOPED_TRACE(size);
        try {
            aes->encrypt_file(path("plain"), path("enc"), bytes_of(random_content(size)));
            FAIL() << "key accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Invalid AES key length of " + std::to_string(size) +
                          " bytes; the key must be 16, 24 or 32 bytes long.");
        }
    }
    // The key is checked before the output is created and before logging begins, so the failure
    // shows up only as the exception.
    EXPECT_FALSE(fs::exists(dir / "enc"));
    EXPECT_TRUE(aes.records().empty());
}

TEST_F(AesPluginTest, SixteenAndTwentyFourByteKeysSelectAes128AndAes192) {
    for (std::size_t size : {16u, 24u}) {
        const PluginBytes short_key = bytes_of(random_content(size));
        write_file(dir / "plain", "some bytes");
        aes->encrypt_file(path("plain"), path("enc"), short_key);
        const std::string encrypted = read_file(dir / "enc");
        write_file(dir / "ciphertext", encrypted.substr(16));
        // The key length alone selects the variant. No -out is given, so openssl writes the
        // plaintext to standard output, where the test picks it up.
        const auto result =
            run_tool({"openssl", "enc", "-d", size == 16 ? "-aes-128-cbc" : "-aes-192-cbc", "-K",
                      hex_of(testing::text_of(short_key)), "-iv", hex_of(encrypted.substr(0, 16)),
                      "-in", path("ciphertext")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "some bytes");
    }
}

}  // namespace
}  // namespace orvane
