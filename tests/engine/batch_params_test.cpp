/*
 * Feeds job settings to check_batch_params and counts to the two percentage functions, comparing
 * each answer exactly. The settings check answers with nothing or with the text of a single
 * refusal, so rows with two faults at once show which check comes first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/batch.h"
#include "job_fixtures.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

TEST(BatchParamsCheck, RefusesTheFirstProblemInTheOrderTheUserMeetsThem) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "a");
    write_file(dir / "job.key", "key");
    // `gone` is never created, so the link exists as an entry but following it finds nothing. The
    // check has to follow links to refuse this input.
    fs::create_directory_symlink(dir / "gone", dir / "dangling");
    const std::string in = (dir / "in").string();
    const std::string key = (dir / "job.key").string();
    const std::string missing_key = (dir / "none.key").string();

    struct Case {
        const char* what;
        std::string input, output, algo, source, secret;
        std::optional<std::string> refusal;
    };
    // Some rows carry a second fault to pin the order: `no input` and `input leads nowhere` also
    // have an empty password, yet the empty field and the path are what gets reported.
    const Case cases[] = {
        {"password job", in, "out", "AES-256-CBC", "password", "pw", std::nullopt},
        {"key file job", in + "/a.txt", "out", "Fernet", "file", key, std::nullopt},
        {"no input", "", "out", "AES-256-CBC", "password", "", "All fields must be filled."},
        {"no output", in, "", "AES-256-CBC", "password", "pw", "All fields must be filled."},
        {"no algorithm", in, "out", "", "file", key, "All fields must be filled."},
        {"input leads nowhere", (dir / "typo").string(), "out", "AES-256-CBC", "password", "",
         "The input path does not exist: '" + (dir / "typo").string() + "'"},
        {"link whose target is gone", (dir / "dangling").string(), "out", "AES-256-CBC", "password",
         "pw", "The input path does not exist: '" + (dir / "dangling").string() + "'"},
        {"empty password", in, "out", "AES-256-CBC", "password", "",
         "Password: field cannot be empty."},
        {"empty key file path", in, "out", "AES-256-CBC", "file", "",
         "Key File Path: field cannot be empty."},
        {"key file missing", in, "out", "AES-256-CBC", "file", missing_key,
         "Key file not found: " + missing_key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            check_batch_params(testing::job_params(c.input, c.output, c.source, c.secret, c.algo)),
            c.refusal);
    }
}

TEST(BatchProgress, PercentagesAreCutTowardZero) {
    // 29 of 100 gives 28: in floating point 0.29 * 100 is 28.999999999999996, and the cut drops
    // the fraction.
    const struct {
        int done, total, percent;
    } files[] = {{1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {29, 100, 28}, {0, 7, 0}};
    for (const auto& c : files) EXPECT_EQ(progress_percent(c.done, c.total), c.percent);
    // Zero of zero bytes counts as complete, so an empty file shows 100. The last row needs 64-bit
    // counts, as 3 << 40 does not fit in 32 bits.
    const struct {
        std::int64_t done, total;
        int percent;
    } bytes[] = {{0, 0, 100},
                 {0, 10, 0},
                 {999, 1000, 99},
                 {1000, 1000, 100},
                 {std::int64_t{3} << 40, std::int64_t{4} << 40, 75}};
    for (const auto& c : bytes) EXPECT_EQ(file_bytes_percent(c.done, c.total), c.percent);
}

}  // namespace
}  // namespace orvane
