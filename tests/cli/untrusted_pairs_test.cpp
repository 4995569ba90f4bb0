// Pairs that anyone may write, sealed by the independent writer in tests/format: the command line
// must not be talked into opening them with what it is given, nor be held up by them unwarned.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::tree_snapshot;
using testing::write_file;

class UntrustedPairs : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(cwd() / "keys" / "job.key", "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=\n");
        write_file(cwd() / "in" / "note.txt", "the only copy\n");
    }

    fs::path cwd() const { return dir_ / "cwd"; }

    // Seals in/note.txt into `folder` with the independent writer.
    void seal(const std::string& folder, const std::vector<std::string>& options) {
        fs::create_directories(cwd() / folder);
        std::vector<std::string> argv = {
            "/usr/bin/python3",
            (fs::path(ORVANE_SOURCE_DIR) / "tests" / "format" / "pair_reader.py").string(), "seal",
            "in/note.txt", folder};
        argv.insert(argv.end(), options.begin(), options.end());
        testing::ProcessOptions process;
        process.working_dir = cwd();
        const ProcessResult sealed = testing::run_process(argv, process);
        ASSERT_EQ(sealed.status, 0) << sealed.err;
    }

    ProcessResult run(const std::vector<std::string>& args) {
        testing::ProcessOptions options;
        options.working_dir = cwd();
        options.environment["XDG_DATA_HOME"] = (dir_ / "data").string();
        return testing::run_orvane(args, options);
    }

    // The plain lines of standard output, without the log records.
    // The log records of one level, without their time stamps.
    static std::vector<std::string> records(const std::string& out, const std::string& level) {
        std::vector<std::string> found;
        for (const auto& line : testing::lines_of(out)) {
            const std::string record = strip_log_time(line);
            if (record != line && record.rfind(level + " - ", 0) == 0) found.push_back(record);
        }
        return found;
    }

    TempDir dir_;
};

// Whoever has seen one sidecar knows the key file's path: a key-file job must not take that path
// for a password. The forged pair does open with the path given as a password, so it is the key
// choice that refuses it, before any derivation.
TEST_F(UntrustedPairs, AKeyFileJobNeverOpensAPasswordPairSealedUnderTheKeyFilesPath) {
    for (const std::string format : {"1", "2"}) {
        const std::string pairs = "forged" + format;
        seal(pairs, {"--password", "keys/job.key", "--format", format});
        const auto before = tree_snapshot(cwd());

        const ProcessResult verified = run({"verify", "-i", pairs, "--key-file", "keys/job.key"});
        EXPECT_EQ(verified.status, 1) << format;
        EXPECT_EQ(testing::plain_lines(verified.out),
                  (std::vector<std::string>{
                      "Error decrypting note.txt.enc: Password not provided for decryption.",
                      "0 pair(s) opened, 1 did not."}))
            << format;

        const ProcessResult decrypted =
            run({"decrypt", "-i", pairs, "-o", "out", "--key-file", "keys/job.key", "--json"});
        EXPECT_EQ(decrypted.status, 1) << format;
        const std::vector<std::string> lines = testing::lines_of(decrypted.out);
        ASSERT_EQ(lines.size(), 2u) << decrypted.out;
        EXPECT_EQ(json::parse(lines[0]),
                  json({{"path", pairs + "/note.txt.enc"},
                        {"output", nullptr},
                        {"status", "failed"},
                        {"reason", "wrong_key_type"},
                        {"message",
                         "Error decrypting note.txt.enc: Password not provided for decryption."},
                        {"bytes", nullptr}}))
            << format;
        EXPECT_EQ(tree_snapshot(cwd()), before) << format;

        const ProcessResult as_password =
            run({"verify", "-i", pairs, "--password", "keys/job.key"});
        EXPECT_EQ(as_password.status, 0) << format << as_password.out;
    }
}

// Settings that cost over 16 times the default (memory times passes) still open, after one
// warning that names the pair and its settings; a pair that then fails carries the warning in
// its JSON line. Exactly 16 times is not warned of.
TEST_F(UntrustedPairs, APairOfCostlySettingsOpensAfterOneWarningNamingThem) {
    seal("costly", {"--password", "pw", "--kdf", "200704,16,2"});
    seal("bound", {"--password", "pw", "--kdf", "196608,16,2"});
    const std::string warning =
        "WARNING - Costly key derivation for note.txt.enc: Argon2id with 200704 KiB of memory, 16 "
        "passes and 2 lanes, over 16 times the default; opening it may take long.";

    const ProcessResult opened = run({"decrypt", "-i", "costly", "-o", "out", "--password", "pw"});
    EXPECT_EQ(opened.status, 0) << opened.out << opened.err;
    EXPECT_EQ(records(opened.out, "WARNING"), std::vector<std::string>{warning});
    EXPECT_EQ(read_file(cwd() / "out" / "note.txt"), "the only copy\n");

    const ProcessResult bound = run({"verify", "-i", "bound", "--password", "pw"});
    EXPECT_EQ(bound.status, 0) << bound.out;
    EXPECT_EQ(records(bound.out, "WARNING"), std::vector<std::string>{});

    const ProcessResult failed = run({"verify", "-i", "costly", "--password", "nope", "--json"});
    EXPECT_EQ(failed.status, 1);
    const std::vector<std::string> lines = testing::lines_of(failed.out);
    ASSERT_EQ(lines.size(), 2u) << failed.out;
    EXPECT_EQ(json::parse(lines[0])["message"],
              "Error decrypting note.txt.enc: Invalid password or corrupted file. " +
                  warning.substr(std::string("WARNING - ").size()));
    EXPECT_EQ(records(failed.err, "WARNING"), std::vector<std::string>{warning});
}

}  // namespace
}  // namespace orvane
