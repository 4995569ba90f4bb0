/*
 * Runs jobs through Worker and checks what a receiver gets from them: which signals, in what order
 * and wording, and which log records go with them. Jobs are either the real batch functions
 * working on temporary folders or small lambdas that return or throw at once. Most tests go
 * through run_here, which connects a SignalLog, runs the job on the calling thread and hands back
 * the finished log; the first test uses a real QThread instead. Decryption tests first encrypt
 * their own input with a second worker, then alter the key, the files or the sidecar to provoke
 * the outcome they check.
 */
#include "gui/worker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "job_fixtures.h"
#include "listed_files.h"
#include "support/base64.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::key_file_job;
using testing::LogCapture;
using testing::TempDir;
using testing::write_file;

// Every signal of a worker as one line, in the order they reached the receiver. The bytes-done
// reports are kept apart: how many there are depends on timing.
struct SignalLog {
    std::vector<std::string> lines;
    std::vector<std::pair<qint64, qint64>> bytes;

    // The connected lambdas write through this, so the log must stay alive and at the same address
    // for as long as signals can arrive. The connections end with context, and context's thread is
    // the one on which the lines are added.
    void connect_to(Worker& worker, QObject* context) {
        // The lambdas below take add by copy, because this local is gone by the time a signal
        // arrives.
        const auto add = [this](const std::string& line) { lines.push_back(line); };
        QObject::connect(&worker, &Worker::finished, context,
                         [add](const QString& result) { add("finished " + result.toStdString()); });
        QObject::connect(&worker, &Worker::error, context,
                         [add](const QString& text) { add("error " + text.toStdString()); });
        QObject::connect(&worker, &Worker::progress, context,
                         [add](int percent) { add("progress " + std::to_string(percent)); });
        QObject::connect(&worker, &Worker::file_progress, context,
                         [add](int index, int total, const QString& path) {
                             add("file " + std::to_string(index) + "/" + std::to_string(total) +
                                 " " + path.toStdString());
                         });
        QObject::connect(&worker, &Worker::current_file_status, context,
                         [add](const QString& text) { add("status " + text.toStdString()); });
        QObject::connect(&worker, &Worker::file_error, context,
                         [add](const QString& text) { add("file error " + text.toStdString()); });
        QObject::connect(&worker, &Worker::file_bytes, context,
                         [this](qint64 done, qint64 total) { bytes.emplace_back(done, total); });
    }
};

std::string write_key_file(const TempDir& dir) { return testing::write_key_file(dir / "job.key"); }

// Runs the job on the calling thread, as a direct call of run() would.
SignalLog run_here(Worker& worker) {
    SignalLog log;
    // The receiver lives on the same thread as the worker, so each signal is delivered during the
    // emit and the log is complete when run() returns, with no event loop needed. Declared after
    // the log, the receiver is destroyed first, which cuts the connections.
    QObject receiver;
    log.connect_to(worker, &receiver);
    worker.run();
    return log;
}

