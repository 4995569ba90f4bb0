#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/batch.h"

namespace orvane {

// A failure of one file of a job, with the text the reporter shows and its fixed word.
struct JobFailure : std::runtime_error {
    explicit JobFailure(const std::string& text, FileReason why = FileReason::Error)
        : std::runtime_error(text), reason(why) {}
    FileReason reason;
};

// The failure of a file whose data is too large for one format 1 payload.
JobFailure too_large_for_format1(const std::string& name);

// Throws the failure to open one of the job's inputs: a file the job may not open is unreadable,
// any other error is a FileError.
[[noreturn]] void throw_input_error(int error_number, const std::string& path);

// An advisory exclusive lock (flock) on one input file for as long as the job works on it, so two
// jobs never process the same file at once: the second fails that file instead of mixing its
// pair with the first one's or removing an original whose pair it did not verify.
class InputLock {
public:
    explicit InputLock(const std::string& path);
    ~InputLock();
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

private:
    int fd_ = -1;
};

// The places of a job's inputs; a file the job writes must never be one of them. Each folder is
// resolved once per job (links followed, one readlink per component), however many files lie
// in it; the working folder is read once, when the set is made. Used on the job's thread alone.
class JobInputs {
public:
    JobInputs();
    void add(const std::filesystem::path& path) { places_.insert(place(path)); }
    bool contains(const std::filesystem::path& target) const {
        return places_.count(place(target)) != 0;
    }
    // Throws JobFailure when writing `target` would replace one of the job's own inputs.
    void check_not_an_input(const std::filesystem::path& target) const;

private:
    // Where a path leads, in a form that compares equal for every spelling of the same place
    // (the folder resolved, the last name kept as is, so a link is its own place).
    std::string place(const std::filesystem::path& path) const;

    std::filesystem::path working_folder_;
    std::unordered_set<std::string> places_;
    mutable std::unordered_map<std::string, std::filesystem::path> resolved_folders_;
};

// When this process started, as file times count: temporary files older than that were left by
// an earlier process.
std::filesystem::file_time_type process_start_time();

// Removes what an earlier, interrupted run left of staged targets (".<name>.part-XXXXXX" files
// older than this process), so reruns leave no debris. Each folder is looked through once per job,
// however many files go into it. Never throws.
class StaleTemporaries {
public:
    void remove_for(const std::filesystem::path& target);

private:
    // Folder -> the stale temporaries found in it, by name.
    std::unordered_map<std::string, std::unordered_set<std::string>> found_;
};

// The mode a newly created ordinary file gets in this process (0666 less the umask), read without
// changing the umask, which other threads rely on.
unsigned normal_file_mode();

// Renames a file out of its name, to ".<name>.shred-XXXXXX" in the same folder, and returns the
// new path: an interrupted overwrite then never leaves damaged bytes under the original's name.
std::filesystem::path move_aside_for_shredding(const std::filesystem::path& path);

// The name (without folders) of the original that move_aside_for_shredding moved to `aside`.
std::string shredded_original_name(const std::filesystem::path& aside);

}  // namespace orvane
