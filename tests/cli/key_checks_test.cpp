// The keys a job will seal or open with, through the real binary: format 2 takes only clean Base64
// of an AES key's size, an RSA file key must unwrap to 32 bytes, and a short RSA key warns.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line_run.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::write_file;

constexpr char kRefusal[] = "Key file error: a format 2 key must be 16, 24 or 32 bytes; ";

std::string key_text(std::size_t size, char fill = 'k') {
    return base64_encode(std::string(size, fill));
}

class KeyChecks : public testing::CommandLineTest {
protected:
    void SetUp() override { write_file(cwd() / "in" / "a.txt", "alpha"); }

    // Runs a process that must succeed, such as the independent pair writer or openssl.
    void run_tool(const std::vector<std::string>& argv) const {
        testing::ProcessOptions options;
        options.working_dir = cwd();
        testing::run_to_success(argv, options);
    }

    // Seals in/a.txt into `folder` with the independent writer, as a stranger's program would.
    void seal_with_reader(const std::string& folder,
                          const std::vector<std::string>& options) const {
        fs::create_directories(cwd() / folder);
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         ORVANE_SOURCE_DIR "/tests/format/pair_reader.py", "seal",
                                         "in/a.txt", folder};
        argv.insert(argv.end(), options.begin(), options.end());
        run_tool(argv);
    }

    // The plain lines of standard output; each also comes as a log record, left out here.
    static std::vector<std::string> plain_lines(const ProcessResult& result) {
        return testing::plain_lines(result.out);
    }

    // What the decryption of the one pair a.txt.enc prints when the pair fails with `failure`.
    static std::vector<std::string> decryption_lines(const std::string& failure) {
        return {"Starting decryption of 1 file(s)...", "Processing (1/1): a.txt.enc", failure,
                "Decryption finished. Successfully decrypted 0/1 files."};
    }

    static std::vector<std::string> warnings(const ProcessResult& result) {
        std::vector<std::string> found;
        for (const auto& line : testing::lines_of(result.out)) {
            const std::string record = strip_log_time(line);
            if (record != line && record.starts_with("WARNING - ")) found.push_back(record);
        }
        return found;
    }

    // The reason word of the one file of a --json run.
    static std::string json_reason(const ProcessResult& result) {
        const std::vector<std::string> lines = testing::lines_of(result.out);
        if (lines.empty()) return "(no output)";
        const json file = json::parse(lines.front(), nullptr, false);
        if (file.is_discarded() || !file.contains("reason")) return "(no file object)";
        return file["reason"].is_null() ? "null" : file["reason"].get<std::string>();
    }
};

// Format 2 derives every key of a pair from the key file's bytes: a key of the wrong size, or
// text the strict reading does not take, must stop the job before anything is written.
TEST_F(KeyChecks, Format2EncryptionTakesOnlyCleanBase64OfAnAesKeySize) {
    const std::string key32 = key_text(32);
    struct Case {
        std::string name;
        std::string text;
        std::string refusal;  // empty: the job seals and the pair opens again
    };
    const std::vector<Case> cases = {
        {"k15", key_text(15), "this one has 15."},
        {"k16", key_text(16), ""},
        {"k24", key_text(24), ""},
        {"k32", key32, ""},
        {"k33", key_text(33), "this one has 33."},
        {"empty", "", "this one has 0."},
        {"blanks_and_crlf", " \t" + key32 + "  \r\n", ""},
        {"two_line_ends", key32 + "\n\n", "this one is not valid Base64."},
        {"wrapped", key32.substr(0, 20) + "\n" + key32.substr(20), "this one is not valid Base64."},
        // Read leniently this is 16 bytes: the decoder stops at the first padding.
        {"padding_inside", key_text(16) + key_text(16), "this one is not valid Base64."},
        {"not_base64", "my secret key!\n", "this one is not valid Base64."},
        {"url_safe", std::string(42, '-') + "_=", "this one is not valid Base64."},
        {"unpadded", key32.substr(0, 43), "this one is not valid Base64."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = "keys/" + c.name + ".key";
        write_file(cwd() / key, c.text);
        const std::string out = "enc_" + c.name;
        const ProcessResult sealed = run(
            {"encrypt", "-i", "in", "-o", out, "-a", "AES", "--format", "2", "--key-file", key});
        if (!c.refusal.empty()) {
            EXPECT_EQ(sealed.status, 1);
            EXPECT_EQ(plain_lines(sealed),
                      std::vector<std::string>{"CLI Encryption Error: " + std::string(kRefusal) +
                                               c.refusal});
            EXPECT_FALSE(fs::exists(cwd() / out));
            continue;
        }
        ASSERT_EQ(sealed.status, 0) << sealed.out << sealed.err;
        const ProcessResult opened =
            run({"decrypt", "-i", out, "-o", "dec_" + c.name, "--key-file", key});
        EXPECT_EQ(opened.status, 0) << opened.out;
        EXPECT_EQ(read_file(cwd() / ("dec_" + c.name) / "a.txt"), "alpha");
    }

    // Format 1 reads key files as leniently as ever: the text broken over two lines still seals.
    const ProcessResult format1 =
        run({"encrypt", "-i", "in", "-o", "enc1", "-a", "AES", "--key-file", "keys/wrapped.key"});
    EXPECT_EQ(format1.status, 0) << format1.out;
    EXPECT_TRUE(fs::exists(cwd() / "enc1" / "a.txt.enc"));
}

// A format 2 pair made under a key of the wrong size (by another program) does not open, and a
// good key read from unclean text does not open a format 2 pair either; both fail each pair, in
// decryption and in verification alike, with reason wrong_key_type.
TEST_F(KeyChecks, Format2PairsRefuseKeysOfTheWrongSizeOrUncleanText) {
    const std::string key32 = key_text(32, 'g');
    write_file(cwd() / "k15.key", key_text(15));
    write_file(cwd() / "k33.key", key_text(33));
    write_file(cwd() / "good.key", key32 + "\n");
    write_file(cwd() / "wrapped.key", key32.substr(0, 30) + "\n" + key32.substr(30) + "\n");
    seal_with_reader("p15", {"--key-file", "k15.key", "--any-key"});
    seal_with_reader("p33", {"--key-file", "k33.key", "--any-key"});
    seal_with_reader("good2", {"--key-file", "good.key"});
    seal_with_reader("good1", {"--key-file", "good.key", "--format", "1"});

    struct Case {
        std::string pairs;
        std::string key;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"p15", "k15.key", "this one has 15."},
        {"p33", "k33.key", "this one has 33."},
        {"good2", "wrapped.key", "this one is not valid Base64."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairs);
        const std::string failure =
            "Error decrypting a.txt.enc: " + std::string(kRefusal) + c.refusal;
        const ProcessResult decrypted =
            run({"decrypt", "-i", c.pairs, "-o", "dec_" + c.pairs, "--key-file", c.key});
        EXPECT_EQ(decrypted.status, 1);
        EXPECT_EQ(plain_lines(decrypted), decryption_lines(failure));
        EXPECT_FALSE(fs::exists(cwd() / ("dec_" + c.pairs) / "a.txt"));

        const ProcessResult verified = run({"verify", "-i", c.pairs, "--key-file", c.key});
        EXPECT_EQ(verified.status, 1);
        EXPECT_EQ(plain_lines(verified),
                  (std::vector<std::string>{failure, "0 pair(s) opened, 1 did not."}));
        EXPECT_EQ(json_reason(run({"verify", "-i", c.pairs, "--key-file", c.key, "--json"})),
                  "wrong_key_type");
    }

    // The same key opens the format 2 pair from clean text, and the format 1 pair from either.
    EXPECT_EQ(run({"verify", "-i", "good2", "--key-file", "good.key"}).status, 0);
    EXPECT_EQ(run({"verify", "-i", "good1", "--key-file", "wrapped.key"}).status, 0);
}

