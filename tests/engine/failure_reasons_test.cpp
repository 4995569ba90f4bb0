/*
 * Provokes one failure at a time in batch encryption or decryption and compares the FileReason
 * that comes back, rather than the message text. Every case starts from the same sealed pair, made
 * by seal_one in a fresh folder, and then spoils one thing before running a job. The last test
 * looks at the same codes from the reporter's side, with a good and a damaged pair in one job.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/batch.h"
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

// Settings not named here keep their defaults, so a case that needs another one, such as
// format1_limit, changes the returned value.
BatchParams job(const fs::path& input, const fs::path& output, const std::string& password) {
    return BatchParams{.input_path = input.string(),
                       .output_path = output.string(),
                       .key_choice = Password{SecretString(password)},
                       .algo_name = "AES"};
}

// Seals `in/a.txt` ("attack at dawn") into `enc/` under the password "right".
void seal_one(const TempDir& dir) {
    write_file(dir / "in" / "a.txt", "attack at dawn");
    RecordingReporter reporter;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(run_batch_encryption(job(dir / "in", dir / "enc", "right"), reporter).succeeded, 1);
    ASSERT_EQ(reporter.outputs, std::vector<std::string>{(dir / "enc" / "a.txt.enc").string()});
}

// Changes one bit and keeps the length, so nothing but the content can give the damage away. The
// file must not be empty, since back() needs a last byte.
void flip_last_byte(const fs::path& path) {
    std::string bytes = read_file(path);
    bytes.back() = static_cast<char>(bytes.back() ^ 1);
    write_file(path, bytes);
}

// Each failure carries the fixed word of where it arose, whatever its text says.
TEST(FailureReasons, EachFailureCarriesTheWordOfItsCause) {
    struct Case {
        const char* what;
        std::function<BatchOutcome(const TempDir&)> run;
        FileReason expected;
    };
    // The reporter ends with the call; the cases need only the returned outcome.
    const auto decrypt = [](const TempDir& dir, const std::string& password) {
        RecordingReporter reporter;
        return run_batch_decryption(job(dir / "enc", dir / "dec", password), reporter,
                                    UnusableKeyFile::FailEachFile);
    };
    const Case cases[] = {
        {"wrong password", [&](const TempDir& dir) { return decrypt(dir, "wrong"); },
         FileReason::WrongKeyOrAltered},
        {"altered payload",
         [&](const TempDir& dir) {
             // The password is right here, yet the expected word is the same as for a wrong one:
             // the two causes are not told apart.
             flip_last_byte(dir / "enc" / "a.txt.enc");
             return decrypt(dir, "right");
         },
         FileReason::WrongKeyOrAltered},
        {"sidecar that is no JSON",
         [&](const TempDir& dir) {
             write_file(dir / "enc" / "a.txt.enc.meta", "{not json");
             return decrypt(dir, "right");
         },
         FileReason::BadSidecar},
        {"key-file pair opened with a password",
         [&](const TempDir& dir) {
             // Only the stated key source changes; the payload and the password would still fit.
             // The job must refuse on that statement alone.
             auto sidecar = nlohmann::json::parse(read_file(dir / "enc" / "a.txt.enc.meta"));
             sidecar["key_source"] = "file";
             write_file(dir / "enc" / "a.txt.enc.meta", sidecar.dump());
             return decrypt(dir, "right");
         },
         FileReason::WrongKeyType},
        {"a file where the output folder goes",
         [&](const TempDir& dir) {
             // A plain file takes the name of the output folder, so the folder cannot be created,
             // and the input file is reported as failed.
             write_file(dir / "dec", "in the way");
             return decrypt(dir, "right");
         },
         FileReason::Exists},
        {"a FIFO among the inputs",
         [&](const TempDir& dir) {
             // With a.txt gone the pipe is the only input, which keeps the outcome at exactly one
             // failure. Opening a FIFO to read normally blocks until a writer appears, so a job
             // that opened it as a regular file could hang here.
             fs::remove(dir / "in" / "a.txt");
             ::mkfifo((dir / "in" / "pipe").c_str(), 0600);
             RecordingReporter reporter;
             return run_batch_encryption(job(dir / "in", dir / "enc2", "right"), reporter);
         },
         FileReason::NotAFile},
        {"too large for format 1",
         [&](const TempDir& dir) {
             BatchParams params = job(dir / "in", dir / "enc2", "right");
             // The sealed text is 14 bytes long, so a limit of 4 is enough to refuse it without a
             // huge file.
             params.format1_limit = 4;
             RecordingReporter reporter;
             return run_batch_encryption(params, reporter);
         },
         FileReason::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since the cases alter or remove files.
        TempDir dir;
        seal_one(dir);
        const BatchOutcome outcome = c.run(dir);
        // Fatal, because failed[0] is read next.
        ASSERT_EQ(outcome.failed.size(), 1u);
        EXPECT_EQ(outcome.failed[0].code, c.expected) << outcome.failed[0].reason;
    }
}

// The reporter hears the word just before the failure, and an output only once it is in place.
TEST(FailureReasons, TheReporterHearsTheWordAndTheOutputsWritten) {
    TempDir dir;
    seal_one(dir);
    // Copying payload and sidecar together gives a second complete pair under the same password;
    // only the flipped byte then makes b.txt fail.
    fs::copy_file(dir / "enc" / "a.txt.enc", dir / "enc" / "b.txt.enc");
    fs::copy_file(dir / "enc" / "a.txt.enc.meta", dir / "enc" / "b.txt.enc.meta");
    flip_last_byte(dir / "enc" / "b.txt.enc");
    RecordingReporter reporter;
    const BatchOutcome outcome = run_batch_decryption(job(dir / "enc", dir / "dec", "right"),
                                                      reporter, UnusableKeyFile::FailEachFile);
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_EQ(reporter.reasons, std::vector<FileReason>{FileReason::WrongKeyOrAltered});
    EXPECT_EQ(reporter.outputs, std::vector<std::string>{(dir / "dec" / "a.txt").string()});
    EXPECT_EQ(read_file(dir / "dec" / "a.txt"), "attack at dawn");
}

}  // namespace
}  // namespace orvane
