/*
 * Runs real encryption and decryption batches over small trees in temporary folders and judges
 * them by the outcome's summary, the events the reporter recorded and the files on disk. A job is
 * a BatchParams, mostly built by key_file_job; the run calls back into a RecordingReporter, which
 * is also how a test cancels it, through a count set beforehand or an overridden is_cancelled.
 * Decryption needs a payload with its .meta sidecar, so those tests encrypt first. The umask, the
 * file size limit and the SIGXFSZ handling belong to the whole process, so changing them reaches
 * its other threads too.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/batch.h"
#include "job_fixtures.h"
#include "keys/key_generation.h"
#include "listed_files.h"
#include "recording_reporter.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::files_in_path;
using testing::key_file_job;
using testing::read_file;
using testing::RecordingReporter;
using testing::summary_of;
using testing::TempDir;
using testing::write_file;

// The returned path goes straight into key_file_job. The file sits beside the input folder, not in
// it, so a job over dir / "in" never lists its own key.
std::string write_key_file(const TempDir& dir) { return testing::write_key_file(dir / "job.key"); }

// A folder's entries come in whatever order the file system gives, so expected events are built
// from files_in_path and not from sorted names. Folder parts are dropped, which suits flat inputs.
std::vector<std::string> names_in_listing_order(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& path : files_in_path(folder.string())) {
        names.push_back(fs::path(path).filename().string());
    }
    return names;
}

// One failure must cost just its own file: the run still counts it in the progress, reports it
// with its reason and goes on to the next.
TEST(BatchEncryption, ReportsEveryFileInOrderAndGoesOnAfterAFailure) {
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_file(dir / "in" / name, name);
    // A folder where b's payload should go makes b fail, wherever it stands in the listing.
    fs::create_directories(dir / "out" / "b.txt.enc");

    RecordingReporter reporter;
    const BatchOutcome outcome =
        run_batch_encryption(key_file_job(dir / "in", dir / "out", write_key_file(dir)), reporter);
    EXPECT_EQ(summary_of(outcome), "2 ok, 1 failed");
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].name, "b.txt");
    EXPECT_EQ(outcome.failed[0].reason,
              "Is a directory: '" + (dir / "out" / "b.txt.enc").string() + "'");

    // The expected events are put together in listing order, so the test holds wherever b.txt
    // turns up: first, in the middle or last.
    std::vector<std::string> expected = {"started 3"};
    const auto names = names_in_listing_order(dir / "in");
    for (std::size_t i = 0; i < names.size(); ++i) {
        expected.push_back("file " + std::to_string(i + 1) + "/3 " + names[i]);
        if (names[i] == "b.txt") {
            expected.push_back("failed b.txt: Is a directory: '" +
                               (dir / "out" / "b.txt.enc").string() + "'");
        } else {
            expected.push_back("ok " + names[i]);
        }
        // Integer division rounds down: three files give 33, 66 and 100. The step follows a failed
        // file as well, so the last value is 100 although the finishing line says 2/3.
        expected.push_back("progress " + std::to_string((i + 1) * 100 / 3));
    }
    expected.push_back("finished 2/3");
    EXPECT_EQ(reporter.events, expected);
    EXPECT_TRUE(fs::exists(dir / "out" / "a.txt.enc.meta"));
    // The folder blocking the payload was made by the test itself, so the sidecar is what shows
    // whether the failed file left anything. A sidecar without its payload would be half a pair.
    EXPECT_FALSE(fs::exists(dir / "out" / "b.txt.enc.meta"));
    // Nothing half-written stays behind.
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
    }
}

// Both inputs end with the same single event; only the summary tells a missing input from an empty
// one. A folder holding nothing but an empty subfolder counts as empty.
TEST(BatchEncryption, EmptyOrMissingInputReportsNoFiles) {
    TempDir dir;
    fs::create_directories(dir / "empty" / "sub");
    for (const auto& [input, expected] :
         {std::pair{dir / "empty", "0 ok"}, std::pair{dir / "missing", "0 ok, input missing"}}) {
        RecordingReporter reporter;
        // The key file "none.key" is never created. A job with nothing to do has to finish before
        // it needs the key, or this call would end in a KeyFileError.
        EXPECT_EQ(summary_of(
                      run_batch_encryption(key_file_job(input, dir / "out", "none.key"), reporter)),
                  expected);
        EXPECT_EQ(reporter.events, std::vector<std::string>{"no files"});
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// A key problem concerns the whole job, so it arrives as an exception and not as a failed file: no
// "started" event, no output folder.
TEST(BatchEncryption, UnusableKeyFileEndsTheJobBeforeAnyFile) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "a");
    write_file(dir / "k.txt", "whatever");
    struct Case {
        std::string key_path;
        std::string detail;
    };
    const Case cases[] = {
        {(dir / "k.txt").string(),
         "Failed to load key from file: Unsupported key file extension. Use .pem or .key"},
    };
    for (const auto& c : cases) {
        RecordingReporter reporter;
        try {
            run_batch_encryption(key_file_job(dir / "in", dir / "out", c.key_path), reporter);
            // Reached only if the call returns normally; without it a run that accepted the key
            // would pass through the loop unnoticed.
            ADD_FAILURE() << "no KeyFileError";
        } catch (const KeyFileError& e) {
            // detail() carries the bare reason, while what() puts a fixed prefix before it. Both
            // texts are pinned, so rewording either one breaks this test.
            EXPECT_EQ(e.detail(), c.detail);
            EXPECT_EQ(std::string(e.what()), "Key file loading error: " + c.detail);
        }
        EXPECT_TRUE(reporter.events.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(BatchEncryption, CancellationStopsBeforeTheNextFile) {
    TempDir dir;
    for (const char* name : {"a", "b", "c"}) write_file(dir / "in" / name, name);
    RecordingReporter reporter;
    // The four events are "started 3", the first file's "file" and "ok" lines, and "progress 33"
    // from 1 * 100 / 3. A cancelled job sends no closing "finished" line, which is why the
    // progress is the last one.
    reporter.cancel_after_files = 1;
    EXPECT_EQ(summary_of(run_batch_encryption(
                  key_file_job(dir / "in", dir / "out", write_key_file(dir)), reporter)),
              "1 ok, cancelled");
    ASSERT_EQ(reporter.events.size(), 4u);
    EXPECT_EQ(reporter.events.back(), "progress 33");
}

// Files under one chunk are read and sealed (and opened) ahead of their turn, but nothing of a
// file is written before it: a job cancelled part-way leaves exactly the pairs it reported, in
// listing order, holds no file locked once it returns, and a second job finishes every file, the
// large ones (streamed as before) among them.
TEST(BatchEncryption, FilesSealedAheadAreWrittenOnlyInTheirTurn) {
    TempDir dir;
    // Twenty files go into each of the six folders, from 100 bytes up to 100 + 119 * 37 = 4503,
    // far below a chunk. The number in the name makes each name unique across the folders, so the
    // comparison further down can work with bare file names.
    for (int i = 0; i < 120; ++i) {
        const fs::path folder = dir / "in" / ("d" + std::to_string(i % 6));
        write_file(folder / ("f" + std::to_string(i)), testing::random_content(100 + i * 37));
    }
    // Five bytes more than 1 MiB, so this one file doesn't fit in a single chunk and takes the
    // streamed way. It is the 121st file of the input.
    write_file(dir / "in" / "d2" / "large", testing::random_content((1u << 20) + 5));
    const std::string key = write_key_file(dir);
    for (const int format : {1, 2}) {
        const fs::path out = dir / ("out" + std::to_string(format));
        BatchParams params = key_file_job(dir / "in", out, key);
        params.file_format = format;
        params.perform_checksum = true;
        RecordingReporter cancelled;
        cancelled.cancel_after_files = 30;
        EXPECT_EQ(summary_of(run_batch_encryption(params, cancelled)), "30 ok, cancelled");
        // Taken from the same listing the job is expected to follow; its first 30 entries are the
        // files that had their turn before the cancellation.
        const std::vector<std::string> listed = files_in_path((dir / "in").string());
        std::vector<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
            if (entry.path().extension() == ".enc") written.push_back(name);
        }
        std::vector<std::string> first_reported;
        for (std::size_t i = 0; i < 30; ++i) {
            first_reported.push_back(fs::path(listed[i]).filename().string() + ".enc");
        }
        // The directory iterator and the listing walk the tree in different orders, so both sides
        // are sorted and compared as sets. The order of the turns still matters, as it decides
        // which 30 names are expected.
        std::sort(written.begin(), written.end());
        std::sort(first_reported.begin(), first_reported.end());
        EXPECT_EQ(written, first_reported) << "format " << format;
        EXPECT_EQ(cancelled.of_kind("ok").size(), 30u);

        // The second job uses the same parameters and the same output folder, where 30 pairs
        // already lie. It counts 121 and not 91, so existing pairs are written anew and not
        // skipped or refused.
        RecordingReporter rest;
        EXPECT_EQ(summary_of(run_batch_encryption(params, rest)), "121 ok") << format;
        // Opened ahead the same way on the way back: a decryption cancelled part-way has
        // written exactly the files it reported.
        BatchParams partly = key_file_job(out, dir / ("partly" + std::to_string(format)), key);
        RecordingReporter stopped;
        stopped.cancel_after_files = 30;
        EXPECT_EQ(
            summary_of(run_batch_decryption(partly, stopped, UnusableKeyFile::RefuseBeforeStart)),
            "30 ok, cancelled");
        std::size_t decrypted = 0;
        for (const auto& entry : fs::recursive_directory_iterator(partly.output_path)) {
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
            if (entry.is_regular_file()) ++decrypted;
        }
        EXPECT_EQ(decrypted, 30u);

        // The test doesn't tell the decryption job which file format was used, though the loop
        // covers both. The 121 "verified" events come from the checksums that perform_checksum had
        // stored while encrypting.
        BatchParams back = key_file_job(out, dir / ("back" + std::to_string(format)), key);
        RecordingReporter opened;
        EXPECT_EQ(
            summary_of(run_batch_decryption(back, opened, UnusableKeyFile::RefuseBeforeStart)),
            "121 ok");
        EXPECT_EQ(opened.of_kind("verified").size(), 121u);
        for (const auto& path : listed) {
            // Rebuilding the path relative to the input shows that the subfolders came back too,
            // not just the contents.
            const fs::path relative = fs::relative(path, dir / "in");
            EXPECT_EQ(read_file(dir / ("back" + std::to_string(format)) / relative),
                      read_file(path))
                << relative;
        }
    }
}

// Private files are created with their mode in one step, never by changing the process's umask:
// a job's files keep the usual mode while another thread writes private files.
TEST(BatchJobs, FilesGetTheUsualModeWhileAnotherThreadWritesPrivateFiles) {
    TempDir dir;
    for (int i = 0; i < 40; ++i) write_file(dir / "in" / ("f" + std::to_string(i)), "data");
    std::atomic<bool> done{false};
    // Writes the private file over and over for as long as the batch runs, so that a temporary
    // change of the umask in that writer would have many chances to spoil the mode of a batch
    // file.
    std::thread private_writer([&] {
        for (int i = 0; !done; ++i) write_private_file(dir / "private.key", "secret");
    });
    RecordingReporter reporter;
    run_batch_encryption(key_file_job(dir / "in", dir / "out", write_key_file(dir)), reporter);
    done = true;
    private_writer.join();

    // The umask can be read only by setting it, so it is set to 0 and put back at once. This comes
    // after the join, since a file created by the other thread in between would get its mode
    // without the mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        // Ordinary files ask for 0666 and lose the bits in the mask: with a mask of 022 the
        // expected mode is 0644. Comparing with the real mask keeps the test independent of the
        // environment it runs in.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << entry.path();
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir / "private.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A cancellation read between two chunks stops a large file part-way: no success, no failure,
// no temporary file, and the original (or the payload) untouched.
TEST(BatchJobs, CancellationInsideAFileLeavesNothingHalfWritten) {
    TempDir dir;
    // Six chunks of 1 MiB, enough for a stop in the third to leave a good part of the file undone.
    const std::string big = testing::random_content(6 << 20);
    write_file(dir / "in" / "big.bin", big);
    const std::string key = write_key_file(dir);

    // The whole file first, to have a pair to decrypt and a full bytes sequence to look at.
    RecordingReporter full;
    run_batch_encryption(key_file_job(dir / "in", dir / "pairs", key), full);
    ASSERT_FALSE(full.bytes.empty());
    EXPECT_EQ(full.bytes.back(),
              std::make_pair(std::uint64_t(big.size()), std::uint64_t(big.size())));
    // Pairs compare by their first member and then by the second, so sorted reports mean that the
    // count of bytes done never falls.
    EXPECT_TRUE(std::is_sorted(full.bytes.begin(), full.bytes.end()));
    BatchParams format2 = key_file_job(dir / "in", dir / "pairs2", key);
    format2.file_format = 2;
    RecordingReporter full2;
    ASSERT_EQ(summary_of(run_batch_encryption(format2, full2)), "1 ok");

    struct Case {
        const char* what;
        bool encrypt;
        BatchParams params;
        fs::path output_folder;
    };
    // Deletion and a shredding pass are switched on so that an original touched before its pair is
    // complete would show up when big.bin is read again below.
    BatchParams encrypt_delete = key_file_job(dir / "in", dir / "enc", key);
    encrypt_delete.delete_original = true;
    encrypt_delete.secure_shredding_passes = 1;
    BatchParams encrypt_format2 = encrypt_delete;
    encrypt_format2.output_path = (dir / "enc2").string();
    encrypt_format2.file_format = 2;
    const Case cases[] = {
        {"encrypt", true, encrypt_delete, dir / "enc"},
        {"decrypt", false, key_file_job(dir / "pairs", dir / "dec", key), dir / "dec"},
        {"encrypt format 2", true, encrypt_format2, dir / "enc2"},
        {"decrypt format 2", false, key_file_job(dir / "pairs2", dir / "dec2", key), dir / "dec2"},
    };
    for (const auto& c : cases) {
        RecordingReporter reporter;
        // Asked before the file and once per 1 MiB chunk: this stops it in its third chunk.
        reporter.cancel_after_checks = 3;
        const BatchOutcome outcome =
            c.encrypt
                ? run_batch_encryption(c.params, reporter)
                : run_batch_decryption(c.params, reporter, UnusableKeyFile::RefuseBeforeStart);
        EXPECT_EQ(summary_of(outcome), "0 ok, cancelled") << c.what;
        // The list ends with the file's own line: no "ok", no "failed", no progress and no
        // "finished". A "status" event would also break the comparison, so shredding can't have
        // begun.
        EXPECT_EQ(reporter.events,
                  (std::vector<std::string>{
                      "started 1", c.encrypt ? "file 1/1 big.bin" : "file 1/1 big.bin.enc"}))
            << c.what;
        // A run may be stopped before it reports any bytes, and back() on an empty vector is
        // undefined, hence the guard. If there are reports, the last must fall short of the whole
        // file.
        if (!reporter.bytes.empty()) {
            EXPECT_LT(reporter.bytes.back().first, big.size()) << c.what;
        }
        // Nothing at all below the output folder: no pair, no output, no temporary file.
        std::vector<fs::path> left;
        // The output folder may never have been created, and iterating a missing one would throw.
        // Empty folders left behind are accepted; anything else is not.
        if (fs::exists(c.output_folder)) {
            for (const auto& entry : fs::recursive_directory_iterator(c.output_folder)) {
                if (!entry.is_directory()) left.push_back(entry.path());
            }
        }
        EXPECT_TRUE(left.empty()) << c.what << ": " << (left.empty() ? "" : left.front().string());
        EXPECT_EQ(read_file(dir / "in" / "big.bin"), big) << c.what;
    }
}

// The tree mixes a file of several chunks, a highly repetitive one, an empty one and an empty
// folder, so each codec meets both the large case and the case without input.
TEST(BatchJobs, NestedTreeRoundTripsWithEveryCompression) {
    TempDir dir;
    const std::string big = testing::random_content(3 << 20);  // spans several chunks
    write_file(dir / "in" / "top.bin", big);
    write_file(dir / "in" / "deep" / "er" / "text.txt", std::string(100000, 'q'));
    write_file(dir / "in" / "deep" / "empty.dat", "");
    fs::create_directories(dir / "in" / "hollow");
    const std::string key = write_key_file(dir);

    for (const char* compression : {"No Compression", "Gzip", "Bzip2", "LZMA"}) {
        const fs::path out = dir / compression / "enc";
        const fs::path back = dir / compression / "dec";
        BatchParams params = key_file_job(dir / "in", out, key);
        params.compression = testing::compression_called(compression);
        params.perform_checksum = true;
        RecordingReporter encrypting;
        EXPECT_EQ(summary_of(run_batch_encryption(params, encrypting)), "3 ok") << compression;
        const auto sidecar =
            nlohmann::json::parse(read_file(out / "deep" / "er" / "text.txt.enc.meta"));
        // The absence of compression is stored as a JSON null and not under its display name,
        // while the three codecs are stored by name.
        if (std::string(compression) == "No Compression") {
            EXPECT_TRUE(sidecar["compression"].is_null());
        } else {
            EXPECT_EQ(sidecar["compression"], compression);
        }
        // Output folders come into being for the files in them, so an empty input folder has no
        // counterpart in the output.
        EXPECT_FALSE(fs::exists(out / "hollow"));

        // This job isn't told which compression was used, yet the same call has to open the output
        // of all four rounds.
        RecordingReporter decrypting;
        EXPECT_EQ(summary_of(run_batch_decryption(key_file_job(out, back, key), decrypting,
                                                  UnusableKeyFile::RefuseBeforeStart)),
                  "3 ok")
            << compression;
        EXPECT_EQ(read_file(back / "top.bin"), big);
        EXPECT_EQ(read_file(back / "deep" / "er" / "text.txt"), std::string(100000, 'q'));
        EXPECT_EQ(read_file(back / "deep" / "empty.dat"), "");
        EXPECT_EQ(
            std::count(decrypting.events.begin(), decrypting.events.end(), "verified top.bin.enc"),
            1);
    }
    // The input tree holds exactly what it held before: no temporary files anywhere.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(dir / "in"))
        ++entries;
    // The six are top.bin, deep, deep/er, deep/er/text.txt, deep/empty.dat and hollow: three files
    // and three folders.
    EXPECT_EQ(entries, 6u);
}

TEST(BatchDecryption, SkipsMissingSidecarsAndReportsFingerprintsAndWrongKeys) {
    TempDir dir;
    const std::string key = write_key_file(dir);
    write_file(dir / "in" / "one.txt", "one");
    // Here the input is a single file and not a folder; its pair still lands directly in the
    // output folder under the file's own name.
    BatchParams params = key_file_job(dir / "in" / "one.txt", dir / "enc", key);
    params.perform_checksum = true;
    RecordingReporter encrypting;
    run_batch_encryption(params, encrypting);

    // The only payload has no sidecar: skipped, not failed, and no progress for it.
    fs::copy_file(dir / "enc" / "one.txt.enc", dir / "lone.enc");
    RecordingReporter skipping;
    EXPECT_EQ(summary_of(run_batch_decryption(key_file_job(dir / "lone.enc", dir / "dec", key),
                                              skipping, UnusableKeyFile::RefuseBeforeStart)),
              "0 ok, 1 skipped");
    EXPECT_EQ(skipping.events, (std::vector<std::string>{"started 1", "file 1/1 lone.enc",
                                                         "skipped lone.enc", "finished 0/1"}));

    // An edited fingerprint: the file is still written and counted.
    auto sidecar = nlohmann::json::parse(read_file(dir / "enc" / "one.txt.enc.meta"));
    std::string checksum = sidecar["original_checksum"];
    // Only the case of letters changes, and that must already count as a mismatch, so the
    // fingerprint is compared as exact text. The cast to unsigned char is needed because toupper
    // is undefined for negative values.
    for (auto& c : checksum) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sidecar["original_checksum"] = checksum;
    write_file(dir / "enc" / "one.txt.enc.meta", sidecar.dump(2));
    RecordingReporter mismatching;
    const BatchOutcome mismatched =
        run_batch_decryption(key_file_job(dir / "enc", dir / "dec", key), mismatching,
                             UnusableKeyFile::RefuseBeforeStart);
    // The outcome counts the file as mismatched and not as ok, while the reporter still gets "ok"
    // and "finished 1/1". The two views differ on purpose: one judges the content, the other says
    // that the file was written.
    EXPECT_EQ(summary_of(mismatched), "0 ok, 1 mismatched");
    EXPECT_EQ(mismatched.checksum_mismatches, std::vector<std::string>{"one.txt.enc"});
    EXPECT_EQ(mismatching.events,
              (std::vector<std::string>{"started 1", "file 1/1 one.txt.enc", "mismatch one.txt.enc",
                                        "ok one.txt.enc", "progress 100", "finished 1/1"}));
    EXPECT_EQ(read_file(dir / "dec" / "one.txt"), "one");

    // Another key of the right length: authentication fails and nothing is written.
    testing::write_key_file(dir / "other.key", 'o', /*line_feed=*/false);
    RecordingReporter wrong;
    run_batch_decryption(key_file_job(dir / "enc", dir / "dec2", (dir / "other.key").string()),
                         wrong, UnusableKeyFile::RefuseBeforeStart);
    // Index 2 follows "started 1" and the "file" line. A wrong key is thus found per file during
    // the run, unlike an unusable key file, which ends the job before its first event.
    EXPECT_EQ(wrong.events[2], "failed one.txt.enc: AUTH FAILED");
    EXPECT_FALSE(fs::exists(dir / "dec2"));
}

