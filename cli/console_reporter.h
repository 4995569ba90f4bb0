#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/batch.h"
#include "engine/transfer_rate.h"
#include "foundation/localization.h"

namespace orvane {

// Writes every report of a job as a log record and then as a plain line on standard output.
// A signal (see install_interrupt_handlers) cancels the job. While a file larger than 64 MiB
// streams and standard error is a terminal, one self-erasing line there shows its progress, its
// speed and the time left.
class ConsoleReporter : public BatchReporter {
public:
    explicit ConsoleReporter(JobKind kind);

    bool is_cancelled() override;
    void on_no_files() override;
    void on_batch_started(int total_files) override;
    void on_file_started(int index, int total_files, const std::string& file_path) override;
    void on_file_status(const std::string& text) override;
    void on_checksum_verified(const std::string& name) override;
    void on_checksum_mismatch(const std::string& name) override;
    void on_file_succeeded(const std::string& name) override;
    void on_file_failed(const std::string& name, const std::string& text) override;
    void on_file_skipped(const std::string& name) override;
    std::string authentication_failure_text() override;
    void on_progress(int) override {}
    void on_batch_finished(int successful_count, int total_files) override;
    void on_file_bytes(std::uint64_t done, std::uint64_t total) override;

    // The lines a person sees for how a file ended.
    std::string succeeded_text(const std::string& name) const;
    std::string failed_text(const std::string& name, const std::string& failure) const;
    std::string skipped_text(const std::string& name) const;
    std::string checksum_mismatch_text(const std::string& name) const;

protected:
    // Keeps the log records and leaves standard output to the subclass: the printed lines are
    // left out.
    ConsoleReporter(JobKind kind, bool print_lines);

    JobKind kind() const { return kind_; }
    // Takes up a file without a line of its own: its name for the progress line, a fresh clock.
    void begin_file(const std::string& file_path);
    void clear_progress_line();
    void log_and_show(const std::string& line) const;

private:
    // The catalogue text of this job's direction.
    std::string text(const char* encrypt_key, const char* decrypt_key,
                     const CatalogueArgs& values = {}) const;
    void show(const std::string& line) const;

    const JobKind kind_;
    const bool print_lines_ = true;
    const bool progress_on_terminal_;
    bool progress_shown_ = false;
    int shown_percent_ = -1;
    std::string current_name_;
    TimeLeftReadout time_left_;
};

// The reports of a verification: one line for each pair, "OK: {path}" or its failure as
// decryption words it, and at the end the count of pairs that opened and that did not.
class VerificationReporter : public ConsoleReporter {
public:
    VerificationReporter() : ConsoleReporter(JobKind::Decryption) {}

    void on_no_files() override;
    void on_batch_started(int) override {}
    void on_file_started(int index, int total_files, const std::string& file_path) override;
    void on_checksum_verified(const std::string&) override {}
    void on_file_succeeded(const std::string& name) override;
    void on_batch_finished(int successful_count, int total_files) override;

private:
    std::string current_path_;
};

// Prints one line on standard output.
void print_line(const std::string& text);
// Logs at INFO, then prints the same text.
void log_and_print(const std::string& text);

}  // namespace orvane
