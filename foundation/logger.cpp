/*
 * Turns log calls into stamped lines and hands them to the attached outputs, the console or a
 * size-limited file. The logger's mutex guards only its list of outputs; a line is formatted once
 * and written from a copy of that list, and each output then takes its own lock. Output failures
 * go to stderr, since logging them would lead back into the output that failed.
 */
#include "foundation/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace orvane {

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    // Reached only by a value cast from outside the enumerators.
    return "INFO";
}

std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level,
                            std::string_view message) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // The remainder is negative for times before 1970, so it is clamped to zero when printed.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() %
        1000;
    std::tm local{};
    // The reentrant form fills our own struct, as several threads may format lines at once.
    localtime_r(&seconds, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char millis_text[8];
    std::snprintf(millis_text, sizeof millis_text, ",%03d",
                  static_cast<int>(millis < 0 ? 0 : millis));
    std::string line;
    // 40 covers the fixed parts: 19 for the date, 4 for the milliseconds, 6 for the separators, up
    // to 7 for the level and 1 for the newline.
    line.reserve(40 + message.size());
    line.append(stamp).append(millis_text).append(" - ").append(level_name(level)).append(" - ");
    line.append(message).push_back('\n');
    return line;
}

void ConsoleOutput::write_line(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "Log record dropped from the console: %s\n", std::strerror(errno));
    }
}

RotatingFileOutput::RotatingFileOutput(std::filesystem::path path, std::int64_t max_bytes,
                                       int backup_count)
    : path_(std::move(path)), max_bytes_(max_bytes), backup_count_(backup_count) {
    open_for_append();
}

RotatingFileOutput::~RotatingFileOutput() {
    if (file_) std::fclose(file_);
}

void RotatingFileOutput::open_for_append() {
    // The records name the files a user encrypts: the log is for its owner alone.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat info {};
        // The mode given to open applies only to a file it creates, so an older log is narrowed
        // here, e.g. 0644 to 0600. Devices and files of other owners keep their mode.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 &&
            info.st_uid == ::geteuid()) {
            ::fchmod(fd, info.st_mode & 0600);
        }
        // On success the stream owns the descriptor and fclose closes both; on failure it is still
        // ours to close.
        file_ = ::fdopen(fd, "ab");
        if (!file_) ::close(fd);
    }
    if (!file_) {
        std::fprintf(stderr, "Cannot open log file %s: %s\n", path_.c_str(), std::strerror(errno));
    }
}

// Runs with mutex_ held by write_line. Rename errors are ignored so that logging goes on: if the
// log itself can't be moved, it is reopened and grows further. file_ may be null afterwards.
void RotatingFileOutput::rotate() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    auto numbered = [this](int n) {
        return std::filesystem::path(path_.string() + "." + std::to_string(n));
    };
    std::error_code ignored;
    std::filesystem::remove(numbered(backup_count_), ignored);
    // From the highest number down, so that each target is already free. With 5 backups, .5 is
    // removed, .4 becomes .5, and so on until .1 becomes .2.
    for (int n = backup_count_ - 1; n >= 1; --n) {
        if (std::filesystem::exists(numbered(n), ignored)) {
            std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
        }
    }
    std::filesystem::rename(path_, numbered(1), ignored);
    open_for_append();
}

// Needs a non-null file_. Device and inode together identify a file; a name that is gone also
// gives false.
bool RotatingFileOutput::path_names_open_file() const {
    struct stat named {};
    struct stat open {};
    return ::stat(path_.c_str(), &named) == 0 && ::fstat(::fileno(file_), &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void RotatingFileOutput::write_line(const std::string& line) {
    std::lock_guard lock(mutex_);
    // Another window may have rotated the file away from under us: follow the name.
    if (file_ && !path_names_open_file()) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // Also retries after an earlier failure to open, once for each line.
    if (!file_) open_for_append();
    if (!file_) return;
    if (max_bytes_ > 0) {
        // The size of the file written to, whatever the name stands for by now.
        struct stat info {};
        std::fflush(file_);
        if (::fstat(::fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) {
            const std::int64_t current = info.st_size;
            // With a limit of 1000 and 900 bytes present, a 100-byte line rotates and a 99-byte
            // line doesn't. An empty file is never rotated, so an oversized line still gets
            // written.
            if (current > 0 && current + static_cast<std::int64_t>(line.size()) >= max_bytes_) {
                rotate();
                if (!file_) return;
            }
        }
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        std::fprintf(stderr, "Log record dropped from %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        std::clearerr(file_);
    }
}

void Logger::log(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < static_cast<int>(LogLevel::Info)) return;
    // Writing happens outside the logger's lock, so slow output doesn't block changes to the list.
    // The shared pointers keep an output alive if it is removed meanwhile.
    const auto outputs = snapshot();
    if (outputs.empty()) return;
    const std::string line = format_log_line(std::chrono::system_clock::now(), level, message);
    for (const auto& output : outputs) output->write_line(line);
}

void Logger::add_output(std::shared_ptr<LogOutput> output) {
    std::lock_guard lock(mutex_);
    outputs_.push_back(std::move(output));
}

void Logger::remove_output(const std::shared_ptr<LogOutput>& output) {
    std::lock_guard lock(mutex_);
    // Matches by pointer identity; an output that isn't attached changes nothing.
    std::erase(outputs_, output);
}

void Logger::remove_rotating_file_outputs() {
    std::lock_guard lock(mutex_);
    std::erase_if(outputs_, [](const auto& output) { return output->is_rotating_file(); });
}

bool Logger::has_outputs() const {
    std::lock_guard lock(mutex_);
    return !outputs_.empty();
}

std::vector<std::shared_ptr<LogOutput>> Logger::snapshot() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

Logger& logger() {
    static Logger instance;
    return instance;
}

void attach_console_output() {
    if (!logger().has_outputs()) logger().add_output(std::make_shared<ConsoleOutput>());
}

}  // namespace orvane