TEST(BatchJobs, PasswordJobRoundTripsWithKeysDerivedAhead) {
    TempDir dir;
    // Sizes run from 0 to 4000 bytes with a different letter each, so f0 is empty and a mix-up
    // between files, or between the keys prepared for them, would show in the contents.
    for (int i = 0; i < 5; ++i)
        write_file(dir / "in" / ("f" + std::to_string(i)), std::string(i * 1000, 'a' + i));
    BatchParams params;
    params.input_path = (dir / "in").string();
    params.output_path = (dir / "enc").string();
    params.key_choice = Password{SecretString(std::string("hunter2"))};
    params.algo_name = "ChaCha20-Poly1305";
    // No shredding passes are set, so the originals are removed plainly and the reporter gets the
    // "Deleting" texts instead of the shredding ones.
    params.delete_original = true;
    RecordingReporter encrypting;
    EXPECT_EQ(summary_of(run_batch_encryption(params, encrypting)), "5 ok");
    EXPECT_EQ(std::count(encrypting.events.begin(), encrypting.events.end(),
                         "status Deleting original file..."),
              5);
    EXPECT_EQ(std::count(encrypting.events.begin(), encrypting.events.end(),
                         "status Original file deleted."),
              5);
    EXPECT_TRUE(fs::is_empty(dir / "in"));

    // The same parameters are turned round for decryption with delete_original still set. The
    // pairs must survive that, because the run with the wrong password below needs all five of
    // them again.
    params.input_path = (dir / "enc").string();
    params.output_path = (dir / "dec").string();
    RecordingReporter decrypting;
    EXPECT_EQ(
        summary_of(run_batch_decryption(params, decrypting, UnusableKeyFile::RefuseBeforeStart)),
        "5 ok");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read_file(dir / "dec" / ("f" + std::to_string(i))),
                  std::string(i * 1000, 'a' + i));
    }
    // With a password there is no key file to refuse beforehand, so a wrong one shows up as one
    // authentication failure for each file.
    params.key_choice = Password{SecretString(std::string("wrong"))};
    params.output_path = (dir / "dec-wrong").string();
    RecordingReporter wrong;
    EXPECT_EQ(summary_of(run_batch_decryption(params, wrong, UnusableKeyFile::RefuseBeforeStart)),
              "0 ok, 5 failed");
    EXPECT_EQ(std::count_if(wrong.events.begin(), wrong.events.end(),
                            [](const std::string& e) { return e.ends_with(": AUTH FAILED"); }),
              5);
}

