/*
 * Walks a job's files one by one on the calling thread and turns what each step returns or throws
 * into reports and an entry of the outcome. run_per_file drives a PerFileLoop, where take_up runs
 * the step for one file, succeed or fail records the result, and finish runs the job's closing
 * step. A file that fails does not stop the walk, while a cancellation does. The free functions
 * beside it classify failures and report outputs and jobs without files.
 */
#include "engine/batch_loop.h"

#include <cerrno>

#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/stream_watch.h"
#include "format/crypto.h"
#include "format/payload.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "support/base64.h"
#include "support/file_descriptor.h"

namespace orvane {

namespace {

// EFBIG, a write past a file size limit, counts as lack of space here, because TooLarge stands for
// the limit of the format itself. An error number not listed falls back to the general word.
FileReason reason_of_errno(int error_number) {
    switch (error_number) {
        case ENOENT:
            return FileReason::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileReason::PermissionDenied;
        // Something of the wrong kind already stands where the job writes.
        case EEXIST:
        case ENOTEMPTY:
        case EISDIR:
        case ENOTDIR:
            return FileReason::Exists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileReason::NoSpace;
        case ENAMETOOLONG:
            return FileReason::NameTooLong;
        default:
            return FileReason::Error;
    }
}

}  // namespace

// A JobFailure carries its own word and a FileError its error number, so these two are asked
// first; the types after them each stand for one fixed word. AuthenticationError has no test here
// because take_up catches it in a handler of its own.
FileReason reason_of(const std::exception& failure) {
    if (const auto* job = dynamic_cast<const JobFailure*>(&failure)) return job->reason;
    if (const auto* file = dynamic_cast<const FileError*>(&failure)) {
        return reason_of_errno(file->error_number());
    }
    if (dynamic_cast<const KeyTypeError*>(&failure)) return FileReason::WrongKeyType;
    if (dynamic_cast<const NotARecipientError*>(&failure)) return FileReason::NotARecipient;
    if (dynamic_cast<const PayloadError*>(&failure) || dynamic_cast<const Base64Error*>(&failure)) {
        return FileReason::BadSidecar;
    }
    return FileReason::Error;
}

namespace {

// Holds the files and the reporter by reference, so both must outlive the loop; run_per_file
// ensures this by building it as a temporary for one run. outcome_ and processed_ add up from file
// to file and are not reset, so an object serves a single run.
class PerFileLoop {
public:
    PerFileLoop(const std::vector<ListedInput>& files, BatchReporter& reporter,
                const char* done_word)
        : files_(files), reporter_(reporter), done_word_(done_word) {
        outcome_.total_files = static_cast<int>(files.size());
    }

    BatchOutcome run(const FileStep& step, const JobEnd& end) {
        reporter_.on_batch_started(outcome_.total_files);
        for (std::size_t index = 0; index < files_.size(); ++index) {
            // Cancellation is asked before the file's start is reported, so a job stopped by this
            // first test leaves no file half reported. take_up answers false when the cancellation
            // comes during a file.
            if (reporter_.is_cancelled() || !take_up(index, step)) {
                outcome_.cancelled = true;
                // What the files done so far wrote is theirs to keep.
                finish(end);
                return outcome_;
            }
        }
        finish(end);
        // A file with a checksum mismatch was written too, so it counts here although
        // outcome_.succeeded leaves it out: 3 matching and 1 mismatched of 5 files report 4 of 5.
        // A cancelled job returns above without this call.
        reporter_.on_batch_finished(
            outcome_.succeeded + static_cast<int>(outcome_.checksum_mismatches.size()),
            outcome_.total_files);
        return outcome_;
    }

private:
    void finish(const JobEnd& end) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (!end) return;
        // A failure of the closing step is kept in not_durable instead of being passed on, so the
        // caller still receives the counts of the files already done.
        try {
            end();
        } catch (const std::exception& e) {
            logger().error(e.what());
            outcome_.not_durable = e.what();
        }
    }

    // Answers false when the job was cancelled during the file.
    bool take_up(std::size_t index, const FileStep& step) {
        const ListedInput& file = files_[index];
        reporter_.on_file_started(static_cast<int>(index) + 1, outcome_.total_files, file.path);
        const std::string name = file_name_of(file.path);
        if (!file.problem.empty()) {
            fail(name, file.problem,
                 file.unreadable_folder ? FileReason::Unreadable : FileReason::NotAFile);
        } else {
            try {
                const FileVerdict verdict = step(index, file.path);
                if (verdict == FileVerdict::Skipped) {
                    // A skipped file was left alone, neither done nor failed: it moves no
                    // progress. It still counts as processed, so the files after it show the
                    // share of the whole job that is behind them.
                    reporter_.on_file_skipped(name);
                    outcome_.skipped.push_back(name);
                    ++processed_;
                    return true;
                }
                succeed(name, verdict);
            } catch (const JobCancelled&) {
                // The interrupted file enters none of the outcome's lists and gets no closing
                // report. Handlers are tried in order, so the specific ones must stay ahead of the
                // one for std::exception.
                return false;
            } catch (const AuthenticationError&) {
                fail(name, reporter_.authentication_failure_text(), FileReason::WrongKeyOrAltered);
            } catch (const std::exception& e) {
                fail(name, e.what(), reason_of(e));
            }
        }
        ++processed_;
        // Failed files move the progress as well as finished ones. Of 4 files with the second
        // skipped, the reports are 25, 75 and 100.
        reporter_.on_progress(progress_percent(processed_, outcome_.total_files));
        return true;
    }

    void succeed(const std::string& name, FileVerdict verdict) {
        // A mismatched file still gets the log line and the success report below; only its place
        // in the outcome differs.
        if (verdict == FileVerdict::ChecksumMismatch) {
            outcome_.checksum_mismatches.push_back(name);
        } else {
            ++outcome_.succeeded;
        }
        logger().info(std::string("Successfully ") + done_word_ + ": " + name);
        reporter_.on_file_succeeded(name);
    }

    void fail(const std::string& name, const std::string& reason, FileReason code) {
        reporter_.on_file_failure_reason(code);
        reporter_.on_file_failed(name, reason);
        outcome_.failed.push_back({name, reason, code});
    }

    const std::vector<ListedInput>& files_;
    BatchReporter& reporter_;
    const char* done_word_;
    BatchOutcome outcome_;
    int processed_ = 0;
};

}  // namespace

BatchOutcome run_per_file(const std::vector<ListedInput>& files, BatchReporter& reporter,
                          const char* done_word, const FileStep& step, const JobEnd& end) {
    return PerFileLoop(files, reporter, done_word).run(step, end);
}

void refuse_existing_output(const std::filesystem::path& target) {
    throw JobFailure("'" + target.string() +
                         "' already exists; it was left as it was and nothing " + "was written.",
                     FileReason::Exists);
}

void report_output(const std::filesystem::path& output,
                   const std::optional<std::filesystem::path>& replaced, BatchReporter& reporter) {
    reporter.on_file_output(output.string());
    if (!replaced) return;
    const std::string name = replaced->filename().string();
    logger().warning(loc().get_string("output_replaced", {{"name", name}}));
    reporter.on_output_replaced(name);
}

BatchOutcome report_no_files(const std::string& input_path, bool input_missing,
                             BatchReporter& reporter) {
    BatchOutcome outcome;
    // An input that exists but holds no files skips this step, and had_problems() then answers
    // false for the outcome.
    if (input_missing) {
        reporter.on_input_missing(input_path);
        outcome.input_missing = true;
    }
    reporter.on_no_files();
    return outcome;
}

}  // namespace orvane
