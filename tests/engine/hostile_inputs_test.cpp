// Inputs a job meets in the wild: odd file kinds, folders it may not read, names at the file
// system's limit, its own output folder as input, hostile sidecars and crash debris.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/batch.h"
#include "job_fixtures.h"
#include "recording_reporter.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::RecordingReporter;
using testing::TempDir;
using testing::write_file;

BatchParams job(const fs::path& in, const fs::path& out, const std::string& key) {
    return testing::job_params(in, out, "file", key, "AES");
}

std::string key_file(const TempDir& dir) {
    return testing::write_key_file(dir / "k.key", 'k', /*line_feed=*/false);
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Only regular files (and links to them) are read: a FIFO would block the job forever and a link
// to a device would be read until the disk is full. Each is a failed item; the rest goes on.
TEST(HostileInputs, OnlyRegularFilesAreRead) {
    TempDir dir;
    write_file(dir / "in" / "plain.txt", "plain");
    ASSERT_EQ(::mkfifo((dir / "in" / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "in" / "zeros");
    RecordingReporter reporter;
    run_batch_encryption(job(dir / "in", dir / "out", key_file(dir)), reporter);
    EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"plain.txt"});
    EXPECT_EQ(sorted(reporter.of_kind("failed")),
              (std::vector<std::string>{
                  "pipe: Not a regular file: '" + (dir / "in" / "pipe").string() + "'",
                  "zeros: Not a regular file: '" + (dir / "in" / "zeros").string() + "'"}));
    EXPECT_FALSE(fs::exists(dir / "out" / "pipe.enc"));
    EXPECT_FALSE(fs::exists(dir / "out" / "zeros.enc"));
}

// A folder the job may not read is a failed item naming it, never a silent gap that would leave
// its files in the clear while the run reports success.
TEST(HostileInputs, AFolderThatCannotBeReadIsAFailure) {
    if (testing::rerun_as_unprivileged_user()) return;
    TempDir dir;
    write_file(dir / "in" / "a.txt", "a");
    write_file(dir / "in" / "locked" / "secret.txt", "s");
    fs::permissions(dir / "in" / "locked", fs::perms::none);
    RecordingReporter reporter;
    run_batch_encryption(job(dir / "in", dir / "out", key_file(dir)), reporter);
    fs::permissions(dir / "in" / "locked", fs::perms::owner_all);
    EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(reporter.of_kind("failed"),
              std::vector<std::string>{"locked: The folder cannot be read: Permission denied: '" +
                                       (dir / "in" / "locked").string() + "'"});
}

// A name whose sidecar name would pass the file system's limit fails before anything is written,
// instead of leaving a payload without its sidecar.
TEST(HostileInputs, NamesTooLongForTheSidecarFailAndLeaveNothing) {
    TempDir dir;
    const std::string name(250, 'n');  // fits, but "<name>.enc.meta" does not
    write_file(dir / "in" / name, "long");
    RecordingReporter reporter;
    run_batch_encryption(job(dir / "in", dir / "out", key_file(dir)), reporter);
    const auto failures = reporter.of_kind("failed");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("is too long for the output folder"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    EXPECT_EQ(read_file(dir / "in" / name), "long");
}

// Encrypting a folder into itself never replaces one of the job's own inputs.
TEST(HostileInputs, AJobNeverReplacesItsOwnInputs) {
    TempDir dir;
    write_file(dir / "d" / "n", "the file");
    write_file(dir / "d" / "n.enc", "a user's own file that happens to be called n.enc");
    RecordingReporter reporter;
    run_batch_encryption(job(dir / "d", dir / "d", key_file(dir)), reporter);
    EXPECT_EQ(read_file(dir / "d" / "n.enc"), "a user's own file that happens to be called n.enc");
    const auto failures = reporter.of_kind("failed");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("n: Writing '", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("itself an input of this job"), std::string::npos);
    EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"n.enc"});
}