TEST(BatchEncryption, ShreddingReportsItsOwnTexts) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "secret");
    BatchParams params = key_file_job(dir / "in", dir / "out", write_key_file(dir));
    params.delete_original = true;
    params.secure_shredding_passes = 2;
    RecordingReporter reporter;
    run_batch_encryption(params, reporter);
    // Events 0 and 1 are the "started" and "file" lines, so the two shredding texts must come
    // directly after them. CancelWhileShredding further down waits for the first text word for
    // word.
    EXPECT_EQ(reporter.events[2], "status Securely shredding original file...");
    EXPECT_EQ(reporter.events[3], "status Original file securely shredded.");
    EXPECT_FALSE(fs::exists(dir / "in" / "a.txt"));
}

TEST(BatchJobs, NamesThatNearlyFillAFolderEntryRoundTrip) {
    TempDir dir;
    // 245 + 4 for ".enc" + 5 for ".meta" = 254, one below the usual limit of 255 bytes for a name.
    // A temporary name made by adding even two bytes to the sidecar's name would no longer fit.
    const std::string name(245, 'n');  // ".enc.meta" brings the sidecar to 254 bytes
    write_file(dir / "in" / name, "long");
    const std::string key = write_key_file(dir);
    RecordingReporter encrypting, decrypting;
    EXPECT_EQ(
        summary_of(run_batch_encryption(key_file_job(dir / "in", dir / "enc", key), encrypting)),
        "1 ok");
    EXPECT_EQ(summary_of(run_batch_decryption(key_file_job(dir / "enc", dir / "dec", key),
                                              decrypting, UnusableKeyFile::RefuseBeforeStart)),
              "1 ok");
    EXPECT_EQ(read_file(dir / "dec" / name), "long");
}

