#pragma once

#include <string>

#include "engine/batch.h"

namespace orvane {

// Writes every report of a job as a log record and then as a plain line on standard output.
class ConsoleReporter : public BatchReporter {
public:
    explicit ConsoleReporter(bool is_encrypt_mode) : is_encrypt_mode_(is_encrypt_mode) {}

    bool is_cancelled() override { return false; }
    void on_no_files() override;
    void on_batch_started(int total_files) override;
    void on_file_started(int index, int total_files, const std::string& file_path) override;
    void on_file_status(const std::string& text) override;
    void on_checksum_verified(const std::string& name) override;
    void on_checksum_mismatch(const std::string& name) override;
    void on_file_succeeded(const std::string& name) override;
    void on_file_failed(const std::string& name, const std::string& text) override;
    void on_file_skipped(const std::string& name) override;
    std::string authentication_failure_text() override { return "Invalid password or corrupted file."; }
    void on_progress(int) override {}
    void on_batch_finished(int successful_count, int total_files) override;

    // True once a file failed, was skipped or did not match its fingerprint.
    bool had_problems() const { return had_problems_; }

private:
    const bool is_encrypt_mode_;
    bool had_problems_ = false;
};

// Prints one line on standard output.
void print_line(const std::string& text);
// Logs at INFO, then prints the same text.
void log_and_print(const std::string& text);

}  // namespace orvane
