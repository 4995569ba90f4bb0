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

}  // namespace

StagedFile::StagedFile(std::filesystem::path target, mode_t mode) : target_(std::move(target)) {
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    // The temporary name must fit in a folder entry even when the target's name nearly fills one.
    const std::string name = target_.filename().string().substr(0, 200);
    // Created with its final mode in one step (the kernel applies the umask), so a private file
    // is never readable by others, and the process-wide umask is never touched: other threads
    // create files at the same time.
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = name_randomness();
        std::string suffix;
        for (int letter = 0; letter < 6; ++letter, random >>= 8) {
            suffix += kLetters[(random & 0xff) % (sizeof kLetters - 1)];
        }
        const std::filesystem::path candidate = folder / ("." + name + ".part-" + suffix);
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
    // After the data reached the device: until then the file keeps its creation mode.
    close_named();
}

void StagedFile::close_named() {
    if (final_mode_) (void)::fchmod(file_.get(), *final_mode_);
    file_.close();
}

void StagedFile::commit() {
    sync();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw_file_error(errno, target_);
    committed_ = true;
    if (deferred_) close_named();
}

void StagedFile::commit_new() {
    sync();
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) !=
        0) {
        if (errno != EINVAL) throw_file_error(errno, target_);
        // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
        if (::link(temporary_.c_str(), target_.c_str()) != 0) throw_file_error(errno, target_);
        ::unlink(temporary_.c_str());
    }
    committed_ = true;
    if (deferred_) close_named();
}

void StagedFile::discard() {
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