// Hostile sidecars fail their own payload only: no stack overflow on deep nesting, no reading of
// huge files, and at most 200 characters of a bad value in a message.
TEST(HostileInputs, HostileSidecarsFailTheirPayloadOnly) {
    TempDir dir;
    const std::string key = key_file(dir);
    write_file(dir / "in" / "good.txt", "good");
    write_file(dir / "in" / "deep.txt", "deep");
    write_file(dir / "in" / "huge.txt", "huge");
    write_file(dir / "in" / "named.txt", "named");
    RecordingReporter encrypting;
    run_batch_encryption(job(dir / "in", dir / "pairs", key), encrypting);
    ASSERT_EQ(encrypting.of_kind("ok").size(), 4u);

    write_file(dir / "pairs" / "deep.txt.enc.meta",
               std::string(100000, '[') + std::string(100000, ']'));
    write_file(dir / "pairs" / "huge.txt.enc.meta", "\"" + std::string(2u << 20, 'x') + "\"");
    std::string named = read_file(dir / "pairs" / "named.txt.enc.meta");
    named.replace(named.find("\"compression\": null"), 19,
                  "\"compression\": \"" + std::string(10u << 10, 'z') + "\"");
    write_file(dir / "pairs" / "named.txt.enc.meta", named);

    RecordingReporter reporter;
    testing::LogCapture log;
    run_batch_decryption(job(dir / "pairs", dir / "out", key), reporter,
                         UnusableKeyFile::RefuseBeforeStart);
    const std::vector<std::string> records = log.records();
    for (const auto& record : records) EXPECT_LT(record.size(), 600u) << record.substr(0, 300);
    const std::string unsupported =
        "ERROR - Error decompressing file " + (dir / "pairs" / "named.txt.enc").string() +
        ": Unsupported decompression algorithm: " + std::string(200, 'z') + "...";
    EXPECT_NE(std::find(records.begin(), records.end(), unsupported), records.end());
    EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"good.txt.enc"});
    EXPECT_EQ(sorted(reporter.of_kind("failed")),
              (std::vector<std::string>{
                  "deep.txt.enc: The metadata file is nested more than 64 levels deep; it is not a "
                  "sidecar.",
                  "huge.txt.enc: The metadata file is larger than 1 MiB; it is not a sidecar.",
                  "named.txt.enc: Decompression failed."}));
    EXPECT_EQ(read_file(dir / "out" / "good.txt"), "good");
    EXPECT_FALSE(fs::exists(dir / "out" / "named.txt"));
}

// What an interrupted earlier run left behind is cleaned when the same file comes round again;
// temporaries of the running process and other files stay.
TEST(HostileInputs, CrashLeftoversOfTheSameFileAreRemoved) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "a");
    const fs::path stale_payload = dir / "out" / ".a.txt.enc.part-Ab12Cd";
    const fs::path stale_sidecar = dir / "out" / ".a.txt.enc.meta.part-Xy34Zw";
    const fs::path other = dir / "out" / ".b.txt.enc.part-Qq11Qq";
    for (const auto& path : {stale_payload, stale_sidecar, other}) {
        write_file(path, "debris");
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    RecordingReporter reporter;
    run_batch_encryption(job(dir / "in", dir / "out", key_file(dir)), reporter);
    EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(fs::exists(stale_payload));
    EXPECT_FALSE(fs::exists(stale_sidecar));
    EXPECT_TRUE(fs::exists(other));

    // Our own temporaries are never taken as input, and a decrypted file gets the usual mode.
    RecordingReporter decrypting;
    run_batch_decryption(job(dir / "out", dir / "back", key_file(dir)), decrypting,
                         UnusableKeyFile::RefuseBeforeStart);
    EXPECT_EQ(decrypting.of_kind("ok"), std::vector<std::string>{"a.txt.enc"});
    EXPECT_TRUE(decrypting.of_kind("failed").empty());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "back" / "a.txt").permissions(), fs::perms(0666 & ~mask));
}

}  // namespace
}  // namespace orvane
