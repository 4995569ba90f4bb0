#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class LogLevel { Info = 20, Warning = 30, Error = 40 };

const char* level_name(LogLevel level);

// "2025-03-14 09:26:53,058 - INFO - message\n" in local time.
std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level,
                            std::string_view message);

// One destination of log lines. Each output serialises its own writes.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void write_line(const std::string& line) = 0;
    virtual bool is_rotating_file() const { return false; }
};

class ConsoleOutput : public LogOutput {
public:
    void write_line(const std::string& line) override;

private:
    std::mutex mutex_;
};

// Appends to a file (created 0600) and rotates it into FILE.1 .. FILE.<backups> before a line would
// reach the size limit, measured on the open file itself. When the name no longer stands for the
// open file (another process rotated it), the file is opened again by name. A limit of zero or
// less never rotates.
class RotatingFileOutput : public LogOutput {
public:
    RotatingFileOutput(std::filesystem::path path, std::int64_t max_bytes, int backup_count);
    ~RotatingFileOutput() override;
    void write_line(const std::string& line) override;
    bool is_rotating_file() const override { return true; }
    const std::filesystem::path& path() const { return path_; }

private:
    void open_for_append();
    void rotate();
    bool path_names_open_file() const;

    std::filesystem::path path_;
    std::int64_t max_bytes_;
    int backup_count_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

class Logger {
public:
    void log(LogLevel level, std::string_view message);
    void info(std::string_view message) { log(LogLevel::Info, message); }
    void warning(std::string_view message) { log(LogLevel::Warning, message); }
    void error(std::string_view message) { log(LogLevel::Error, message); }

    void add_output(std::shared_ptr<LogOutput> output);
    void remove_output(const std::shared_ptr<LogOutput>& output);
    // Drops every rotating file output; the console output stays.
    void remove_rotating_file_outputs();
    bool has_outputs() const;

private:
    std::vector<std::shared_ptr<LogOutput>> snapshot() const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<LogOutput>> outputs_;
};

// The one application logger of the process.
Logger& logger();

// Attaches the console output unless the logger already writes somewhere.
void attach_console_output();

}  // namespace orvane