// Makes every write past `limit` bytes of a file fail (EFBIG) while it lives.
class FileSizeLimit {
public:
    // By default SIGXFSZ kills the process when a write passes the limit; ignored, it lets the
    // write fail with EFBIG, which the engine can report. The signal stays ignored after the
    // object is gone.
    explicit FileSizeLimit(rlim_t limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit keeps its old value, as a process without
        // privileges couldn't raise it again and the destructor's restore would fail.
        const rlimit limited{limit, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    // Filled by getrlimit before the limit changes and used again by the destructor, so nested
    // objects would unwind in the right order.
    rlimit saved_{};
};

TEST(BatchJobs, AWriterThatFailsMidwayLeavesNothingBehindAndKeepsTheOriginal) {
    TempDir dir;
    // 8 MiB of random data against a limit of 3 MiB: the writer gets well into the file before it
    // fails, while small.txt stays far below the limit.
    const std::string content = testing::random_content(8 << 20);
    write_file(dir / "in" / "big.bin", content);
    write_file(dir / "in" / "small.txt", "fits");
    const std::string key = write_key_file(dir);
    BatchParams params = key_file_job(dir / "in", dir / "out", key);
    params.delete_original = true;
    RecordingReporter reporter;
    {
        // The inner block ends the limit before the checks run, since it applies to each file the
        // process writes, not just to the batch.
        const FileSizeLimit limit(3 << 20);
        EXPECT_EQ(summary_of(run_batch_encryption(params, reporter)), "1 ok, 1 failed");
    }
    const std::string failure =
        "failed big.bin: File too large: '" + (dir / "out" / "big.bin.enc").string() + "'";
    EXPECT_EQ(std::count(reporter.events.begin(), reporter.events.end(), failure), 1)
        << ::testing::PrintToString(reporter.events);
    EXPECT_EQ(read_file(dir / "in" / "big.bin"), content);
    // Deletion is decided file by file: the original whose pair was completed is gone, the one
    // whose pair failed is still there in full.
    EXPECT_FALSE(fs::exists(dir / "in" / "small.txt"));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"small.txt.enc", "small.txt.enc.meta"}));

    // The same limit on decryption: the output never appears under its name.
    fs::rename(dir / "out", dir / "enc");
    // Encrypts big.bin once more, now without the limit and into the folder that already holds the
    // pair of small.txt. The decryption below then finds one pair it can finish and one it can't.
    params = key_file_job(dir / "in" / "big.bin", dir / "enc", key);
    params.delete_original = false;
    RecordingReporter encrypting;
    ASSERT_EQ(summary_of(run_batch_encryption(params, encrypting)), "1 ok");
    RecordingReporter decrypting;
    {
        const FileSizeLimit limit(3 << 20);
        run_batch_decryption(key_file_job(dir / "enc", dir / "dec", key), decrypting,
                             UnusableKeyFile::RefuseBeforeStart);
    }
    // The large output fails at 3 MiB and must leave neither its final name nor a ".part-" file,
    // while the small one is still written.
    EXPECT_FALSE(fs::exists(dir / "dec" / "big.bin"));
    EXPECT_EQ(read_file(dir / "dec" / "small.txt"), "fits");
    for (const auto& entry : fs::directory_iterator(dir / "dec")) {
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
    }
}

