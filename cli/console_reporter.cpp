#include "cli/console_reporter.h"

#include <cstdio>

#include "app/logger.h"
#include "engine/job_paths.h"

namespace orvane {

void print_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void log_and_print(const std::string& text) {
    logger().info(text);
    print_line(text);
}

void ConsoleReporter::on_no_files() {
    log_and_print(is_encrypt_mode_ ? "No files found to encrypt."
                                   : "No encrypted files found to decrypt.");
}

void ConsoleReporter::on_batch_started(int total_files) {
    log_and_print(std::string(is_encrypt_mode_ ? "Starting encryption of " : "Starting decryption of ") +
                  std::to_string(total_files) + " file(s)...");
}

void ConsoleReporter::on_file_started(int index, int total_files, const std::string& file_path) {
    log_and_print("Processing (" + std::to_string(index) + "/" + std::to_string(total_files) +
                  "): " + file_name_of(file_path));
}

void ConsoleReporter::on_file_status(const std::string& text) { log_and_print(text); }

void ConsoleReporter::on_checksum_verified(const std::string& name) {
    print_line("Checksum verified for " + name + ".");
}

void ConsoleReporter::on_checksum_mismatch(const std::string& name) {
    had_problems_ = true;
    print_line("WARNING: Checksum mismatch for " + name + "! File may be corrupted.");
}

void ConsoleReporter::on_file_succeeded(const std::string& name) {
    print_line((is_encrypt_mode_ ? "Encrypted: " : "Decrypted: ") + name);
}

void ConsoleReporter::on_file_failed(const std::string& name, const std::string& text) {
    had_problems_ = true;
    const std::string line =
        (is_encrypt_mode_ ? "Error encrypting " : "Error decrypting ") + name + ": " + text;
    logger().error(line);
    print_line(line);
}

void ConsoleReporter::on_file_skipped(const std::string& name) {
    had_problems_ = true;
    print_line("Warning: Metadata file not found for " + name + ". Skipping.");
}

void ConsoleReporter::on_batch_finished(int successful_count, int total_files) {
    const std::string counts = std::to_string(successful_count) + "/" + std::to_string(total_files);
    log_and_print(is_encrypt_mode_
                      ? "Encryption finished. Successfully encrypted " + counts + " files."
                      : "Decryption finished. Successfully decrypted " + counts + " files.");
}

}  // namespace orvane