TEST(Worker, ReportsEachFileInOrderOnItsThreadAndGoesOnAfterAFailure) {
    TempDir dir;
    // Each file holds its own name, so all three are 5 bytes long; the byte check at the end
    // relies on that.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_file(dir / "in" / name, name);
    // A folder where b's payload should go makes b fail.
    fs::create_directories(dir / "out" / "b.txt.enc");

    Worker worker(run_batch_encryption, key_file_job(dir / "in", dir / "out", write_key_file(dir)),
                  JobKind::Encryption);
    QThread thread;
    worker.moveToThread(&thread);
    SignalLog log;
    QObject receiver;
    log.connect_to(worker, &receiver);
    // The worker belongs to the new thread by now, so run() executes there. The connection has to
    // exist before the thread starts, or the started signal would be missed.
    QObject::connect(&thread, &QThread::started, &worker, &Worker::run);
    QSignalSpy ended(&worker, &Worker::finished);
    LogCapture capture;
    thread.start();
    // Waiting also runs this thread's event loop, which delivers the signals queued for the
    // receiver in the order they were emitted.
    ASSERT_TRUE(ended.wait(30000));
    thread.quit();
    ASSERT_TRUE(thread.wait(5000));
    // Once the thread has ended it can post nothing more, so this delivers whatever is still
    // queued and the log can be compared as a whole.
    QCoreApplication::processEvents();

    // Whole percentages of the files handled, rounded down: 1 of 3 gives 33, 2 of 3 gives 66. The
    // failed file counts as handled, so the last value is still 100.
    const char* const percents[] = {"33", "66", "100"};
    std::vector<std::string> expected;
    // The expected order is taken from the listing itself, so the test does not assume that the
    // files come back as a, b, c.
    const auto files = testing::files_in_path((dir / "in").string());
    ASSERT_EQ(files.size(), 3u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::path(files[i]).filename().string();
        expected.push_back("file " + std::to_string(i + 1) + "/3 " + files[i]);
        expected.push_back("status Processing: " + name);
        if (name == "b.txt") {
            expected.push_back("file error Failed to encrypt b.txt: Is a directory: '" +
                               (dir / "out" / "b.txt.enc").string() + "'");
        }
        expected.push_back(std::string("progress ") + percents[i]);
    }
    // Two of three, because b.txt failed; a failed file does not turn the end of the job into an
    // error signal.
    expected.push_back("finished 2 file(s) encrypted successfully!");
    EXPECT_EQ(log.lines, expected);

    ASSERT_FALSE(log.bytes.empty());
    for (const auto& [done, total] : log.bytes) EXPECT_LE(done, total);
    // How many reports arrive is a matter of timing, but a 5-byte file that is done must have been
    // reported as 5 of 5.
    EXPECT_NE(std::find(log.bytes.begin(), log.bytes.end(), std::pair<qint64, qint64>(5, 5)),
              log.bytes.end());

    // The failure shown to the receiver must also be in the log, with the same words.
    const auto records = capture.records();
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "ERROR - Failed to encrypt b.txt: Is a directory: '" +
                            (dir / "out" / "b.txt.enc").string() + "'"),
              records.end());
}

TEST(Worker, DecryptionWordsItsFailuresAndSkips) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "alpha");
    Worker encrypt(run_batch_encryption, key_file_job(dir / "in", dir / "enc", write_key_file(dir)),
                   JobKind::Encryption);
    ASSERT_EQ(run_here(encrypt).lines.back(), "finished 1 file(s) encrypted successfully!");
    // This file has no .meta beside it, so it fails for a different reason than a.txt.enc, which
    // has its sidecar but gets the wrong key.
    write_file(dir / "enc" / "lost.enc", "no sidecar");
    const std::string wrong_key = (dir / "wrong.key").string();
    testing::write_key_file(wrong_key, 'w');

    // The lambda supplies the third argument of run_batch_decryption, as a worker calls its job
    // with just the parameters and the reporter.
    Worker decrypt(
        [](const BatchParams& params, BatchReporter& reporter) {
            return run_batch_decryption(params, reporter, UnusableKeyFile::RefuseBeforeStart);
        },
        key_file_job(dir / "enc", dir / "dec", wrong_key), JobKind::Decryption);
    const SignalLog log = run_here(decrypt);
    const std::vector<std::string> errors = [&] {
        std::vector<std::string> found;
        for (const auto& line : log.lines) {
            if (line.rfind("file error ", 0) == 0) found.push_back(line);
        }
        // Sorted so that the comparison does not depend on which file was listed first; "Failed"
        // comes before "Metadata".
        std::sort(found.begin(), found.end());
        return found;
    }();
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "file error Failed to decrypt a.txt.enc: Decryption failed: Invalid password or "
                  "corrupted file.",
                  "file error Metadata file (.meta) not found. Manual configuration required.",
              }));
    EXPECT_EQ(log.lines.back(), "finished 0 file(s) decrypted successfully!");
}