// Compressible text over several chunks, so every codec holds work back until it is finished.
std::string sample_text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "record " + std::to_string(i * 7919 % 100003) + " of the sample text\n";
    }
    text.resize(size);
    return text;
}

std::vector<fs::path> files_below(const fs::path& folder) {
    std::vector<fs::path> files;
    // A folder that was never created counts as holding no files; the iterator would throw on it.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.push_back(entry.path());
    }
    return files;
}

// A compressed file's bytes count as the compressor works through them, up to the whole file, and
// the count never goes back.
TEST(BatchJobs, CompressedFilesCountTheirBytesUpToTheWholeFile) {
    TempDir dir;
    const std::string text = sample_text(12 << 20);
    write_file(dir / "in" / "big.txt", text);
    const std::string key = write_key_file(dir);
    // Size of the plain text, not of the compressed payload: both the count and the total are
    // expected in these units.
    const auto size = static_cast<std::uint64_t>(text.size());
    for (const char* compression : {"Gzip", "Bzip2", "LZMA"}) {
        BatchParams params = key_file_job(dir / "in", dir / compression, key);
        params.compression = testing::compression_called(compression);
        params.compression_level = 1;
        RecordingReporter reporter;
        ASSERT_EQ(summary_of(run_batch_encryption(params, reporter)), "1 ok") << compression;
        ASSERT_FALSE(reporter.bytes.empty()) << compression;
        EXPECT_TRUE(std::is_sorted(reporter.bytes.begin(), reporter.bytes.end())) << compression;
        EXPECT_EQ(reporter.bytes.back(), std::make_pair(size, size)) << compression;
        // The total has to be right from the first report on. If it grew or changed to the
        // compressed size along the way, a percentage worked out from it would jump.
        EXPECT_TRUE(std::all_of(reporter.bytes.begin(), reporter.bytes.end(),
                                [&](const auto& report) { return report.second == size; }))
            << compression;
    }
}

