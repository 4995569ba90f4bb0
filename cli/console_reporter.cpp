/*
 * Turns the callbacks of a running batch into log records, lines on standard output and a progress
 * line on standard error. A file starts with begin_file, which sets the name and clock that
 * on_file_bytes then draws from; the callbacks that end a file or the batch erase that line before
 * printing. The job kind picks between the encryption and decryption wording. VerificationReporter
 * reuses the decryption wording for failures but replaces the start, success and closing lines.
 */
#include "cli/console_reporter.h"

#include <unistd.h>

#include <cstdio>

#include "cli/interrupt.h"
#include "engine/job_paths.h"
#include "foundation/logger.h"

namespace orvane {

// Written by length, so a percent sign in a file name is plain text. The flush keeps lines timely
// when output goes to a pipe, where stdio would otherwise hold them back.
void print_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void log_and_print(const std::string& text) {
    logger().info(text);
    print_line(text);
}

ConsoleReporter::ConsoleReporter(JobKind kind) : ConsoleReporter(kind, true) {}

// The terminal test looks at standard error, once, so redirecting standard output alone does not
// turn the progress line off.
ConsoleReporter::ConsoleReporter(JobKind kind, bool print_lines)
    : kind_(kind), print_lines_(print_lines), progress_on_terminal_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleReporter::show(const std::string& line) const {
    if (print_lines_) print_line(line);
}

void ConsoleReporter::log_and_show(const std::string& line) const {
    logger().info(line);
    show(line);
}

std::string ConsoleReporter::succeeded_text(const std::string& name) const {
    return text("cli_encrypted", "cli_decrypted", {{"name", name}});
}

std::string ConsoleReporter::failed_text(const std::string& name,
                                         const std::string& failure) const {
    return text("cli_encrypt_failed", "cli_decrypt_failed", {{"name", name}, {"text", failure}});
}

std::string ConsoleReporter::skipped_text(const std::string& name) const {
    return loc().get_string("cli_metadata_not_found", {{"name", name}});
}

std::string ConsoleReporter::checksum_mismatch_text(const std::string& name) const {
    return loc().get_string("cli_checksum_mismatch", {{"name", name}});
}

std::string ConsoleReporter::text(const char* encrypt_key, const char* decrypt_key,
                                  const CatalogueArgs& values) const {
    return loc().get_string(kind_ == JobKind::Encryption ? encrypt_key : decrypt_key, values);
}

bool ConsoleReporter::is_cancelled() { return interrupt_signal() != 0; }

void ConsoleReporter::on_no_files() {
    log_and_show(text("cli_no_files_encrypt", "cli_no_files_decrypt"));
}

void ConsoleReporter::on_batch_started(int total_files) {
    log_and_show(
        text("cli_starting_encryption", "cli_starting_decryption", {{"total_files", total_files}}));
}

void ConsoleReporter::begin_file(const std::string& file_path) {
    current_name_ = file_name_of(file_path);
    time_left_.start_file();
}

void ConsoleReporter::on_file_started(int index, int total_files, const std::string& file_path) {
    begin_file(file_path);
    log_and_show(loc().get_string(
        "cli_processing",
        {{"index", index}, {"total_files", total_files}, {"name", current_name_}}));
}

void ConsoleReporter::on_file_status(const std::string& status) {
    clear_progress_line();
    log_and_show(status);
}

void ConsoleReporter::on_checksum_verified(const std::string& name) {
    show(loc().get_string("checksum_verified", {{"filename", name}}));
}

void ConsoleReporter::on_checksum_mismatch(const std::string& name) {
    show(checksum_mismatch_text(name));
}

void ConsoleReporter::on_file_succeeded(const std::string& name) {
    clear_progress_line();
    show(succeeded_text(name));
}

// Logged at error level, which is why this does not go through log_and_show.
void ConsoleReporter::on_file_failed(const std::string& name, const std::string& failure) {
    clear_progress_line();
    const std::string line = failed_text(name, failure);
    logger().error(line);
    show(line);
}

void ConsoleReporter::on_file_skipped(const std::string& name) { show(skipped_text(name)); }

std::string ConsoleReporter::authentication_failure_text() {
    return loc().get_string("cli_invalid_password_or_corrupt");
}

void ConsoleReporter::on_batch_finished(int successful_count, int total_files) {
    clear_progress_line();
    log_and_show(text("cli_encryption_finished", "cli_decryption_finished",
                      {{"successful_count", successful_count}, {"total_files", total_files}}));
}

void VerificationReporter::on_no_files() { log_and_show(loc().get_string("cli_no_files_verify")); }

// Keeps the full path because the success callback receives only a name, while the verification
// line shows the path.
void VerificationReporter::on_file_started(int, int, const std::string& file_path) {
    current_path_ = file_path;
    begin_file(file_path);
}

void VerificationReporter::on_file_succeeded(const std::string&) {
    clear_progress_line();
    log_and_show(loc().get_string("cli_verified_ok", {{"path", current_path_}}));
}

// Whatever did not succeed counts as failed: 3 successes out of 5 files report 2 failed.
void VerificationReporter::on_batch_finished(int successful_count, int total_files) {
    clear_progress_line();
    log_and_show(loc().get_string(
        "verification_complete",
        {{"opened", successful_count}, {"failed", total_files - successful_count}}));
}

void ConsoleReporter::on_file_bytes(std::uint64_t done, std::uint64_t total) {
    // Also turns away a total of zero, so the division below is never by zero.
    if (!progress_on_terminal_ || total <= TIME_LEFT_MIN_FILE_SIZE) return;
    // Updated before the early return below, so the readout receives each byte count even when
    // nothing is redrawn.
    const bool readout_changed = time_left_.update(done, total, std::chrono::steady_clock::now());
    // Computed in floating point so the multiplication cannot overflow, then truncated: 2 GiB of 3
    // GiB gives 66.
    const int percent =
        static_cast<int>(static_cast<double>(done) * 100 / static_cast<double>(total));
    // The terminal is written only when something on the line changed.
    if (progress_shown_ && percent == shown_percent_ && !readout_changed) return;
    // Returns to column one and erases to the end of the line, so a shorter text leaves no remains
    // of a longer one.
    std::fprintf(stderr, "\r\033[K%s  %3d%%", current_name_.c_str(), percent);
    if (!time_left_.text().empty()) std::fprintf(stderr, "  %s", time_left_.text().c_str());
    std::fflush(stderr);
    progress_shown_ = true;
    shown_percent_ = percent;
}

// Does nothing unless a line is showing, which keeps escape codes out of a redirected standard
// error. Resetting the flag also makes the next file draw at once, even if its percentage equals
// the last one shown.
void ConsoleReporter::clear_progress_line() {
    if (!progress_shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progress_shown_ = false;
}

}  // namespace orvane
