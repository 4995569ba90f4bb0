/*
 * Turns the callbacks of a job into JSON Lines on the original standard output. on_file_started
 * opens a file and clears what the last one left, later callbacks gather its output path, warnings
 * and reason, and an outcome callback counts the file and calls emit, which writes one line and
 * closes it. finish must come last, as it writes the totals. A JsonLinesStream has to be built
 * before any output that must stay out of the JSON.
 */
#include "cli/json_reporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "cli/interrupt.h"
#include "foundation/localization.h"
#include "foundation/logger.h"

namespace orvane {

namespace {

// reason_words returns the words in this order and reason_word takes the first match, so a new
// FileReason needs a row here or it is reported as "error".
constexpr std::pair<FileReason, std::string_view> REASON_WORDS[] = {
    {FileReason::WrongKeyOrAltered, "wrong_key_or_altered"},
    {FileReason::WrongKeyType, "wrong_key_type"},
    {FileReason::NotARecipient, "not_a_recipient"},
    {FileReason::MissingSidecar, "missing_sidecar"},
    {FileReason::BadSidecar, "bad_sidecar"},
    {FileReason::Unreadable, "unreadable"},
    {FileReason::NotAFile, "not_a_file"},
    {FileReason::NotFound, "not_found"},
    {FileReason::PermissionDenied, "permission_denied"},
    {FileReason::Exists, "exists"},
    {FileReason::InUse, "in_use"},
    {FileReason::WouldReplaceInput, "would_replace_input"},
    {FileReason::NameTooLong, "name_too_long"},
    {FileReason::NoSpace, "no_space"},
    {FileReason::TooLarge, "too_large"},
    {FileReason::CompressionFailed, "compression_failed"},
    {FileReason::DecompressionFailed, "decompression_failed"},
    {FileReason::VerifyFailed, "verify_failed"},
    {FileReason::ShredFailed, "shred_failed"},
    {FileReason::ChecksumMismatch, "checksum_mismatch"},
    {FileReason::Cancelled, "cancelled"},
    {FileReason::Error, "error"},
};

// The size of a regular file, or -1 when there is none to tell.
std::int64_t size_of(const std::string& path) {
    struct stat info {};
    // stat follows a symbolic link, so the size is the target's. An empty file gives 0, which
    // stays distinct from -1.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace

std::string_view reason_word(FileReason reason) {
    for (const auto& [known, word] : REASON_WORDS) {
        if (known == reason) return word;
    }
    return "error";
}

std::vector<std::string_view> reason_words() {
    std::vector<std::string_view> words;
    for (const auto& entry : REASON_WORDS) words.push_back(entry.second);
    return words;
}

JsonLinesStream::JsonLinesStream() {
    // Text still buffered goes to the real standard output before descriptor 1 changes its target;
    // flushed later, it would end up on standard error.
    std::fflush(stdout);
    // Takes the lowest free number from 3 up, so the slot of a closed standard descriptor is not
    // used, and close-on-exec keeps programs started later from inheriting it.
    const int json_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (json_fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        throw std::runtime_error(std::string("Cannot set up JSON output: ") + std::strerror(errno));
    }
    out_ = ::fdopen(json_fd, "w");
    if (!out_) {
        ::close(json_fd);
        throw std::runtime_error(std::string("Cannot set up JSON output: ") + std::strerror(errno));
    }
}

JsonLinesStream::~JsonLinesStream() {
    if (out_) std::fclose(out_);
}

void JsonLinesStream::write(const nlohmann::ordered_json& object) {
    // Paths need not be UTF-8; a byte that is not becomes U+FFFD rather than breaking the line.
    const std::string line =
        object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
    // Flushing after each line lets a reader follow the job while it runs. A failure is reported
    // and not thrown, so it does not stop the job.
    if (std::fflush(out_) != 0) {
        std::fprintf(stderr, "JSON line dropped: %s\n", std::strerror(errno));
    }
}

JsonReporter::JsonReporter(JobKind kind, JsonLinesStream& out)
    : ConsoleReporter(kind, false), out_(out) {}

void JsonReporter::on_input_missing(const std::string& path) {
    path_ = path;
    output_.reset();
    input_bytes_ = -1;
    failure_ = FileReason::NotFound;
    ++failed_;
    // emit drops the line unless a file is open, so the missing input is opened here.
    file_open_ = true;
    emit("failed", FileReason::NotFound, loc().get_string("input_path_missing", {{"path", path}}));
}

void JsonReporter::on_file_started(int index, int total_files, const std::string& file_path) {
    ConsoleReporter::on_file_started(index, total_files, file_path);
    file_open_ = true;
    path_ = file_path;
    output_.reset();
    mismatch_ = false;
    replaced_ = false;
    warnings_.clear();
    // Stands as the reason when on_file_failed comes without on_file_failure_reason before it.
    failure_ = FileReason::Error;
    // An encryption may remove its input, so its size is taken before the work starts.
    input_bytes_ = kind() == JobKind::Encryption ? size_of(file_path) : -1;
}

void JsonReporter::on_checksum_mismatch(const std::string& name) {
    ConsoleReporter::on_checksum_mismatch(name);
    // Only noted here: on_file_succeeded has to follow, and then writes "mismatch" and counts a
    // failure instead of a success.
    mismatch_ = true;
}

void JsonReporter::on_file_succeeded(const std::string& name) {
    ConsoleReporter::on_file_succeeded(name);
    if (mismatch_) {
        ++failed_;
        emit("mismatch", FileReason::ChecksumMismatch, checksum_mismatch_text(name));
    } else {
        ++succeeded_;
        emit("ok", std::nullopt, succeeded_text(name));
    }
}

void JsonReporter::on_file_warning(const std::string& text) { warnings_ += " " + text; }

void JsonReporter::on_file_failure_reason(FileReason reason) { failure_ = reason; }

void JsonReporter::on_file_failed(const std::string& name, const std::string& text) {
    ConsoleReporter::on_file_failed(name, text);
    ++failed_;
    emit("failed", failure_, failed_text(name, text));
}

void JsonReporter::on_file_skipped(const std::string& name) {
    ConsoleReporter::on_file_skipped(name);
    ++skipped_;
    emit("skipped", FileReason::MissingSidecar, skipped_text(name));
}

void JsonReporter::on_file_output(const std::string& path) { output_ = path; }

void JsonReporter::on_output_replaced(const std::string&) { replaced_ = true; }

void JsonReporter::emit(std::string_view status, std::optional<FileReason> reason,
                        const std::string& message) {
    // The first outcome of a file wins; a later one writes no second line.
    if (!file_open_) return;
    file_open_ = false;
    // An encryption reports the input size taken at the start. Otherwise the output is measured
    // now, so on_file_output must have come before; without a path the value is -1, printed as
    // null.
    const std::int64_t bytes = kind() == JobKind::Encryption ? input_bytes_
                               : output_                     ? size_of(*output_)
                                                             : -1;
    nlohmann::ordered_json line;
    line["path"] = path_;
    // A default-built json value is null, and ordered_json prints the members in the order they
    // are assigned here.
    line["output"] = output_ ? nlohmann::ordered_json(*output_) : nlohmann::ordered_json();
    line["status"] = status;
    line["reason"] =
        reason ? nlohmann::ordered_json(reason_word(*reason)) : nlohmann::ordered_json();
    line["message"] = status == "ok" ? message : message + warnings_;
    line["bytes"] = bytes >= 0 ? nlohmann::ordered_json(bytes) : nlohmann::ordered_json();
    if (replaced_) line["replaced"] = true;
    out_.write(line);
}

void JsonReporter::finish(int exit_status) {
    const bool cancelled = interrupt_signal() != 0;
    // A file still open after a signal had no outcome callback. It is counted as failed and gets
    // its line before the summary, whose totals then include it.
    if (file_open_ && cancelled) {
        ++failed_;
        emit("failed", FileReason::Cancelled, loc().get_string("operation_cancelled"));
    }
    nlohmann::ordered_json summary;
    summary["succeeded"] = succeeded_;
    summary["failed"] = failed_;
    summary["skipped"] = skipped_;
    summary["cancelled"] = cancelled;
    summary["exit"] = exit_status;
    out_.write({{"summary", summary}});
}

}  // namespace orvane