// Cancels once the whole of the current file has been counted: only the codec's own closing work
// is left then, which must stop too instead of running to its end.
class CancelOnceReadThrough : public RecordingReporter {
public:
    // The flag is never reset, so once set the answer stays yes for the rest of the job. One
    // reporter therefore serves one run.
    bool is_cancelled() override { return read_through_; }
    void on_file_bytes(std::uint64_t done, std::uint64_t total) override {
        // The base class records the bytes first, so the report that triggers the cancellation is
        // kept as well.
        RecordingReporter::on_file_bytes(done, total);
        if (done >= total) read_through_ = true;
    }

private:
    bool read_through_ = false;
};

TEST(BatchJobs, CancellationReachesEveryCompressorAndDecompressor) {
    TempDir dir;
    const std::string text = sample_text(2 << 20);
    write_file(dir / "in" / "big.txt", text);
    const std::string key = write_key_file(dir);
    for (const char* compression : {"Gzip", "Bzip2", "LZMA"}) {
        const fs::path pairs = dir / compression / "pairs";
        BatchParams params = key_file_job(dir / "in", pairs, key);
        params.compression = testing::compression_called(compression);
        params.compression_level = 1;
        // A complete pair is made first: it is the input of the decrypting half, and its payload
        // is kept in memory to compare with after each cancelled run.
        RecordingReporter whole;
        ASSERT_EQ(summary_of(run_batch_encryption(params, whole)), "1 ok");
        const std::string payload = read_file(pairs / "big.txt.enc");

        for (const bool encrypt : {true, false}) {
            const std::string what = std::string(compression) + (encrypt ? " encrypt" : " decrypt");
            const fs::path output = dir / compression / (encrypt ? "enc" : "dec");
            BatchParams job = key_file_job(encrypt ? dir / "in" : pairs, output, key);
            job.compression = testing::compression_called(compression);
            // Asks for the original's removal, so a run that took the cancelled file for finished
            // would lose big.txt, which the checks below read again.
            job.delete_original = true;
            CancelOnceReadThrough reporter;
            const BatchOutcome outcome =
                encrypt ? run_batch_encryption(job, reporter)
                        : run_batch_decryption(job, reporter, UnusableKeyFile::RefuseBeforeStart);
            EXPECT_EQ(summary_of(outcome), "0 ok, cancelled") << what;
            // No "status" line may follow, which shows that the deletion was never started, and no
            // "ok" shows that the file wasn't counted.
            EXPECT_EQ(reporter.events,
                      (std::vector<std::string>{
                          "started 1", encrypt ? "file 1/1 big.txt" : "file 1/1 big.txt.enc"}))
                << what;
            const auto left = files_below(output);
            EXPECT_TRUE(left.empty())
                << what << ": " << (left.empty() ? "" : left.front().string());
            EXPECT_EQ(read_file(dir / "in" / "big.txt"), text) << what;
            EXPECT_EQ(read_file(pairs / "big.txt.enc"), payload) << what;
        }
    }
}

