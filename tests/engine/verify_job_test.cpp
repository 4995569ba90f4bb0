/*
 * Runs decryption in verify-only mode over pairs that were really encrypted, and checks that
 * payloads are opened and authenticated without anything being written. The fixture encrypts three
 * inputs before every test; the test then takes a snapshot of the whole temporary folder, runs the
 * batch and compares the outcome, the reporter's events and a second snapshot. Faults are put into
 * copies, so the fixture's pairs stay good. The first snapshot has to follow all preparation, or
 * that would count as writing by the job.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/batch.h"
#include "job_fixtures.h"
#include "recording_reporter.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::key_file_job;
using testing::random_content;
using testing::read_file;
using testing::RecordingReporter;
using testing::summary_of;
using testing::TempDir;
using testing::tree_snapshot;
using testing::write_file;

using Snapshot = std::map<std::string, std::string>;

// Pairs of both formats under one key: format 1 compressed with a fingerprint (a.txt and
// sub/b.bin under enc/one), and format 2 with a keyed fingerprint over three chunks (c.bin under
// enc/two).
class Verification : public ::testing::Test {
protected:
    // The key file comes first because both jobs read it. A failed ASSERT in SetUp keeps the test
    // body from running, so no test works on half-made pairs.
    void SetUp() override {
        testing::write_key_file(key);
        write_file(dir / "in" / "one" / "a.txt", "alpha");
        write_file(dir / "in" / "one" / "sub" / "b.bin", random_content(300000));
        // 2.5 MiB, which format 2 cuts into chunks of 1 MiB, 1 MiB and 0.5 MiB.
        write_file(dir / "in" / "two" / "c.bin", random_content((5u << 20) / 2));
        BatchParams one = key_file_job(dir / "in" / "one", dir / "enc" / "one", key);
        one.compression = Compression::Gzip;
        one.perform_checksum = true;
        BatchParams two = key_file_job(dir / "in" / "two", dir / "enc" / "two", key);
        two.perform_checksum = true;
        two.file_format = 2;
        RecordingReporter reporter;
        ASSERT_EQ(summary_of(run_batch_encryption(one, reporter)), "2 ok");
        ASSERT_EQ(summary_of(run_batch_encryption(two, reporter)), "1 ok");
    }

    // Names an output folder that does not exist: if verification created it or wrote there, the
    // snapshots compared by the callers would differ.
    BatchOutcome verify(const fs::path& input, RecordingReporter& reporter) const {
        BatchParams params = key_file_job(input, dir / "never", key);
        params.verify_only = true;
        return run_batch_decryption(params, reporter, UnusableKeyFile::RefuseBeforeStart);
    }

    // Has to stay above key, whose initialiser uses it; members are initialised in declaration
    // order.
    TempDir dir;
    const fs::path key = dir / "job.key";
};

TEST_F(Verification, GoodPairsOfBothFormatsOpenAndNothingIsWritten) {
    const Snapshot before = tree_snapshot(dir.path());
    RecordingReporter reporter;
    const BatchOutcome outcome = verify(dir / "enc", reporter);

    EXPECT_EQ(summary_of(outcome), "3 ok");
    // In listing order, which the folder decides.
    const auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> all = {"a.txt.enc", "b.bin.enc", "c.bin.enc"};
    EXPECT_EQ(sorted(reporter.of_kind("verified")), all);
    EXPECT_EQ(sorted(reporter.of_kind("ok")), all);
    EXPECT_EQ(reporter.events.back(), "finished 3/3");
    // The whole of the large payload went through, though none of it went anywhere.
    const std::uint64_t size = fs::file_size(dir / "enc" / "two" / "c.bin.enc");
    // Progress counts bytes of the encrypted payload, so the final report equals its file size,
    // not the 2.5 MiB of the original.
    EXPECT_NE(std::find(reporter.bytes.begin(), reporter.bytes.end(), std::pair(size, size)),
              reporter.bytes.end());
    EXPECT_EQ(tree_snapshot(dir.path()), before);
}

TEST_F(Verification, APairThatDoesNotOpenFailsAndNothingIsWritten) {
    const auto flip = [](const fs::path& file, std::size_t at) {
        std::string bytes = read_file(file);
        bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
        write_file(file, bytes);
    };
    const auto edit_sidecar = [](const fs::path& payload,
                                 const std::function<void(nlohmann::ordered_json&)>& change) {
        const fs::path path = payload.string() + ".meta";
        auto sidecar = nlohmann::ordered_json::parse(read_file(path));
        change(sidecar);
        write_file(path, sidecar.dump(4));
    };
    const std::string mismatch = "Checksum mismatch for a.txt.enc! File may be corrupted.";
    struct Case {
        const char* name;
        fs::path payload;  // below enc/
        std::function<void(const fs::path&)> fault;
        std::string failure;  // empty: the pair is skipped
    };
    // The expected text tells which check noticed the fault. Altered payload bytes and an edited
    // format 2 sidecar end in AUTH FAILED, while a changed format 1 fingerprint leaves the payload
    // openable and shows up when the decrypted content is compared with it. The format 2 offset,
    // 1048576 + 4000, lies beyond the first 1 MiB chunk.
    const std::vector<Case> cases = {
        {"a format 1 payload with a flipped byte", "one/sub/b.bin.enc",
         [&](const fs::path& p) { flip(p, 150000); }, "AUTH FAILED"},
        {"a format 2 payload with a flipped byte in its second chunk", "two/c.bin.enc",
         [&](const fs::path& p) { flip(p, (1u << 20) + 4000); }, "AUTH FAILED"},
        {"a format 2 sidecar whose sealed member was edited", "two/c.bin.enc",
         [&](const fs::path& p) { edit_sidecar(p, [](auto& s) { s["algorithm"] = "Fernet"; }); },
         "AUTH FAILED"},
        {"a format 1 fingerprint that does not match", "one/a.txt.enc",
         [&](const fs::path& p) {
             edit_sidecar(p, [](auto& s) { s["original_checksum"] = std::string(64, '0'); });
         },
         mismatch},
        {"a payload without its sidecar", "one/a.txt.enc",
         [](const fs::path& p) { fs::remove(p.string() + ".meta"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the pair for each fault.
        const fs::path copy = dir / "cases" / c.name / c.payload.filename();
        // The case name serves as the folder, so the pair is alone in the input and the 1 in the
        // summary can only mean this one.
        fs::create_directories(copy.parent_path());
        fs::copy_file(dir / "enc" / c.payload, copy);
        fs::copy_file(dir / "enc" / (c.payload.string() + ".meta"), copy.string() + ".meta");
        c.fault(copy);

        const Snapshot before = tree_snapshot(dir.path());
        RecordingReporter reporter;
        const BatchOutcome outcome = verify(copy.parent_path(), reporter);
        const std::string name = c.payload.filename().string();
        if (c.failure.empty()) {
            EXPECT_EQ(summary_of(outcome), "0 ok, 1 skipped");
        } else {
            EXPECT_EQ(summary_of(outcome), "0 ok, 1 failed");
            EXPECT_EQ(reporter.of_kind("failed"),
                      std::vector<std::string>{name + ": " + c.failure});
        }
        // In this mode a fingerprint mismatch is a plain failure and raises no separate mismatch
        // event.
        EXPECT_TRUE(reporter.of_kind("mismatch").empty());
        EXPECT_EQ(tree_snapshot(dir.path()), before);
    }
}

TEST_F(Verification, NeedsNoOutputFolderAndStopsWhenCancelled) {
    // An empty output folder is refused for ordinary decryption but accepted once verify_only is
    // set. The job then runs with it still empty, so verification must not depend on an output
    // path.
    BatchParams params = key_file_job(dir / "enc", "", key);
    EXPECT_EQ(check_batch_params(params), "All fields must be filled.");
    params.verify_only = true;
    EXPECT_EQ(check_batch_params(params), std::nullopt);

    const Snapshot before = tree_snapshot(dir.path());
    RecordingReporter reporter;
    // Of the three pairs under enc, the first is completed and counted; the cancellation ends the
    // batch before the others.
    reporter.cancel_after_files = 1;
    EXPECT_EQ(summary_of(run_batch_decryption(params, reporter, UnusableKeyFile::FailEachFile)),
              "1 ok, cancelled");
    EXPECT_EQ(tree_snapshot(dir.path()), before);
}

}  // namespace
}  // namespace orvane
