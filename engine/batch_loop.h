#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch.h"

namespace orvane {

// What became of one file that its job went through without a failure.
enum class FileVerdict {
    Succeeded,
    ChecksumMismatch,  // written, but its fingerprint did not match
    Skipped,           // left alone; see run_per_file
};

// The work of a job on its file number `index` (0-based) at `path`. It throws JobCancelled to
// stop the job, AuthenticationError when the key did not open the file, and any other
// std::exception to fail the file with the exception's text.
using FileStep = std::function<FileVerdict(std::size_t index, const std::string& path)>;

// Makes what a job wrote durable once its files are done or it was cancelled; throws
// std::exception with the text to show when it could not.
using JobEnd = std::function<void()>;

// The walk over a job's files, the same for both directions: reports the batch's start, then for
// each file in order asks for cancellation, reports the file's start, runs `step` (a failed item
// of the listing fails without it), reports how the file ended and the progress, runs `end` (when
// given) and at last reports the batch's end. `done_word` ("encrypted") goes into the log line of
// a file that succeeded.
BatchOutcome run_per_file(const std::vector<ListedInput>& files, BatchReporter& reporter,
                          const char* done_word, const FileStep& step, const JobEnd& end = {});

// The fixed word of a failure, from where it arose: the thrower's type and what it carries.
FileReason reason_of(const std::exception& failure);

// Throws the refusal of a file whose output `target` already exists (a no-clobber job).
[[noreturn]] void refuse_existing_output(const std::filesystem::path& target);

// Reports the output of the current file, once it is in place, and the file it replaced when
// `replaced` names one (logged as a warning too).
void report_output(const std::filesystem::path& output,
                   const std::optional<std::filesystem::path>& replaced, BatchReporter& reporter);

// The end of a job that found no file: a missing input is reported first when `input_missing`.
BatchOutcome report_no_files(const std::string& input_path, bool input_missing,
                             BatchReporter& reporter);

}  // namespace orvane