// Cancels after a number of questions once shredding has begun.
class CancelWhileShredding : public RecordingReporter {
public:
    explicit CancelWhileShredding(int questions) : questions_(questions) {}
    // Because of the short circuit, questions asked before shredding aren't counted. The old value
    // is compared: with 0 the first question already cancels, with 40 the first forty are answered
    // no and the forty-first yes.
    bool is_cancelled() override { return shredding_ && asked_++ >= questions_; }
    void on_file_status(const std::string& text) override {
        RecordingReporter::on_file_status(text);
        // Shredding is recognised by its status text, compared in full; a different wording would
        // leave the flag unset and the job would run to its end.
        if (text == "Securely shredding original file...") shredding_ = true;
    }

private:
    int questions_;
    int asked_ = 0;
    bool shredding_ = false;
};

// The pair is verified before shredding begins, so a shredding cut short removes the original at
// once, says so, and the job ends as cancelled; the pair opens to the original.
TEST(BatchEncryption, CancellationCutsShreddingShortAndRemovesTheOriginal) {
    TempDir dir;
    const std::string content = testing::random_content(2 << 20);  // 32 chunks in each pass
    const std::string key = write_key_file(dir);
    // 0 stops the shredding at its first question. 40 is more than the 32 chunks of one pass and
    // less than the 96 of all three, so at one question per chunk the stop falls within the second
    // pass.
    for (const int questions : {0, 40}) {
        const fs::path root = dir / std::to_string(questions);
        write_file(root / "in" / "big.bin", content);
        BatchParams params = key_file_job(root / "in", root / "out", key);
        params.delete_original = true;
        params.secure_shredding_passes = 3;
        CancelWhileShredding reporter(questions);
        // Has to exist before the run to catch its records; being declared in the loop, it gives
        // each round its own.
        testing::LogCapture log;
        EXPECT_EQ(summary_of(run_batch_encryption(params, reporter)), "0 ok, cancelled");
        // The second shredding text, "Original file securely shredded.", must not appear: the file
        // is gone, but its passes weren't completed. The summary likewise says 0 ok although the
        // pair is whole.
        EXPECT_EQ(reporter.events,
                  (std::vector<std::string>{"started 1", "file 1/1 big.bin",
                                            "status Securely shredding original file..."}));
        const auto records = log.records();
        EXPECT_EQ(std::count(records.begin(), records.end(),
                             "WARNING - Shredding of big.bin was cut short; the file was removed "
                             "without its remaining passes."),
                  1)
            << ::testing::PrintToString(records);
        EXPECT_TRUE(files_below(root / "in").empty());

        // The original no longer exists at this point, so opening the pair is the proof that
        // nothing was lost.
        RecordingReporter decrypting;
        EXPECT_EQ(summary_of(run_batch_decryption(key_file_job(root / "out", root / "back", key),
                                                  decrypting, UnusableKeyFile::RefuseBeforeStart)),
                  "1 ok");
        EXPECT_EQ(read_file(root / "back" / "big.bin"), content);
    }
}