TEST(Worker, AJobOverNoFilesOnlyFinishes) {
    TempDir dir;
    fs::create_directories(dir / "empty");
    // The test never creates "none.key", yet no error is expected: with no files to encrypt, the
    // job finishes without complaining about its key.
    Worker worker(run_batch_encryption, key_file_job(dir / "empty", dir / "out", "none.key"),
                  JobKind::Encryption);
    const SignalLog log = run_here(worker);
    EXPECT_EQ(log.lines, std::vector<std::string>{"finished 0 file(s) encrypted successfully!"});
}

TEST(Worker, AnInputThatVanishedBeforeTheListingIsAFailedItem) {
    TempDir dir;
    const std::string gone = (dir / "typo").string();
    Worker worker(run_batch_encryption, key_file_job(gone, dir / "out", write_key_file(dir)),
                  JobKind::Encryption);
    LogCapture capture;
    const std::string text = "The input path does not exist: '" + gone + "'";
    // The missing input is reported as a file error, without the file, status or progress lines
    // that a listed file gets, and the job still finishes with a count of 0.
    EXPECT_EQ(run_here(worker).lines,
              (std::vector<std::string>{"file error " + text,
                                        "finished 0 file(s) encrypted successfully!"}));
    EXPECT_EQ(capture.records(), std::vector<std::string>{"ERROR - " + text});
}

TEST(Worker, AFingerprintMismatchIsLeftOutOfTheDecryptedCount) {
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt"}) write_file(dir / "in" / name, name);
    const std::string key = write_key_file(dir);
    BatchParams params = key_file_job(dir / "in", dir / "enc", key);
    // Makes the encryption store a fingerprint in each sidecar, which the test then falsifies for
    // one file.
    params.perform_checksum = true;
    Worker encrypt(run_batch_encryption, params, JobKind::Encryption);
    ASSERT_EQ(run_here(encrypt).lines.back(), "finished 2 file(s) encrypted successfully!");
    const fs::path sidecar = dir / "enc" / "a.txt.enc.meta";
    auto metadata = nlohmann::json::parse(testing::read_file(sidecar));
    // Just the stored fingerprint changes and the encrypted data stays as it was, so a.txt.enc
    // still decrypts and fails at the comparison alone.
    metadata["original_checksum"] = std::string(64, '0');
    write_file(sidecar, metadata.dump(4));

    Worker decrypt(
        [](const BatchParams& p, BatchReporter& reporter) {
            return run_batch_decryption(p, reporter, UnusableKeyFile::RefuseBeforeStart);
        },
        key_file_job(dir / "enc", dir / "dec", key), JobKind::Decryption);
    // SignalLog does not connect this signal, so a spy has to catch it.
    QSignalSpy mismatches(&decrypt, &Worker::checksum_mismatch);
    const SignalLog log = run_here(decrypt);
    ASSERT_EQ(mismatches.size(), 1);
    EXPECT_EQ(mismatches.at(0).at(0).toString(),
              "Checksum mismatch for a.txt.enc! File may be corrupted.");
    // Two files went in; the mismatch takes a.txt out of the count and leaves b.txt.
    EXPECT_EQ(log.lines.back(), "finished 1 file(s) decrypted successfully!");
}

