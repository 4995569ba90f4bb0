#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/logger.h"

namespace orvane::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const {
        return path_ / child;
    }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);
std::string random_content(std::size_t size);

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
    bool stopped = false;  // still running when `stop_after` ran out, and terminated then
};

struct ProcessOptions {
    std::filesystem::path working_dir;               // empty: inherit
    std::map<std::string, std::string> environment;  // added to or replacing the parent's
    std::optional<std::string> standard_input;       // empty pipe when absent
    // For a program that runs until told to stop (the window): sent SIGTERM after this long.
    std::optional<std::chrono::milliseconds> stop_after;
    // With `stop_after`: the time counts from the moment standard output first shows this text,
    // so a slow start (a sanitized build on a busy machine) does not cut the run short.
    std::optional<std::string> started_text;
};

// Runs a program and collects its output.
ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs a program that must succeed (openssl making a key, the independent pair writer): a
// failure fails the test with the program's name and output.
void run_to_success(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// For a test that needs an ordinary user (file permissions do not bind the superuser): when the
// process runs as root, runs the current test once more in a child process as "nobody" (through
// setpriv), checks that it passed there and answers true; the caller then returns at once. As an
// ordinary user it answers false and the test goes on in this process.
bool rerun_as_unprivileged_user();

// Runs the built orvane binary.
ProcessResult run_orvane(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Every file and folder below `root` by its path relative to `root`, with its content (empty for
// a folder): two equal snapshots mean nothing was written, removed or changed there.
std::map<std::string, std::string> tree_snapshot(const std::filesystem::path& root);

// Splits text into lines (without their line feeds).
std::vector<std::string> lines_of(const std::string& text);

// Removes the "YYYY-MM-DD HH:MM:SS,mmm - " time stamp from log lines, leaving "LEVEL - message";
// other lines stay as they are.
std::string strip_log_time(const std::string& line);

// The lines of a command's standard output that are not log records (those carry a time stamp).
std::vector<std::string> plain_lines(const std::string& out);

// The CPUs this process may run on.
std::vector<int> allowed_cpus();

// Checks the two records of a file that failed to load: the ERROR made of `prefix` and `error`
// (an `error` of "..." accepts any non-empty reason), then the WARNING naming its backup copy.
void expect_unreadable_file_records(const std::vector<std::string>& records,
                                    const std::string& prefix, const std::string& error,
                                    const std::filesystem::path& backup);

// Collects log records ("LEVEL - message") of the application logger while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> records() const;

private:
    class Output;
    std::shared_ptr<Output> output_;
};

}  // namespace orvane::testing