// What a killed run left while shredding a file given as the input lies beside it under a hidden
// name; the same command run again finishes that shredding, whether or not a file of the name is
// there again, and leaves every other hidden name alone.
TEST(BatchEncryption, ARerunFinishesTheShreddingLeftBesideAFileInput) {
    TempDir dir;
    const std::string key = write_key_file(dir);
    for (const bool input_back : {false, true}) {
        const fs::path in = dir / (input_back ? "back" : "gone");
        const fs::path leftover = in / ".big.bin.shred-Ab12Cd";
        // Three near misses of the leftover's name: another marker, another file's name, and a
        // suffix of seven characters where the leftover has six. Loose matching by prefix would
        // destroy the third.
        const fs::path others[] = {in / ".big.bin.part-Ab12Cd", in / ".other.bin.shred-Ab12Cd",
                                   in / ".big.bin.shred-Ab12Cd7"};
        for (const auto& path : others) write_file(path, "kept");
        write_file(leftover, "half shredded");
        // Left by an earlier process.
        fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1));
        if (input_back) write_file(in / "big.bin", "a new file of the name");

        BatchParams params = key_file_job(in / "big.bin", dir / "out", key);
        params.delete_original = true;
        params.secure_shredding_passes = 1;
        struct Reporter : RecordingReporter {
            // Makes a call for a missing input visible in the events. With the input gone, the
            // expected list is just "no files", so a run that found a leftover to finish must not
            // report its input as missing.
            void on_input_missing(const std::string& path) override {
                events.push_back("missing " + path);
            }
        } reporter;
        testing::LogCapture log;
        run_batch_encryption(params, reporter);
        const auto records = log.records();
        ASSERT_FALSE(records.empty());
        // The message must be the first record, so the leftover is dealt with ahead of anything
        // else the run logs.
        EXPECT_EQ(records.front(), "INFO - Finishing the shredding of " + leftover.string() +
                                       ", left by an interrupted run.");
        EXPECT_FALSE(fs::exists(leftover));
        for (const auto& path : others) EXPECT_EQ(read_file(path), "kept") << path;
        // With a new file of the name in place, the job encrypts and then removes it in the normal
        // way. Otherwise finishing the leftover was all there was to do, and the job ends without
        // files.
        if (input_back) {
            EXPECT_EQ(reporter.of_kind("ok"), std::vector<std::string>{"big.bin"});
            EXPECT_FALSE(fs::exists(in / "big.bin"));
        } else {
            EXPECT_EQ(reporter.events, std::vector<std::string>{"no files"});
        }
    }
}

TEST(FileListing, WalksFilesFirstThenSubfoldersAndSkipsFolderLinks) {
    TempDir dir;
    write_file(dir / "t" / "sub" / "inner.txt", "x");
    write_file(dir / "t" / "top.txt", "x");
    fs::create_directory_symlink(dir / "t" / "sub", dir / "t" / "link-to-sub");
    // A link whose target doesn't exist is listed like a file, whereas the link to a folder is
    // left out. Following that one would list inner.txt twice, and a link to a parent folder could
    // lead round in circles.
    fs::create_symlink(dir / "nowhere", dir / "t" / "dangling");
    std::vector<std::string> files = files_in_path((dir / "t").string());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.back(), (dir / "t" / "sub" / "inner.txt").string());
    // The order among files of one folder isn't fixed, so the two at the top are sorted while the
    // last entry stays out of it: its place after them is what the line before has checked.
    std::sort(files.begin(), files.end() - 1);
    EXPECT_EQ(files[0], (dir / "t" / "dangling").string());
    EXPECT_EQ(files[1], (dir / "t" / "top.txt").string());
    // A path that names a file is a listing of its own with that one entry, which lets a job take
    // a single file as its input.
    EXPECT_EQ(files_in_path((dir / "t" / "top.txt").string()),
              std::vector<std::string>{(dir / "t" / "top.txt").string()});
}

}  // namespace
}  // namespace orvane
