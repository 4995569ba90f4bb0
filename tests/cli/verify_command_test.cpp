/*
 * Runs the verify command over real encrypted pairs and checks its exit status, its printed lines
 * and that the working folder stays as it was. Each test starts from pairs that the fixture has
 * just made with the encrypt command, so both commands must agree on password and format. Damage
 * is done to the files on disk after that, and a folder snapshot taken before verifying is
 * compared with one taken afterwards. Output is put into a fixed order before it is compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line_run.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::tree_snapshot;
using testing::write_file;

// Password pairs of both formats in a working folder: format 1 compressed with fingerprints
// (pairs/one/a.txt.enc, pairs/one/sub/b.txt.enc) and format 2 with a keyed fingerprint
// (pairs/two/c.txt.enc).
class VerifyCommand : public testing::CommandLineTest {
protected:
    // Two encrypt runs are needed because the pairs differ in format and compression. A failed
    // ASSERT here is fatal, so the test body does not run on half-made pairs.
    void SetUp() override {
        write_file(cwd() / "in1" / "a.txt", "alpha");
        write_file(cwd() / "in1" / "sub" / "b.txt", std::string(5000, 'b'));
        write_file(cwd() / "in2" / "c.txt", "gamma");
        ASSERT_EQ(run({"encrypt", "-i", "in1", "-o", "pairs/one", "-a", "AES", "-c", "Gzip",
                       "--checksum", "--password", "pw"})
                      .status,
                  0);
        ASSERT_EQ(run({"encrypt", "-i", "in2", "-o", "pairs/two", "-a", "AES", "--format", "2",
                       "--checksum", "--password", "pw"})
                      .status,
                  0);
    }

    // The plain lines of standard output (each also comes as a log record, left out here): the
    // pairs' lines sorted, since the folder's listing decides their order, then the count.
    static std::vector<std::string> plain_lines(const ProcessResult& result) {
        std::vector<std::string> lines = testing::plain_lines(result.out);
        // The count must stay out of the sort: "3 pair(s)..." would otherwise move ahead of "OK:
        // ...", as digits sort before letters. The empty check is needed because end() - 1 is not
        // valid on an empty vector.
        if (!lines.empty()) std::sort(lines.begin(), lines.end() - 1);
        return lines;
    }

    // Flips the lowest bit of one byte, so 0x61 becomes 0x60: the content always changes and the
    // length never does. An offset past the end makes at() throw before anything is written.
    static void flip_byte(const fs::path& file, std::size_t at) {
        std::string bytes = read_file(file);
        bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
        write_file(file, bytes);
    }
};

TEST_F(VerifyCommand, GoodPairsOfBothFormatsPrintOkForEachAndExitZero) {
    const auto before = tree_snapshot(cwd());
    // The password arrives on standard input with a line feed, yet must match the bare "pw" used
    // to encrypt.
    const ProcessResult verified = run({"verify", "-i", "pairs", "--password", "-"}, "pw\n");
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(plain_lines(verified), (std::vector<std::string>{
                                         "OK: pairs/one/a.txt.enc",
                                         "OK: pairs/one/sub/b.txt.enc",
                                         "OK: pairs/two/c.txt.enc",
                                         "3 pair(s) opened, 0 did not.",
                                     }));
    EXPECT_EQ(tree_snapshot(cwd()), before);

    // One pair on its own, by its path.
    const ProcessResult one = run({"verify", "--input=pairs/two/c.txt.enc", "--password", "pw"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(plain_lines(one), (std::vector<std::string>{"OK: pairs/two/c.txt.enc",
                                                          "1 pair(s) opened, 0 did not."}));
}

TEST_F(VerifyCommand, PairsThatDoNotOpenAreNamedAsDecryptionNamesThemAndExitOne) {
    flip_byte(cwd() / "pairs" / "one" / "sub" / "b.txt.enc", 10);
    flip_byte(cwd() / "pairs" / "two" / "c.txt.enc", 2);
    const fs::path sidecar = cwd() / "pairs" / "one" / "a.txt.enc.meta";
    auto metadata = nlohmann::ordered_json::parse(read_file(sidecar));
    // The encrypted data is left intact, so this pair fails on its fingerprint, with a different
    // message from the two flipped ones.
    metadata["original_checksum"] = std::string(64, '0');
    write_file(sidecar, metadata.dump(4));

    // Taken after the damage, or the test's own edits would count as changes.
    const auto before = tree_snapshot(cwd());
    const ProcessResult verified = run({"verify", "-i", "pairs", "--password", "pw"});
    EXPECT_EQ(verified.status, 1) << verified.err;
    EXPECT_EQ(plain_lines(verified),
              (std::vector<std::string>{
                  "Error decrypting a.txt.enc: Checksum mismatch for a.txt.enc! File may be "
                  "corrupted.",
                  "Error decrypting b.txt.enc: Invalid password or corrupted file.",
                  "Error decrypting c.txt.enc: Invalid password or corrupted file.",
                  "0 pair(s) opened, 3 did not.",
              }));
    EXPECT_EQ(tree_snapshot(cwd()), before);

    // The wrong password: every pair fails the same way.
    const ProcessResult wrong = run({"verify", "-i", "pairs/two", "--password", "nope"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(
        plain_lines(wrong),
        (std::vector<std::string>{"Error decrypting c.txt.enc: Invalid password or corrupted file.",
                                  "0 pair(s) opened, 1 did not."}));

    // Nothing to verify at a path that does not exist.
    const ProcessResult missing = run({"verify", "-i", "nowhere", "--password", "pw"});
    // Finding no pairs is a failure too, reported by a single line without a count.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(plain_lines(missing),
              std::vector<std::string>{"No encrypted files found to verify."});
    EXPECT_EQ(tree_snapshot(cwd()), before);
}

}  // namespace
}  // namespace orvane