// Anyone with the public key can wrap a file key of their choosing. A key of another size than
// the 32 bytes the program wraps is not one of its pairs, in either format: it fails as altered.
TEST_F(KeyChecks, AnRsaFileKeyThatIsNotThirtyTwoBytesFailsAsAltered) {
    run_tool({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
              "rsa_keygen_bits:2048", "-out", "rsa.pem"});
    // Format 1 takes the key as the AES key, so only AES sizes make a pair there.
    const std::map<std::string, std::vector<std::string>> forged_sizes = {
        {"1", {"16", "24"}}, {"2", {"16", "24", "31", "33"}}};
    for (const auto& [format, sizes] : forged_sizes) {
        for (const std::string& size : sizes) {
            SCOPED_TRACE("format " + format + ", file key of " + size + " bytes");
            const std::string pairs = "forged" + format + "_" + size;
            seal_with_reader(
                pairs, {"--key-file", "rsa.pem", "--format", format, "--file-key-size", size});
            const ProcessResult decrypted =
                run({"decrypt", "-i", pairs, "-o", "dec_" + pairs, "--key-file", "rsa.pem"});
            EXPECT_EQ(decrypted.status, 1);
            EXPECT_EQ(plain_lines(decrypted),
                      decryption_lines(
                          "Error decrypting a.txt.enc: Invalid password or corrupted file."));
            EXPECT_FALSE(fs::exists(cwd() / ("dec_" + pairs) / "a.txt"));
            EXPECT_EQ(json_reason(run({"verify", "-i", pairs, "--key-file", "rsa.pem", "--json"})),
                      "wrong_key_or_altered");
        }
        const std::string pairs = "genuine" + format;
        seal_with_reader(pairs, {"--key-file", "rsa.pem", "--format", format});
        EXPECT_EQ(run({"verify", "-i", pairs, "--key-file", "rsa.pem"}).status, 0);
    }
}

// An RSA key under 2048 bits still seals (its owner's existing files depend on it), with one
// warning per job naming the key file and its size.
TEST_F(KeyChecks, AShortRsaKeyStillSealsWithOneWarning) {
    write_file(cwd() / "in" / "b.txt", "beta");
    run_tool({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
              "rsa_keygen_bits:1024", "-out", "old.pem"});
    run_tool({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
              "rsa_keygen_bits:2048", "-out", "new.pem"});
    for (const std::string format : {"1", "2"}) {
        SCOPED_TRACE("format " + format);
        const ProcessResult old_key = run({"encrypt", "-i", "in", "-o", "old" + format, "-a", "RSA",
                                           "--format", format, "--key-file", "old.pem"});
        EXPECT_EQ(old_key.status, 0) << old_key.out;
        EXPECT_EQ(warnings(old_key),
                  std::vector<std::string>{
                      "WARNING - The RSA key in old.pem has only 1024 bits; a key of fewer than "
                      "2048 bits can be broken. Generate a new key pair for new files."});
        EXPECT_EQ(run({"verify", "-i", "old" + format, "--key-file", "old.pem"}).status, 0);

        const ProcessResult new_key = run({"encrypt", "-i", "in", "-o", "new" + format, "-a", "RSA",
                                           "--format", format, "--key-file", "new.pem"});
        EXPECT_EQ(new_key.status, 0) << new_key.out;
        EXPECT_EQ(warnings(new_key), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace orvane
