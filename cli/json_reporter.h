#pragma once

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_reporter.h"
#include "engine/batch.h"

namespace orvane {

// The fixed word of a reason, as --json prints it ("wrong_key_or_altered", ...).
std::string_view reason_word(FileReason reason);
// Every reason word, in the order the manual lists them.
std::vector<std::string_view> reason_words();

// Standard output kept for JSON Lines alone: from construction on, whatever else the process writes
// there (log records, plain lines) goes to standard error instead.
class JsonLinesStream {
public:
    JsonLinesStream();
    ~JsonLinesStream();
    JsonLinesStream(const JsonLinesStream&) = delete;
    JsonLinesStream& operator=(const JsonLinesStream&) = delete;

    // One object on one line.
    void write(const nlohmann::ordered_json& object);

private:
    std::FILE* out_ = nullptr;
};

// Reports a job as JSON Lines: one object per file
// {"path", "output", "status", "reason", "message", "bytes"} and, from finish(), one summary.
// The log records stay as they are; the plain lines are left out. `bytes` is the size of the file
// read for an encryption and of the file written for a decryption. The line of a file whose
// output replaced one that stood there ends with "replaced": true; no other line has the member.
// The line of a file that did not go through carries, after its message, the warnings given
// about it.
class JsonReporter : public ConsoleReporter {
public:
    JsonReporter(JobKind kind, JsonLinesStream& out);

    void on_input_missing(const std::string& path) override;
    void on_file_started(int index, int total_files, const std::string& file_path) override;
    void on_checksum_mismatch(const std::string& name) override;
    void on_file_succeeded(const std::string& name) override;
    void on_file_warning(const std::string& text) override;
    void on_file_failure_reason(FileReason reason) override;
    void on_file_failed(const std::string& name, const std::string& text) override;
    void on_file_skipped(const std::string& name) override;
    void on_file_output(const std::string& path) override;
    void on_output_replaced(const std::string& name) override;

    // Writes the line of a file that a cancellation cut off, then the summary with the process's
    // exit status.
    void finish(int exit_status);

private:
    void emit(std::string_view status, std::optional<FileReason> reason,
              const std::string& message);

    JsonLinesStream& out_;
    bool file_open_ = false;
    std::string path_;
    std::optional<std::string> output_;
    std::int64_t input_bytes_ = -1;  // the size of the file read, -1 when unknown
    bool mismatch_ = false;
    bool replaced_ = false;
    std::string warnings_;  // given about the current file, each after a blank
    FileReason failure_ = FileReason::Error;
    int succeeded_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
};

}  // namespace orvane
