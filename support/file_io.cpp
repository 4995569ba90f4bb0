#include "support/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "support/random.h"

namespace orvane {

std::string read_whole_file(const std::filesystem::path& path) {
    FileReader reader(path);
    std::string content;
    unsigned char buffer[65536];
    while (const std::size_t n = reader.read(buffer, sizeof buffer)) {
        content.append(reinterpret_cast<const char*>(buffer), n);
    }
    return content;
}

namespace {

// Files this small are read in one or two calls: a read-ahead hint would not pay for itself.
constexpr std::uint64_t kReadAheadWorthIt = 1u << 20;

}  // namespace

FileReader::FileReader(const std::filesystem::path& path) : file_(path, O_RDONLY) {
    const struct stat info = file_.status();
    if (S_ISDIR(info.st_mode)) throw_file_error(EISDIR, path);
    size_ = static_cast<std::uint64_t>(info.st_size);
    if (size_ >= kReadAheadWorthIt) ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

namespace {

// A temporary name only has to be unlikely to be taken (O_EXCL settles a clash), not secret:
// drawn from a generator seeded once per thread instead of the secure one, which would ask for
// the process id with every name.
std::uint64_t name_randomness() {
    thread_local std::mt19937_64 generator = [] {
        std::uint64_t seed = 0;
        fill_random(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
        return std::mt19937_64(seed);
    }();
    return generator();
}

// Start writing dirty pages back every so often, so the final fsync has little left to do.
constexpr std::uint64_t kWritebackStep = 8u << 20;

// A temporary name beside `target`, the last six letters drawn anew for every call.
std::filesystem::path temporary_name_for(const std::filesystem::path& folder,
                                         const std::filesystem::path& target) {
    // The temporary name must fit in a folder entry even when the target's name nearly fills one.
    const std::string name = target.filename().string().substr(0, 200);
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t random = name_randomness();
    std::string suffix;
    for (int letter = 0; letter < 6; ++letter, random >>= 8) {
        suffix += kLetters[(random & 0xff) % (sizeof kLetters - 1)];
    }
    return folder / ("." + name + ".part-" + suffix);
}

// An unnamed file is linked in place through its entry under /proc/self/fd (a link from the bare
// descriptor would need a privilege users do not have); without /proc, files are staged named.
bool unnamed_files_can_be_linked() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target, mode_t mode, Staging staging)
    : target_(std::move(target)) {
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    // Created with its final mode in one step (the kernel applies the umask), so a private file
    // is never readable by others, and the process-wide umask is never touched: other threads
    // create files at the same time.
    if (staging == Staging::Unnamed && unnamed_files_can_be_linked()) {
        try {
            file_ = FileDescriptor(folder, O_TMPFILE | O_WRONLY, mode, target_);
            unnamed_ = true;
            return;
        } catch (const FileError&) {
            // No unnamed files here (or the folder cannot take any file): the named way gives
            // the failure its usual words.
        }
    }
    open_named(folder, mode);
}

void StagedFile::open_named(const std::filesystem::path& folder, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temporary_name_for(folder, target_);
        try {
            file_ = FileDescriptor(candidate, O_WRONLY | O_CREAT | O_EXCL, mode, target_);
        } catch (const FileError& e) {
            if (e.error_number() == EEXIST) continue;
            throw;
        }
        temporary_ = candidate;
        return;
    }
    throw_file_error(EEXIST, target_);
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::write(const unsigned char* data, std::size_t size) {
    file_.write(data, size);
    written_ += size;
    if (written_ - flushed_to_ >= kWritebackStep) {
        ::sync_file_range(file_.get(), static_cast<off64_t>(flushed_to_),
                          static_cast<off64_t>(written_ - flushed_to_), SYNC_FILE_RANGE_WRITE);
        flushed_to_ = written_;
    }
}

void StagedFile::sync() {
    if (synced_) return;
    synced_ = true;
    // Left to a later sync of the whole file system, the file stays open and keeps its creation
    // mode until it has its name (see close_named).
    if (deferred_) return;
    file_.sync();
    // After the data reached the device: until then the file keeps its creation mode. An unnamed
    // file stays open until it is linked in place.
    if (!unnamed_) close_named();
}

void StagedFile::close_named() {
    if (final_mode_) (void)::fchmod(file_.get(), *final_mode_);
    file_.close();
}

int StagedFile::link_unnamed_as(const std::filesystem::path& name) const {
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

void StagedFile::link_unnamed_over_target() {
    int error = link_unnamed_as(target_);
    if (error == 0) return;
    if (error != EEXIST) throw_file_error(error, target_);
    // Something stands at the target: the file takes a temporary name first and is renamed over
    // it, so the target shows the old file or the new one, never neither.
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temporary_name_for(folder, target_);
        error = link_unnamed_as(candidate);
        if (error == EEXIST) continue;
        if (error != 0) throw_file_error(error, target_);
        if (::rename(candidate.c_str(), target_.c_str()) != 0) {
            error = errno;
            ::unlink(candidate.c_str());
            throw_file_error(error, target_);
        }
        return;
    }
    throw_file_error(EEXIST, target_);
}

void StagedFile::commit() {
    sync();
    if (unnamed_) {
        link_unnamed_over_target();
    } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw_file_error(errno, target_);
    }
    committed_ = true;
    if (deferred_ || unnamed_) close_named();
}

void StagedFile::commit_new() {
    sync();
    if (unnamed_) {
        if (const int error = link_unnamed_as(target_)) throw_file_error(error, target_);
    } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                           RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL) throw_file_error(errno, target_);
        // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
        if (::link(temporary_.c_str(), target_.c_str()) != 0) throw_file_error(errno, target_);
        ::unlink(temporary_.c_str());
    }
    committed_ = true;
    if (deferred_ || unnamed_) close_named();
}

void StagedFile::discard() {
    // An unnamed file vanishes with its descriptor.
    file_ = FileDescriptor();
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void sync_directory(const std::filesystem::path& folder) {
    FileDescriptor(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY).sync();
}

}  // namespace orvane

namespace orvane {

void sync_file_system(const std::filesystem::path& folder) {
    const FileDescriptor handle(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    if (::syncfs(handle.get()) != 0) throw_file_error(errno, folder);
}

}  // namespace orvane