TEST(Worker, WipesItsCopyOfThePasswordOrKeyPathWhenTheJobReturns) {
    struct Case {
        const char* name;
        bool throws;
    };
    // The wipe has to happen on both ways out of the job, a normal return and an exception.
    for (const Case c : {Case{"returns", false}, Case{"throws", true}}) {
        const BatchParams* seen = nullptr;
        BatchParams params;
        params.input_path = "/in";
        params.key_choice = Password{SecretString(
            std::string("correct horse battery staple, long enough to live on the heap"))};
        Worker worker(
            [&seen, throws = c.throws](const BatchParams& p, BatchReporter&) -> BatchOutcome {
                // Keeps the address of the parameters the worker passes in, so that they can be
                // inspected after the job. The pointer is followed while the worker is still in
                // scope.
                seen = &p;
                // Shows that the password was still whole while the job ran, so the emptiness
                // found later comes from the wipe.
                EXPECT_EQ(std::get<Password>(p.key_choice).secret.size(), 61u);
                if (throws) throw KeyFileError("x");
                return BatchOutcome{};
            },
            params, JobKind::Encryption);
        run_here(worker);
        ASSERT_NE(seen, nullptr) << c.name;
        const SecretString& secret = std::get<Password>(seen->key_choice).secret;
        EXPECT_TRUE(secret.empty()) << c.name;
        // A capacity equal to that of a fresh SecretString means the heap buffer was given up, not
        // merely marked as empty.
        EXPECT_EQ(secret.capacity(), SecretString().capacity()) << c.name;
        // The other parameters stay as they were; the wipe is limited to the key choice.
        EXPECT_EQ(seen->input_path, "/in") << c.name;
    }
}

TEST(Worker, AnUnusableKeyFileGivesOnlyTheErrorAndOneRecordWithItsTrace) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "a");
    write_file(dir / "k.txt", "whatever");
    Worker worker(run_batch_encryption,
                  key_file_job(dir / "in", dir / "out", (dir / "k.txt").string()),
                  JobKind::Encryption);
    LogCapture capture;
    const SignalLog log = run_here(worker);

    const std::string text =
        "Key file loading error: Failed to load key from file: Unsupported key file extension. Use "
        ".pem or .key";
    // A failure of the whole job replaces the finished signal, and no file is announced before it.
    EXPECT_EQ(log.lines, std::vector<std::string>{"error " + text});
    // The key file's loader logs its own record; the worker adds exactly one.
    std::vector<std::string> errors;
    for (const auto& record : capture.records()) {
        if (record.rfind("ERROR - Worker", 0) == 0) errors.push_back(record);
    }
    EXPECT_EQ(errors, std::vector<std::string>{"ERROR - Worker thread error: " + text +
                                               "; trace: orvane::KeyFileError: " + text});
}

TEST(Worker, AFailureOutsideTheJobsOwnBecomesTheErrorToo) {
    // An int is not a std::exception and carries no message, hence the fixed text. The empty
    // parameters do no harm, as the job never reads them.
    Worker worker([](const BatchParams&, BatchReporter&) -> BatchOutcome { throw 42; }, {},
                  JobKind::Decryption);
    EXPECT_EQ(run_here(worker).lines, std::vector<std::string>{"error Unknown error"});
}

TEST(Worker, CancelledBeforeItStartsEmitsNothing) {
    TempDir dir;
    for (const char* name : {"a", "b"}) write_file(dir / "in" / name, name);
    Worker worker(run_batch_encryption, key_file_job(dir / "in", dir / "out", write_key_file(dir)),
                  JobKind::Encryption);
    LogCapture capture;
    // The request comes before run(), so the job must notice it before it announces its first
    // file.
    worker.cancel();
    const SignalLog log = run_here(worker);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_TRUE(log.bytes.empty());
    EXPECT_FALSE(fs::exists(dir / "out" / "a.enc"));
    EXPECT_EQ(capture.records(),
              std::vector<std::string>{"INFO - Worker thread cancellation requested."});

    // A cancelled job that fails as a whole stays silent as well.
    Worker failing(
        [](const BatchParams&, BatchReporter&) -> BatchOutcome { throw KeyFileError("x"); }, {},
        JobKind::Encryption);
    failing.cancel();
    // Without the cancellation this exception would arrive as an error line, as in the tests
    // above.
    EXPECT_TRUE(run_here(failing).lines.empty());
}

}  // namespace
}  // namespace orvane
