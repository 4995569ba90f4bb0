/*
 * Runs the ChaCha20-Poly1305 plugin on files in the fixture's directory and checks file layout,
 * error texts, log records and progress calls. The layout is an optional 16-byte salt, a 12-byte
 * nonce, a compression flag, a hash length, the hash if there is one, then the ciphertext and a
 * 16-byte tag. Because the file records its compression and hash length, decryption compares them
 * with what the caller asks for, and many tests cover that comparison. Failing cases go through
 * failing_decrypt(), which clears the log first, so records() afterwards holds only that one
 * attempt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugin_module.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::CipherFileTest;
using testing::compressible_content;
using testing::INTEGRITY_FAILED;
using testing::LoadedPlugin;
using testing::ProgressLog;
using testing::random_content;
using testing::read_file;
using testing::run_tool;
using testing::write_file;

class ChaChaPluginTest : public CipherFileTest {
protected:
    ChaChaPluginTest() : CipherFileTest("chacha20_poly1305_plugin") {}

    // Decrypts "enc" into "out", expecting a failure; returns its message.
    std::string failing_decrypt(const std::optional<std::string>& password,
                                const std::string& decompression, const std::string& integrity,
                                const std::optional<PluginBytes>& decrypt_key) {
        // Drops the lines left by encrypt() or an earlier attempt, so callers can compare the
        // whole list with the records of this decryption.
        chacha.clear_records();
        try {
            chacha->decrypt_file(path("enc"), path("out"), decrypt_key, password, nullptr, 1000,
                                 decompression, integrity);
        } catch (const std::exception& e) {
            return e.what();
        }
        // FAIL() returns without a value and so works only in void functions; ADD_FAILURE() marks
        // the test failed and lets this one return an empty string. Some callers expect an empty
        // message, so the mark is what tells the two apart.
        ADD_FAILURE() << "decryption succeeded";
        return {};
    }
    // Short form that uses the fixture's key. The key is passed even when a password is given; the
    // password decides in that case.
    std::string failing_decrypt(const std::optional<std::string>& password,
                                const std::string& decompression = "None",
                                const std::string& integrity = "None") {
        return failing_decrypt(password, decompression, integrity, key);
    }

    // The exact log line for a failed decryption. An empty message leaves the line ending in a
    // colon and a space.
    std::string error_record(const std::string& message) const {
        return "ERROR - ChaCha20-Poly1305 decryption failed for '" + path("enc") + "': " + message;
    }

    LoadedPlugin& chacha = plugin;
};

// flag and hash_size are the two header bytes expected for the chosen names. The unnamed namespace
// keeps this type apart from a struct of the same name in another test source.
struct RoundTripCase {
    bool with_password;
    std::string compression;
    std::string integrity;
    unsigned char flag;
    unsigned char hash_size;
};

class ChaChaRoundTrip : public ChaChaPluginTest,
                        public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ChaChaRoundTrip, HeaderRecordsTheChoicesAndDecryptsToTheInput) {
    const auto& c = GetParam();
    const std::string content = compressible_content(70000);
    const std::optional<std::string> password =
        c.with_password ? std::optional<std::string>("pw") : std::nullopt;
    const std::string encrypted = encrypt(content, password, c.compression, c.integrity);

    // Header offsets move by 16 when a salt is present, so the flag is at 12 or 28 and the hash
    // length at 13 or 29.
    const std::size_t salt = c.with_password ? 16 : 0;
    EXPECT_EQ(static_cast<unsigned char>(encrypted[salt + 12]), c.flag);
    EXPECT_EQ(static_cast<unsigned char>(encrypted[salt + 13]), c.hash_size);
    if (c.compression == "None") {
        // No padding is added, so the size is exact. With a password and sha256, 70000 bytes
        // become 16 + 14 + 32 + 70000 + 16 = 70078.
        EXPECT_EQ(encrypted.size(), salt + 14 + c.hash_size + content.size() + 16);
    } else {
        // A loose bound of 17500 bytes, since the exact compressed size depends on the compression
        // library.
        EXPECT_LT(encrypted.size(), content.size() / 4);
    }

    chacha->decrypt_file(path("enc"), path("out"), key, password, nullptr, 1000, c.compression,
                         c.integrity);
    EXPECT_EQ(read_file(dir / "out"), content);

    std::vector<std::string> expected = {"INFO - ChaCha20-Poly1305: Encrypted '" + path("plain") +
                                         "' to '" + path("enc") + "' with compression '" +
                                         c.compression + "' and integrity '" + c.integrity + "'"};
    // The pass line depends on a stored hash, not on the name: "md5" stores none, so no check is
    // logged even though the name appears in the other two lines.
    if (c.hash_size > 0) {
        expected.push_back("INFO - Integrity check passed for '" + path("enc") + "'.");
    }
    expected.push_back("INFO - ChaCha20-Poly1305: Decrypted '" + path("enc") + "' to '" +
                       path("out") + "' with decompression '" + c.compression +
                       "' and integrity '" + c.integrity + "'");
    EXPECT_EQ(chacha.records(), expected);
}

std::vector<RoundTripCase> round_trip_cases() {
    std::vector<RoundTripCase> cases;
    // Pairs each name with its flag byte in the header: 0 for stored as is, 1 for gzip, 2 for
    // zlib.
    const std::vector<std::pair<std::string, unsigned char>> compressions = {
        {"None", 0}, {"gzip", 1}, {"zlib", 2}};
    // "md5" gives length 0, the same as "None", so a file made with it carries no hash.
    const std::vector<std::pair<std::string, unsigned char>> integrities = {
        {"None", 0}, {"sha256", 32}, {"sha512", 64}, {"md5", 0}};
    for (bool with_password : {true, false}) {
        for (const auto& [compression, flag] : compressions) {
            for (const auto& [integrity, hash_size] : integrities) {
                cases.push_back({with_password, compression, integrity, flag, hash_size});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ChaChaChoices, ChaChaRoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         [](const auto& param_info) {
                             const auto& c = param_info.param;
                             return std::string(c.with_password ? "Password" : "Key") + "_" +
                                    c.compression + "_" + c.integrity;
                         });

TEST_F(ChaChaPluginTest, DirectKeyFileIsNonceFlagsCiphertextAndTag) {
    for (std::size_t size : {0u, 1u, 1000u}) {
        SCOPED_TRACE(size);
        const std::string content = random_content(size);
        const std::string encrypted = encrypt(content, std::nullopt);
        // Even empty input gives a 30-byte file: nonce, two header bytes and the tag. ASSERT stops
        // here on a short file, before the header bytes are read.
        ASSERT_EQ(encrypted.size(), 14 + size + 16);
        EXPECT_EQ(encrypted.substr(12, 2), std::string(2, '\0'));
        chacha->decrypt_file(path("enc"), path("out"), key);
        EXPECT_EQ(read_file(dir / "out"), content);
    }
}

TEST_F(ChaChaPluginTest, UnknownCompressionNameStoresTheDataUncompressed) {
    const std::string content = compressible_content(5000);
    // "bzip2" is unknown, so the flag stays 0 and decryption with the default "None" works. The
    // log and the file can thus name different things.
    const std::string encrypted = encrypt(content, std::nullopt, "bzip2");
    EXPECT_EQ(encrypted.size(), 14 + content.size() + 16);
    EXPECT_EQ(encrypted[12], '\0');
    chacha->decrypt_file(path("enc"), path("out"), key);
    EXPECT_EQ(read_file(dir / "out"), content);
}

TEST_F(ChaChaPluginTest, PasswordGzipSha256HeaderIsSixtyTwoBytes) {
    const std::string content = compressible_content(5000);
    const std::string encrypted = encrypt(content, "pw", "gzip", "sha256");
    // Offset 28 is 16 bytes of salt plus 12 of nonce. The full header is 16 + 12 + 1 + 1 + 32 = 62
    // bytes.
    EXPECT_EQ(encrypted[28], '\x01');
    EXPECT_EQ(encrypted[29], '\x20');
    // What follows the 62-byte header is the sealed gzip member plus the 16-byte tag; the
    // member's size is unknown from outside, but it is far smaller than the text.
    EXPECT_LT(encrypted.size() - 62 - 16, content.size() / 4);
    // No direct key is passed: with a password, the key comes from the password and the stored
    // salt.
    chacha->decrypt_file(path("enc"), path("out"), std::nullopt, "pw", nullptr, 1000, "gzip",
                         "sha256");
    EXPECT_EQ(read_file(dir / "out"), content);
}

TEST_F(ChaChaPluginTest, DirectKeyOfAnotherLengthFailsBeforeAnyFileIsTouched) {
    write_file(dir / "plain", "data");
    for (std::size_t size : {31u, 33u}) {
        SCOPED_TRACE(size);
        try {
            chacha->encrypt_file(path("plain"), path("enc"), bytes_of(random_content(size)));
            FAIL() << "key accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Direct key must be 32 bytes for ChaCha20-Poly1305.");
        }
    }
    // With neither key nor password, encryption also fails before it creates the output or logs
    // anything. The message is left open.
    EXPECT_THROW(chacha->encrypt_file(path("plain"), path("enc"), std::nullopt), std::exception);
    EXPECT_FALSE(fs::exists(dir / "enc"));
    EXPECT_TRUE(chacha.records().empty());

    // Decryption opens its files first, so there the failure is logged.
    encrypt("data", std::nullopt);
    // The key is one byte short, but "enc" is a valid file, so the key length is the only possible
    // cause of the failure.
    EXPECT_EQ(failing_decrypt(std::nullopt, "None", "None", bytes_of(random_content(31))),
              "Direct key must be 32 bytes for ChaCha20-Poly1305.");
    EXPECT_EQ(chacha.records(), std::vector<std::string>{error_record(
                                    "Direct key must be 32 bytes for ChaCha20-Poly1305.")});
}

TEST_F(ChaChaPluginTest, WrongPasswordFailsAtTheTagWithAnEmptyMessage) {
    encrypt(random_content(1000), "right");
    write_file(dir / "out", "old content");
    // A tag mismatch carries no text, so the message is empty. The log still gets its line, and
    // callers must not take an empty message for success.
    EXPECT_EQ(failing_decrypt("wrong"), "");
    EXPECT_EQ(chacha.records(), std::vector<std::string>{error_record("")});
    // The old content is gone: a failed decryption leaves the output in place with zero bytes.
    ASSERT_TRUE(fs::exists(dir / "out"));
    EXPECT_EQ(fs::file_size(dir / "out"), 0u);
}

TEST_F(ChaChaPluginTest, ChangedNonceCiphertextOrTagFailsAtTheTag) {
    const std::string original = encrypt(random_content(1000), std::nullopt);
    // Offset 0 is in the nonce, 14 is the first ciphertext byte because no hash is stored, and the
    // last byte, at 1029, belongs to the tag. Bytes 12 and 13 are left out, since the header
    // parser reads them.
    for (std::size_t offset : {std::size_t{0}, std::size_t{14}, original.size() - 1}) {
        SCOPED_TRACE(offset);
        std::string tampered = original;
        tampered[offset] ^= 0x40;
        write_file(dir / "enc", tampered);
        EXPECT_EQ(failing_decrypt(std::nullopt), "");
    }
    // 15 bytes after the header cannot hold the 16-byte tag; this is reported like a mismatch,
    // with an empty message.
    write_file(dir / "enc", original.substr(0, 14 + 15));  // not even a whole tag
    EXPECT_EQ(failing_decrypt(std::nullopt), "");
}

TEST_F(ChaChaPluginTest, StoredHashOutsideTheTagIsCheckedAfterDecryption) {
    std::string encrypted = encrypt(random_content(1000), std::nullopt, "None", "sha256");
    encrypted[14] ^= 0x01;  // first byte of the stored hash
    write_file(dir / "enc", encrypted);
    // The changed hash does not affect the tag, so decryption itself succeeds and the comparison
    // afterwards fails. That is why a message appears here and not the empty text of a tag
    // failure.
    EXPECT_EQ(failing_decrypt(std::nullopt, "None", "sha256"), INTEGRITY_FAILED);
    EXPECT_EQ(chacha.records(), std::vector<std::string>{error_record(INTEGRITY_FAILED)});
    EXPECT_EQ(read_file(dir / "out"), "");
}

TEST_F(ChaChaPluginTest, IntegrityNameMustMatchAStoredHash) {
    encrypt(random_content(100), std::nullopt, "None", "sha256");
    // A stored hash must be asked for by a name of the same kind. "None" and "md5" fail as well,
    // so a hash in the file cannot be skipped by leaving the name out.
    for (const char* asked : {"None", "sha512", "md5"}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(failing_decrypt(std::nullopt, "None", asked), INTEGRITY_FAILED);
    }
    // Without a stored hash there is nothing to check, whatever is asked.
    const std::string content = random_content(100);
    encrypt(content, std::nullopt);
    chacha.clear_records();
    chacha->decrypt_file(path("enc"), path("out"), key, std::nullopt, nullptr, 1000, "None",
                         "sha256");
    EXPECT_EQ(read_file(dir / "out"), content);
    // A single record means the request for sha256 produced no pass line. Callers can learn from
    // the log, not from the result, that nothing was checked.
    ASSERT_EQ(chacha.records().size(), 1u);
    EXPECT_EQ(chacha.records()[0].rfind("INFO - ChaCha20-Poly1305: Decrypted", 0), 0u);
}

// One pairing of stored and requested names. warns and failure are independent: a mismatch may
// warn and then fail, or warn and still succeed.
struct DecompressionCase {
    std::string label;
    std::string stored;     // compression at encryption
    std::string requested;  // decompression at decryption
    bool warns;
    std::optional<std::string> failure;  // absent: succeeds
};

class ChaChaDecompression : public ChaChaPluginTest,
                            public ::testing::WithParamInterface<DecompressionCase> {};

// Pins the rules for a mismatch. If either side is "None" and the other is not, decryption fails
// without a warning; if both are set and differ, it warns and then tries the requested one.
TEST_P(ChaChaDecompression, RequestedAgainstStored) {
    const auto& c = GetParam();
    const std::string content = compressible_content(3000);
    encrypt(content, std::nullopt, c.stored);
    chacha.clear_records();

    std::vector<std::string> expected;
    // The warning is logged before decompression starts, so it comes ahead of both the error line
    // and the success line.
    if (c.warns) {
        expected.push_back("WARNING - Requested decompression '" + c.requested +
                           "' but file was compressed with '" + c.stored +
                           "'. Attempting with requested.");
    }
    if (c.failure) {
        // failing_decrypt() clears the log again, which is harmless because the expected warning
        // comes from this same attempt.
        EXPECT_EQ(failing_decrypt(std::nullopt, c.requested), *c.failure);
        expected.push_back(error_record(*c.failure));
        EXPECT_EQ(read_file(dir / "out"), "");
    } else {
        chacha->decrypt_file(path("enc"), path("out"), key, std::nullopt, nullptr, 1000,
                             c.requested);
        expected.push_back("INFO - ChaCha20-Poly1305: Decrypted '" + path("enc") + "' to '" +
                           path("out") + "' with decompression '" + c.requested +
                           "' and integrity 'None'");
        // Only gzip data reaches this branch, because "lzma" asked for an uncompressed file fails
        // earlier; the gzip tool can therefore read the output.
        if (c.requested == "lzma") {
            // An unknown name writes the data still compressed.
            const auto gunzip = run_tool({"gzip", "-dc", path("out")});
            ASSERT_EQ(gunzip.status, 0) << gunzip.err;
            EXPECT_EQ(gunzip.out, content);
        } else {
            EXPECT_EQ(read_file(dir / "out"), content);
        }
    }
    EXPECT_EQ(chacha.records(), expected);
}

// Asking for "lzma" fails on an uncompressed file but succeeds with a warning on a gzip one. The
// "incorrect header check" texts are zlib's own wording for data in the other format.
INSTANTIATE_TEST_SUITE_P(
    ChaChaTable, ChaChaDecompression,
    ::testing::Values(
        DecompressionCase{"BothNone", "None", "None", false, std::nullopt},
        DecompressionCase{"SameGzip", "gzip", "gzip", false, std::nullopt},
        DecompressionCase{"SameZlib", "zlib", "zlib", false, std::nullopt},
        DecompressionCase{"GzipAskedNone", "gzip", "None", false,
                          "File was compressed with 'gzip' but no decompression was selected. "
                          "Please select 'gzip'."},
        DecompressionCase{"ZlibAskedNone", "zlib", "None", false,
                          "File was compressed with 'zlib' but no decompression was selected. "
                          "Please select 'zlib'."},
        DecompressionCase{"NoneAskedZlib", "None", "zlib", false,
                          "Decompression 'zlib' was selected but file was not compressed."},
        DecompressionCase{"NoneAskedUnknown", "None", "lzma", false,
                          "Decompression 'lzma' was selected but file was not compressed."},
        DecompressionCase{"GzipAskedZlib", "gzip", "zlib", true,
                          "Error while decompressing data with zlib: incorrect header check"},
        DecompressionCase{"ZlibAskedGzip", "zlib", "gzip", true,
                          "Error while decompressing data with gzip: incorrect header check"},
        DecompressionCase{"GzipAskedUnknown", "gzip", "lzma", true, std::nullopt}),
    [](const auto& param_info) { return param_info.param.label; });

// The header is read field by field, and each read that comes up short names its own field. The
// inputs are cut inside or just before one field each, in file order.
TEST_F(ChaChaPluginTest, ShortFilesFailWithTheFieldThatIsMissing) {
    struct Case {
        std::string content;
        bool with_password;
        std::string message;
    };
    // With 13 bytes the flag is 'x', which is no known value, yet the missing hash length is
    // reported first. In the last case the length byte promises 32 bytes and only 31 follow.
    const std::vector<Case> cases = {
        {std::string(10, 'x'), true, "Expected 16-byte salt but could not read enough bytes."},
        {std::string(16 + 5, 'x'), true, "Invalid nonce length read from file. Expected 12 bytes."},
        {std::string(5, 'x'), false, "Invalid nonce length read from file. Expected 12 bytes."},
        {std::string(12, 'x'), false, "Could not read compression flag from file."},
        {std::string(13, 'x'), false, "Could not read integrity hash length from file."},
        {std::string(13, 'x') + '\x20' + std::string(31, 'h'), false,
         "Could not read full integrity hash from file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_file(dir / "enc", c.content);
        const std::optional<std::string> password =
            c.with_password ? std::optional<std::string>("pw") : std::nullopt;
        EXPECT_EQ(failing_decrypt(password), c.message);
        // Even a file too short for its header gives exactly one error record, so no earlier step
        // logs anything.
        EXPECT_EQ(chacha.records(), std::vector<std::string>{error_record(c.message)});
        EXPECT_TRUE(fs::exists(dir / "out"));
    }
}

TEST_F(ChaChaPluginTest, ReportsProgressOnceWithTheFileSize) {
    write_file(dir / "plain", random_content(70000));
    ProgressLog encrypting;
    chacha->encrypt_file(path("plain"), path("enc"), key, std::nullopt, encrypting.callback(), 1000,
                         "gzip", "sha512");
    using Calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    // The whole file is handled in one piece, so there is one call with both values equal to the
    // plain size, whatever compression does to the data.
    EXPECT_EQ(encrypting.calls, (Calls{{70000, 70000}}));

    ProgressLog decrypting;
    chacha->decrypt_file(path("enc"), path("out"), key, std::nullopt, decrypting.callback(), 1000,
                         "gzip", "sha512");
    // The compressed size is not known beforehand, so it is taken from disk. The total for
    // decryption is the whole file, with header, stored hash and tag included.
    const std::uint64_t encrypted_size = fs::file_size(dir / "enc");
    EXPECT_EQ(decrypting.calls, (Calls{{encrypted_size, encrypted_size}}));
}

}  // namespace
}  // namespace orvane
