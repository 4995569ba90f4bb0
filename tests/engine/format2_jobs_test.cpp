/*
 * Covers format 2 from its sidecar text up to whole batch jobs, with format 1 run alongside where
 * the two must agree or differ. The first tests need no payload: they fix the written JSON, the
 * exact text under the header MAC and the accepted ranges. The job tests then encrypt into a
 * temporary folder, alter copies of the payload or sidecar, decrypt them, and compare counts,
 * failure texts and the files left behind. A decrypting job is given format 1 even for format 2
 * pairs, because the sidecar decides how a pair is read. The last test lowers the format 1 size
 * limit so that small files can cross it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/batch.h"
#include "format/sidecar.h"
#include "job_fixtures.h"
#include "keys/key_generation.h"
#include "recording_reporter.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::RecordingReporter;
using testing::summary_of;
using testing::TempDir;
using testing::write_file;

// The 1048576 bytes that the sidecar states as chunk_size. File sizes and record offsets below are
// built from it.
constexpr std::size_t kChunk = 1 << 20;

// `format` matters when encrypting. For decryption the tests pass 1 whatever the pair is, and
// format 2 pairs still open.
BatchParams job(const fs::path& input, const fs::path& output, const std::string& key_source,
                const std::string& secret, int format) {
    return testing::job_params(input, output, key_source, secret, "AES-256-CBC", format);
}

BatchOutcome decrypt(const BatchParams& params, RecordingReporter& reporter) {
    return run_batch_decryption(params, reporter, UnusableKeyFile::FailEachFile);
}

// Takes the path of the payload and finds the sidecar beside it: a.enc has a.enc.meta.
// ordered_json keeps the members in file order, where the plain json type would sort them by name.
nlohmann::ordered_json read_sidecar(const fs::path& payload) {
    return nlohmann::ordered_json::parse(read_file(payload.string() + ".meta"));
}

// Member order survives the round trip through read_sidecar, so an edit alters just the member it
// names. That matters for `kdf`, whose own order enters the text under the MAC.
void write_sidecar(const fs::path& payload, const nlohmann::ordered_json& sidecar) {
    write_file(payload.string() + ".meta", sidecar.dump(4));
}

// The failure texts of a job's events, by file name.
std::map<std::string, std::string> failures_of(const RecordingReporter& reporter) {
    std::map<std::string, std::string> failures;
    // An event reads as name, colon, space, reason. The split is at the first ": ", so "a.enc:
    // AUTH FAILED" gives the key "a.enc" and the value "AUTH FAILED", and later colons stay in the
    // reason. Each event must hold that separator.
    for (const auto& event : reporter.of_kind("failed")) {
        const auto colon = event.find(": ");
        failures[event.substr(0, colon)] = event.substr(colon + 2);
    }
    return failures;
}

// Compares the whole text, which fixes member order, the indentation of four spaces and null for
// what was not set. chunk_size is not set here either, yet is written with its default, as are the
// values of a default Argon2Settings.
TEST(Format2Sidecar, AddsThreeMembersAfterTheEightOfFormat1) {
    SidecarFields fields;
    fields.algorithm = "AES-256-CBC";
    fields.salt_or_wrapped_key = "c2FsdHNhbHRzYWx0c2FsdA==";
    fields.iv = "bm9uY2Vub25jZW5vbmNlIQ==";
    fields.tag = "dGFn";
    fields.key_source = KeySource::Password;
    fields.format = 2;
    fields.kdf = Argon2Settings{};
    EXPECT_EQ(sidecar_text(fields),
              "{\n"
              "    \"algorithm\": \"AES-256-CBC\",\n"
              "    \"salt\": \"c2FsdHNhbHRzYWx0c2FsdA==\",\n"
              "    \"iv\": \"bm9uY2Vub25jZW5vbmNlIQ==\",\n"
              "    \"tag\": \"dGFn\",\n"
              "    \"compression\": null,\n"
              "    \"original_checksum\": null,\n"
              "    \"key_source\": \"password\",\n"
              "    \"key_path\": null,\n"
              "    \"format\": 2,\n"
              "    \"kdf\": {\n"
              "        \"name\": \"argon2id\",\n"
              "        \"memory_kib\": 65536,\n"
              "        \"iterations\": 3,\n"
              "        \"parallelism\": 4\n"
              "    },\n"
              "    \"chunk_size\": 1048576\n"
              "}");
    const SidecarView view = parse_sidecar_text(sidecar_text(fields));
    EXPECT_EQ(view.format, 2);
    EXPECT_EQ(view.kdf, Argon2Settings{});
    EXPECT_EQ(view.chunk_size, kChunk);
    // The writer builds the MAC text from its fields and the reader from the parsed sidecar. Both
    // must arrive at the same bytes, or no intact file would ever pass its check.
    EXPECT_EQ(view.header_mac_text, header_mac_text(fields));
}

// The text under the MAC, as an independent reader builds it (json.dumps with
// separators=(",", ":") and ensure_ascii=True): values as read, `kdf` in its own order,
// `key_path` and `tag` left out, missing members as null.
TEST(Format2Sidecar, HeaderMacTextIsTheCompactAsciiJsonOfTheValuesAsRead) {
    const std::string sidecar = R"({
        "key_path": "/k\u00e9y",
        "chunk_size": 1048576, "format": 2, "tag": "ignored",
        "algorithm": "Z\u00fcrich \ud83d\udd11 \"q\" \\ /\u007f\u0001\n",
        "iv": "AAAA", "key_source": "password", "compression": null,
        "kdf": {"parallelism": 4, "name": "argon2id", "memory_kib": 65536, "iterations": 3}
    })";
    EXPECT_EQ(parse_sidecar_text(sidecar).header_mac_text,
              R"({"algorithm":"Z\u00fcrich \ud83d\udd11 \"q\" \\ /\u007f\u0001\n","salt":null,)"
              R"("iv":"AAAA","compression":null,"original_checksum":null,)"
              R"("key_source":"password","format":2,)"
              R"("kdf":{"parallelism":4,"name":"argon2id","memory_kib":65536,"iterations":3},)"
              R"("chunk_size":1048576})");
}

TEST(Format2Sidecar, FormatIsOneWhenAbsentAndNothingButOneOrTwo) {
    EXPECT_EQ(parse_sidecar_text(R"({"iv": "", "tag": ""})").format, 1);
    EXPECT_EQ(parse_sidecar_text(R"({"format": 1})").format, 1);
    // Format 1 has no header MAC, so there is no text to put under one.
    EXPECT_TRUE(parse_sidecar_text(R"({"format": 1})").header_mac_text.empty());
    // The refused value is quoted as its JSON text, which tells the string "2" from a number. 2.0
    // is refused although it equals 2, and an explicit null is not treated like a missing member.
    for (const auto& [value, text] : std::vector<std::pair<std::string, std::string>>{
             {"3", "Unsupported file format 3."},
             {"0", "Unsupported file format 0."},
             {"\"2\"", "Unsupported file format \"2\"."},
             {"2.0", "Unsupported file format 2.0."},
             {"null", "Unsupported file format null."},
         }) {
        try {
            parse_sidecar_text(R"({"format": )" + value + "}");
            // Reached only when the parser accepted the value without throwing.
            ADD_FAILURE() << value;
        } catch (const PayloadError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
}

TEST(Format2Sidecar, RangesOfTheKeyDerivationAndTheChunkSize) {
    const std::string kdf_error = "Key derivation settings out of range in a.enc.";
    const std::string chunk_error = "Chunk size out of range in a.enc.";
    struct Case {
        std::string kdf;
        std::string chunk_size;
        std::string error;  // empty: accepted
    };
    // The `kdf` object with these member values (JSON texts).
    const auto kdf = [](const std::string& name, const std::string& memory,
                        const std::string& iterations, const std::string& parallelism) {
        return R"({"name": ")" + name + R"(", "memory_kib": )" + memory + R"(, "iterations": )" +
               iterations + R"(, "parallelism": )" + parallelism + "}";
    };
    // The accepted rows sit on the bounds and the refused ones a step outside: memory from 8192 to
    // 1048576 KiB, iterations and parallelism from 1 to 16, chunk size from 4096 to 16777216
    // bytes.
    const std::string good_kdf = kdf("argon2id", "65536", "3", "4");
    // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits before
    // the comparison, so the range has to be tested on the full value.
    const Case cases[] = {
        {good_kdf, "1048576", ""},
        {kdf("argon2id", "8192", "1", "1"), "4096", ""},
        {kdf("argon2id", "1048576", "16", "16"), "16777216", ""},
        {kdf("argon2i", "65536", "3", "4"), "1048576", kdf_error},
        {kdf("argon2id", "8191", "3", "4"), "1048576", kdf_error},
        {kdf("argon2id", "1048577", "3", "4"), "1048576", kdf_error},
        {kdf("argon2id", "65536", "0", "4"), "1048576", kdf_error},
        {kdf("argon2id", "65536", "17", "4"), "1048576", kdf_error},
        {kdf("argon2id", "65536", "3", "0"), "1048576", kdf_error},
        {kdf("argon2id", "65536", "3", "17"), "1048576", kdf_error},
        {kdf("argon2id", "-1", "3", "4"), "1048576", kdf_error},
        {kdf("argon2id", "4294967296", "3", "4"), "1048576", kdf_error},
        {kdf("argon2id", "\"65536\"", "3", "4"), "1048576", kdf_error},
        {R"({"name": "argon2id", "iterations": 3, "parallelism": 4})", "1048576", kdf_error},
        {"null", "1048576", kdf_error},
        // The settings are checked first.
        {"null", "1", kdf_error},
        {good_kdf, "4095", chunk_error},
        {good_kdf, "16777217", chunk_error},
        {good_kdf, "1048576.5", chunk_error},
        {good_kdf, "-4096", chunk_error},
        {good_kdf, "null", chunk_error},
    };
    for (const auto& c : cases) {
        const std::string text =
            R"({"format": 2, "kdf": )" + c.kdf + R"(, "chunk_size": )" + c.chunk_size + "}";
        // Parsing stays outside the try block: bad settings must get through it and be refused
        // only by check_format2_ranges, which is given the file name for its message.
        const SidecarView view = parse_sidecar_text(text);
        try {
            view.check_format2_ranges("a.enc");
            // Getting here means nothing was thrown, which is right only for rows with an empty
            // `error`. In the catch below, an accepted row that throws fails as well, since its
            // message is compared with that empty text.
            EXPECT_EQ(c.error, "") << text;
        } catch (const PayloadError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << text;
        }
    }
    // A key-file pair derives nothing: its `kdf` is not looked at.
    EXPECT_NO_THROW(
        parse_sidecar_text(R"({"format": 2, "key_source": "file", "kdf": 7, "chunk_size": 4096})")
            .check_format2_ranges("a.enc"));
}

// The key files of the round trips: a symmetric key and an RSA private key (a job encrypts with
// its public half).
struct KeyFiles {
    // Writes fresh keys under fixed names, so a second KeyFiles on the same folder would replace
    // the files and pairs sealed before could no longer be opened. The members hold paths, which
    // stay usable after the object is gone because the folder owns the files.
    explicit KeyFiles(const TempDir& dir) {
        symmetric = (dir / "job.key").string();
        write_file(symmetric, std::string(generate_symmetric_key().view()) + "\n");
        const RsaKeyPair pair = generate_rsa_key_pair("");
        rsa = (dir / "private.pem").string();
        write_file(rsa, std::string(pair.private_pem.view()));
    }
    std::string symmetric, rsa;
};

// Text that compresses, varied enough that every codec works on it for a while.
std::string content_of_size(std::size_t size, char seed) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += std::string(1, seed) + std::to_string(i * 7919 % 100003) + " of the sample\n";
    text.resize(size);
    return text;
}

TEST(Format2Jobs, EveryKeySourceAndCompressionRoundTripsInBothFormats) {
    TempDir dir;
    const KeyFiles keys(dir);
    // The sizes surround the chunk boundary: nothing, one byte, one byte less than a chunk,
    // exactly one chunk, one byte more, and several full chunks with no short one at the end.
    const std::vector<std::pair<std::string, std::size_t>> files = {
        {"empty", 0},      {"one", 1},           {"under", kChunk - 1},
        {"exact", kChunk}, {"over", kChunk + 1}, {"three", 3 * kChunk},
    };
    for (const auto& [name, size] : files)
        write_file(dir / "in" / name, content_of_size(size, name[0]));

    struct Case {
        std::string key_source, secret, compression;
    };
    const Case cases[] = {
        {"password", "pässwörd", "No Compression"},
        {"password", "pässwörd", "LZMA"},
        {"file", keys.symmetric, "No Compression"},
        {"file", keys.symmetric, "Gzip"},
        {"file", keys.symmetric, "Bzip2"},
        {"file", keys.rsa, "No Compression"},
        {"file", keys.rsa, "Gzip"},
    };
    int run = 0;
    for (const int format : {1, 2}) {
        for (const auto& c : cases) {
            const std::string label = std::to_string(format) + " " + c.key_source + " " +
                                      c.compression + " " + std::to_string(run);
            const fs::path out = dir / std::to_string(run) / "enc";
            // The increment has to come last: the label and `out` use the same run number. Each
            // run thus gets folders of its own and never meets the files of an earlier one.
            const fs::path back = dir / std::to_string(run++) / "dec";
            BatchParams params = job(dir / "in", out, c.key_source, c.secret, format);
            params.compression = testing::compression_called(c.compression);
            params.perform_checksum = true;
            RecordingReporter encrypting;
            ASSERT_EQ(summary_of(run_batch_encryption(params, encrypting)), "6 ok") << label;

            const auto sidecar = read_sidecar(out / "over.enc");
            // Format 1 sidecars do not carry the member at all; its absence is what makes a reader
            // take them as format 1.
            EXPECT_EQ(sidecar.contains("format"), format == 2) << label;
            if (format == 2) {
                EXPECT_EQ(sidecar["chunk_size"], kChunk);
                // A key file needs no key derivation, so `kdf` is there but null.
                EXPECT_EQ(sidecar["kdf"].is_null(), c.key_source == "file") << label;
                // Password files share the job's salt; every file has a nonce of its own.
                const auto other = read_sidecar(out / "one.enc");
                if (c.key_source == "password") {
                    EXPECT_EQ(other["salt"], sidecar["salt"]);
                } else if (c.secret == keys.rsa) {
                    // For an RSA key the salt member carries the wrapped key, and that differs
                    // from file to file within one job.
                    EXPECT_NE(other["salt"], sidecar["salt"]);
                }
                EXPECT_NE(other["iv"], sidecar["iv"]);
                if (c.compression == "No Compression") {
                    // Two chunks, each with its tag.
                    EXPECT_EQ(fs::file_size(out / "over.enc"), kChunk + 1 + 32);
                    // An empty file is still sealed as one chunk without data, so the payload is
                    // just its 16-byte tag. A payload of no bytes at all is therefore a damaged
                    // one.
                    EXPECT_EQ(fs::file_size(out / "empty.enc"), 16u);
                }
            }

            RecordingReporter decrypting;
            EXPECT_EQ(summary_of(decrypt(job(out, back, c.key_source, c.secret, 1), decrypting)),
                      "6 ok")
                << label << ::testing::PrintToString(decrypting.events);
            // The checksum was asked for when encrypting, not here; the decrypting job finds it in
            // the sidecar and verifies each of the six files.
            EXPECT_EQ(decrypting.of_kind("verified").size(), 6u) << label;
            for (const auto& [name, size] : files) {
                EXPECT_EQ(read_file(back / name), content_of_size(size, name[0]))
                    << label << " " << name;
            }
        }
    }
}

// One format 2 file of three chunks, sealed with a key file, and the payload cut into records.
struct SealedChunks {
    // The temporary KeyFiles leaves its key file in the folder; only the path is kept.
    explicit SealedChunks(const TempDir& dir) : key(KeyFiles(dir).symmetric) {
        write_file(dir / "in" / "data.bin", testing::random_content(2 * kChunk + 100));
        RecordingReporter reporter;
        // A constructor cannot use ASSERT, which returns from the function, so a failure here is
        // recorded and the reads below still run.
        EXPECT_EQ(summary_of(run_batch_encryption(job(dir / "in", dir / "sealed", "file", key, 2),
                                                  reporter)),
                  "1 ok");
        payload = read_file(dir / "sealed" / "data.bin.enc");
        sidecar = read_file(dir / "sealed" / "data.bin.enc.meta");
    }
    std::string key, payload, sidecar;
};

TEST(Format2Jobs, CutExtendedOrReorderedPayloadsFailAsAltered) {
    TempDir dir;
    const SealedChunks sealed(dir);
    // Each full chunk is stored with its 16-byte tag behind it, and the last one holds 100 bytes
    // and a tag. That makes 2 * 1048592 + 116 = 2097300 bytes in all.
    const std::size_t record = kChunk + 16;
    const std::string& p = sealed.payload;
    ASSERT_EQ(p.size(), 2 * record + 100 + 16);
    const std::string first = p.substr(0, record), second = p.substr(record, record),
                      last = p.substr(2 * record);
    // Several rows are built from whole records whose own bytes are untouched: cut_at_a_record,
    // extra_chunk, swapped and last_chunk_dropped_inside. They can only fail if the order of the
    // chunks and the end of the payload are authenticated too, not just each chunk by itself.
    const std::map<std::string, std::string> altered = {
        {"cut_at_a_record", first + second},
        {"cut_inside_the_last", p.substr(0, p.size() - 1)},
        {"cut_into_a_torn_tag", p.substr(0, 2 * record + 10)},
        {"empty", ""},
        {"extra_bytes", p + std::string(40, 'x')},
        {"extra_chunk", p + second},
        {"swapped", second + first + last},
        {"last_chunk_dropped_inside", first + last},
        {"flipped_bit",
         [&] {
             std::string q = p;
             // Byte 5 of the second record, so the first chunk is still intact when the damage is
             // met.
             q[record + 5] ^= 1;
             return q;
         }()},
    };
    for (const auto& [name, bytes] : altered) {
        write_file(dir / "altered" / (name + ".enc"), bytes);
        // The sidecar goes along unchanged, so its header MAC still fits and the payload alone has
        // to cause the failure.
        write_file(dir / "altered" / (name + ".enc.meta"), sealed.sidecar);
    }
    RecordingReporter reporter;
    EXPECT_EQ(
        summary_of(decrypt(job(dir / "altered", dir / "dec", "file", sealed.key, 1), reporter)),
        "0 ok, " + std::to_string(altered.size()) + " failed");
    for (const auto& [name, reason] : failures_of(reporter))
        EXPECT_EQ(reason, "AUTH FAILED") << name;
    // With no file opened, not even the output folder may appear, although the first chunk of some
    // payloads is genuine.
    EXPECT_FALSE(fs::exists(dir / "dec"));
}

TEST(Format2Jobs, EveryMemberUnderTheMacIsSealedButKeyPathIsOnlyAHint) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", content_of_size(5000, 'a'));
    BatchParams params = job(dir / "in", dir / "enc", "password", "hunter2", 2);
    params.compression = Compression::Gzip;
    params.perform_checksum = true;
    params.delete_original = true;  // once the written payload is read back and verified
    RecordingReporter encrypting;
    ASSERT_EQ(summary_of(run_batch_encryption(params, encrypting)), "1 ok");
    // The original is gone, so the job has already read its own pair back successfully before any
    // edit is made.
    EXPECT_FALSE(fs::exists(dir / "in" / "a.txt"));
    const auto original = read_sidecar(dir / "enc" / "a.txt.enc");
    const std::string payload = read_file(dir / "enc" / "a.txt.enc");

    // Each copy changes one member by one character (or one number by one).
    const auto flip_text = [](std::string text, std::size_t at) {
        // Swaps one letter for another that base64 also allows, so the member still decodes to the
        // same length. The failure then comes from the changed value and not from unreadable text.
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    };
    std::map<std::string, nlohmann::ordered_json> edited;
    // Each edit starts from the untouched sidecar, so no case carries the change of another.
    const auto edit = [&](const std::string& name, const auto& change) {
        nlohmann::ordered_json sidecar = original;
        change(sidecar);
        edited[name] = sidecar;
    };
    edit("algorithm", [](auto& s) { s["algorithm"] = "AES-256-CBD"; });
    edit("salt", [&](auto& s) { s["salt"] = flip_text(s["salt"], 3); });
    edit("iv", [&](auto& s) { s["iv"] = flip_text(s["iv"], 3); });
    edit("tag", [&](auto& s) { s["tag"] = flip_text(s["tag"], 3); });
    edit("compression", [](auto& s) { s["compression"] = "Bzip2"; });
    edit("original_checksum",
         [&](auto& s) { s["original_checksum"] = flip_text(s["original_checksum"], 0); });
    // Two iterations and, below, a chunk size of 1048575 are both within the accepted ranges, so
    // the range check lets them through and authentication has to refuse them.
    edit("kdf", [](auto& s) { s["kdf"]["iterations"] = 2; });
    edit("chunk_size", [](auto& s) { s["chunk_size"] = 1048575; });
    // Neither of the known key sources, so the job has no way to pick a key and stops with a
    // message of its own, before there is anything to authenticate.
    edit("key_source", [](auto& s) { s["key_source"] = "passwore"; });
    edit("format", [](auto& s) { s["format"] = 3; });
    // key_path is not part of the MAC text, so a key file may move without breaking its pairs;
    // this is the one edit that must still open.
    edit("key_path", [](auto& s) { s["key_path"] = "/moved/elsewhere.key"; });
    // A nonce or a MAC of another size (12 and 16 bytes, the sizes of format 1).
    edit("iv_size", [](auto& s) { s["iv"] = "AAAAAAAAAAAAAAAA"; });
    edit("tag_size", [](auto& s) { s["tag"] = "AAAAAAAAAAAAAAAAAAAAAA=="; });
    for (const auto& [name, sidecar] : edited) {
        write_file(dir / "edited" / (name + ".enc"), payload);
        write_sidecar(dir / "edited" / (name + ".enc"), sidecar);
    }

    RecordingReporter reporter;
    EXPECT_EQ(
        summary_of(decrypt(job(dir / "edited", dir / "dec", "password", "hunter2", 1), reporter)),
        "1 ok, 12 failed");
    std::map<std::string, std::string> expected;
    // Starts with the same failure for every copy and then takes out the exceptions: key_path
    // succeeds, while key_source and format are refused earlier with their own texts.
    for (const auto& [name, sidecar] : edited) expected[name + ".enc"] = "AUTH FAILED";
    expected.erase("key_path.enc");
    expected["key_source.enc"] = "Could not determine decryption key.";
    expected["format.enc"] = "Unsupported file format 3.";
    EXPECT_EQ(failures_of(reporter), expected);
    EXPECT_EQ(read_file(dir / "dec" / "key_path"), content_of_size(5000, 'a'));
    EXPECT_EQ(reporter.of_kind("verified"), std::vector<std::string>{"key_path.enc"});
}

TEST(Format2Jobs, SettingsOutOfRangeAreRefusedBeforeAnyDerivation) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "short");
    RecordingReporter encrypting;
    ASSERT_EQ(summary_of(run_batch_encryption(
                  job(dir / "in", dir / "enc", "password", "hunter2", 2), encrypting)),
              "1 ok");
    const auto original = read_sidecar(dir / "enc" / "a.txt.enc");
    // Settings that would take hours or all memory if they were used: refused at once.
    const std::map<std::string, std::pair<std::string, int>> cases = {
        {"memory", {"memory_kib", 1 << 30}},
        {"iterations", {"iterations", 1000000}},
        {"parallelism", {"parallelism", 0}},
    };
    // The MAC cannot guard against these values in time: checking it takes a key that is derived
    // with the very settings in question. The range check must therefore come first, and the
    // expected messages name the range rather than AUTH FAILED.
    for (const auto& [name, change] : cases) {
        nlohmann::ordered_json sidecar = original;
        sidecar["kdf"][change.first] = change.second;
        write_file(dir / "edited" / (name + ".enc"), read_file(dir / "enc" / "a.txt.enc"));
        write_sidecar(dir / "edited" / (name + ".enc"), sidecar);
    }
    nlohmann::ordered_json sidecar = original;
    // A chunk size of 1 GiB, against a maximum of 16 MiB.
    sidecar["chunk_size"] = 1 << 30;
    write_file(dir / "edited" / "chunk.enc", read_file(dir / "enc" / "a.txt.enc"));
    write_sidecar(dir / "edited" / "chunk.enc", sidecar);

    RecordingReporter reporter;
    EXPECT_EQ(
        summary_of(decrypt(job(dir / "edited", dir / "dec", "password", "hunter2", 1), reporter)),
        "0 ok, 4 failed");
    EXPECT_EQ(failures_of(reporter),
              (std::map<std::string, std::string>{
                  {"chunk.enc", "Chunk size out of range in chunk.enc."},
                  {"iterations.enc", "Key derivation settings out of range in iterations.enc."},
                  {"memory.enc", "Key derivation settings out of range in memory.enc."},
                  {"parallelism.enc", "Key derivation settings out of range in parallelism.enc."},
              }));
}

// Lists files and folders at any depth as paths relative to `folder`, sorted because the iteration
// order is not fixed. A folder that does not exist gives an empty list, where the iterator would
// throw.
std::vector<std::string> entries_below(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Format1Limit, DataOverTheLimitFailsEarlyAndLeavesNothingBehind) {
    TempDir dir;
    const std::string key = KeyFiles(dir).symmetric;
    // Exactly at the limit of 1000 used below, and over.bin is one byte past it: the limit itself
    // is still allowed.
    write_file(dir / "in" / "fits.bin", content_of_size(1000, 'f'));
    write_file(dir / "in" / "over.bin", testing::random_content(1001));
    write_file(dir / "in" / "noise.bin", testing::random_content(5000));
    write_file(dir / "in" / "zeros.bin", std::string(100000, '\0'));
    // The message speaks of 64 GiB even though the test lowers the limit; its text does not follow
    // format1_limit.
    const auto too_large = [](const std::string& name) {
        return name + " is too large for format 1 (over 64 GiB); encrypt it with format 2.";
    };

    BatchParams params = job(dir / "in", dir / "plain", "file", key, 1);
    params.format1_limit = 1000;
    RecordingReporter plain;
    EXPECT_EQ(summary_of(run_batch_encryption(params, plain)), "1 ok, 3 failed");
    EXPECT_EQ(failures_of(plain), (std::map<std::string, std::string>{
                                      {"noise.bin", too_large("noise.bin")},
                                      {"over.bin", too_large("over.bin")},
                                      {"zeros.bin", too_large("zeros.bin")},
                                  }));
    // The whole listing is compared, so neither a partial payload nor a sidecar of a refused file
    // may remain.
    EXPECT_EQ(entries_below(dir / "plain"),
              (std::vector<std::string>{"fits.bin.enc", "fits.bin.enc.meta"}));

    // Compressed, the stream is what counts: noise does not shrink, zeros do.
    params.output_path = (dir / "gzip").string();
    params.compression = Compression::Gzip;
    // Originals are removed only for files that succeeded. The input folder then holds just
    // noise.bin and over.bin, which the format 2 job below relies on.
    params.delete_original = true;
    RecordingReporter gzip;
    EXPECT_EQ(summary_of(run_batch_encryption(params, gzip)), "2 ok, 2 failed");
    EXPECT_EQ(failures_of(gzip), (std::map<std::string, std::string>{
                                     {"noise.bin", too_large("noise.bin")},
                                     {"over.bin", too_large("over.bin")},
                                 }));
    EXPECT_EQ(entries_below(dir / "gzip"),
              (std::vector<std::string>{"fits.bin.enc", "fits.bin.enc.meta", "zeros.bin.enc",
                                        "zeros.bin.enc.meta"}));
    EXPECT_EQ(entries_below(dir / "in"), (std::vector<std::string>{"noise.bin", "over.bin"}));

    // Format 2 has no such limit.
    params.output_path = (dir / "mixed").string();
    // `params` still carries the limit of 1000 and Gzip from above, so both remaining files are
    // over the limit and must pass all the same.
    params.file_format = 2;
    params.delete_original = false;
    RecordingReporter two;
    EXPECT_EQ(summary_of(run_batch_encryption(params, two)), "2 ok");

    // Decryption refuses a format 1 payload over the limit the same way, and opens format 2.
    write_file(dir / "big" / "big.bin", testing::random_content(2000));
    // Building new params brings back the default limit, so the 2000 bytes can be sealed as format
    // 1. The pair joins the two format 2 pairs in `mixed`, and one decrypting job then meets both
    // formats.
    params = job(dir / "big", dir / "mixed", "file", key, 1);
    RecordingReporter again;
    ASSERT_EQ(summary_of(run_batch_encryption(params, again)), "1 ok");
    params = job(dir / "mixed", dir / "dec", "file", key, 1);
    params.format1_limit = 1000;
    RecordingReporter decrypting;
    EXPECT_EQ(summary_of(decrypt(params, decrypting)), "2 ok, 1 failed");
    EXPECT_EQ(failures_of(decrypting),
              (std::map<std::string, std::string>{{"big.bin.enc", too_large("big.bin.enc")}}));
    // Only the format 2 files come out; the refused payload leaves no trace in the output folder.
    EXPECT_EQ(entries_below(dir / "dec"), (std::vector<std::string>{"noise.bin", "over.bin"}));
}

}  // namespace
}  // namespace orvane
