/*
 * Guards the files a job touches: it locks inputs, refuses outputs that would land on an input,
 * clears staged files left by earlier runs and moves originals aside before they are overwritten.
 * JobInputs and StaleTemporaries each remember what they learned about a folder, so an instance
 * must not outlive the job it serves. The temporary names built and matched here share one shape:
 * a dot, the name cut to 200 bytes, a marker and six random characters. Code that makes these
 * names and code that recognises them must change together.
 */
#include "engine/job_guards.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string_view>

#include "format/crypto.h"
#include "support/file_io.h"

namespace orvane {

JobFailure too_large_for_format1(const std::string& name) {
    return JobFailure(name + " is too large for format 1 (over 64 GiB); encrypt it with format 2.",
                      FileReason::TooLarge);
}

namespace fs = std::filesystem;

namespace {

// Temporary files older than this were left by another, earlier process.
const fs::file_time_type process_start = fs::file_time_type::clock::now();

// The array size less one leaves out the closing zero, so the remainder picks one of 62 letters
// and digits. Callers handle a clash by asking for another suffix.
std::string random_suffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    fill_random(random, sizeof random);
    std::string suffix;
    for (const unsigned char byte : random) suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

fs::file_time_type process_start_time() { return process_start; }

void throw_input_error(int error_number, const std::string& path) {
    // Only a refusal of permission gets the Unreadable reason; a missing file, for example, goes
    // on as a plain FileError.
    if (error_number == EACCES || error_number == EPERM) {
        throw JobFailure(FileError(error_number, path).what(), FileReason::Unreadable);
    }
    throw_file_error(error_number, path);
}

InputLock::InputLock(const std::string& path) {
    // Non-blocking open: whatever the path has become since the listing, opening it never hangs.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw_input_error(errno, path);
    // The lock belongs to this open of the file, so a second InputLock on it conflicts even within
    // the same process. Closing the descriptor in the destructor releases it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            throw JobFailure("The file is being processed by another job: '" + path + "'",
                             FileReason::InUse);
        }
        throw_file_error(error, path);
    }
}

InputLock::~InputLock() {
    if (fd_ >= 0) ::close(fd_);
}

JobInputs::JobInputs() {
    std::error_code ignored;
    working_folder_ = fs::current_path(ignored);
}

// With working folder /w, "a/../b/x" becomes /w/b/x; if /w/b is a link to /d, the place is /d/x.
// The last name is left unresolved because a rename onto a link replaces the link, not the file it
// points to.
std::string JobInputs::place(const fs::path& path) const {
    const fs::path absolute =
        (path.is_absolute() ? path : working_folder_ / path).lexically_normal();
    const std::string folder = absolute.parent_path().string();
    auto found = resolved_folders_.find(folder);
    if (found == resolved_folders_.end()) {
        std::error_code ignored;
        // weakly_canonical also accepts a folder that does not exist yet, as output folders may
        // not, by resolving the part that does. The result is cached, so a link changed during the
        // job is not noticed.
        found = resolved_folders_.emplace(folder, fs::weakly_canonical(folder, ignored)).first;
    }
    return (found->second / absolute.filename()).string();
}

void JobInputs::check_not_an_input(const fs::path& target) const {
    if (places_.count(place(target))) {
        throw JobFailure("Writing '" + target.string() +
                             "' would replace a file that is itself an input of this job; nothing "
                             "was written.",
                         FileReason::WouldReplaceInput);
    }
}

namespace {

// The shortest match has 14 characters, as in ".a.part-Ab3dE9": a dot, one character of name, the
// six-character marker and the six-character suffix.
bool is_staged_name(const std::string& name) {
    static constexpr std::string_view marker = ".part-";
    return name.size() > marker.size() + 7 && name.front() == '.' &&
           name.compare(name.size() - 6 - marker.size(), marker.size(), marker) == 0;
}

}  // namespace

void StaleTemporaries::remove_for(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // The entry is made even when the scan finds nothing, so a clean folder is not scanned again.
    auto [entry, first_visit] = found_.try_emplace(folder.string());
    if (first_visit) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string name = it->path().filename().string();
            std::error_code ignored;
            if (is_staged_name(name) && it->is_regular_file(ignored) &&
                it->last_write_time(ignored) < process_start) {
                entry->second.insert(std::move(name));
            }
        }
    }
    if (entry->second.empty()) return;
    // Must be built just as StagedFile builds its names, with the same cut at 200 bytes, or
    // leftovers of long names would not match.
    const std::string prefix = "." + target.filename().string().substr(0, 200) + ".part-";
    for (auto it = entry->second.begin(); it != entry->second.end();) {
        // The exact length keeps other targets' files apart: ".a.part-b.part-Ab3dE9" begins with
        // the prefix for "a" but belongs to "a.part-b".
        if (it->size() == prefix.size() + 6 && it->compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            fs::remove(folder / *it, ignored);
            // The name is dropped whether or not the removal worked, so a file that cannot be
            // removed is not tried again.
            it = entry->second.erase(it);
        } else {
            ++it;
        }
    }
}

// umask() can report the mask only by setting it, so the mask is read from /proc instead: "Umask:
// 0022" gives 0666 & ~0022 = 0644. Without that line, 022 is assumed. The value is worked out on
// the first call, so a later change of the umask is not seen.
unsigned normal_file_mode() {
    static const unsigned mode = [] {
        unsigned mask = 022;
        if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
            }
            std::fclose(status);
        }
        return 0666u & ~mask;
    }();
    return mode;
}

fs::path move_aside_for_shredding(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path();
    const std::string name = path.filename().string().substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = folder / ("." + name + ".shred-" + random_suffix());
        // RENAME_NOREPLACE: never over another file that happens to have the name.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            // The rename must reach the disk before the first overwrite: after a power cut the
            // overwritten bytes must never be back under the original's own name.
            sync_directory(folder.empty() ? fs::path(".") : folder);
            return aside;
        }
        // Only a taken name is worth another suffix. After any other failed rename the original
        // still stands under its own name.
        if (errno != EEXIST) throw_file_error(errno, path);
    }
    throw_file_error(EEXIST, path);
}

// ".a.txt.shred-Ab3dE9" has 19 characters; dropping the dot and the 13 of the suffix leaves
// "a.txt". A name over 200 bytes comes back cut, and one too short or without the leading dot is
// returned unchanged.
std::string shredded_original_name(const fs::path& aside) {
    static constexpr std::size_t kSuffix = std::string_view(".shred-XXXXXX").size();
    const std::string name = aside.filename().string();
    if (name.size() <= kSuffix + 1 || name.front() != '.') return name;
    return name.substr(1, name.size() - kSuffix - 1);
}

}  // namespace orvane
