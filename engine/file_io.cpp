/*
 * Reads files in large sequential blocks and writes new ones under a temporary name that turns
 * into the target's name by rename. A staged file is used in the order write, sync, commit; commit
 * runs sync itself, and the destructor runs discard, which unlinks a file that was not committed.
 * Failures to open, read, write, sync or rename become a FileError that names the target rather
 * than the temporary file. A descriptor of -1 marks one already closed, so cleanup can run after
 * any step.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/crypto.h"

namespace orvane {

void throw_file_error(int error_number, const std::filesystem::path& path) {
    throw FileError(std::string(std::strerror(error_number)) + ": '" + path.string() + "'");
}

std::string read_whole_file(const std::filesystem::path& path) {
    FileReader reader(path);
    std::string content;
    unsigned char buffer[65536];
    // FileReader::read returns short only at the end of the file, so 0 is the one end signal: a
    // 65537-byte file gives 65536, then 1, then 0.
    while (const std::size_t n = reader.read(buffer, sizeof buffer)) {
        content.append(reinterpret_cast<const char*>(buffer), n);
    }
    return content;
}

FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw_file_error(errno, path);
    struct stat info {};
    // Opening a folder read-only succeeds, so it has to be refused here. The destructor does not
    // run for a constructor that throws, which is why the descriptor is closed by hand first.
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw_file_error(EISDIR, path);
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Keeps reading until the buffer is full, so a result below `size` means the end of the file, not
// a short read by the kernel.
std::size_t FileReader::read(unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t n = ::read(fd_, buffer + filled, size - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_file_error(errno, path_);
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// Asks the open descriptor, not the path, so the answer belongs to the file being read even if the
// path has since been renamed or replaced.
std::uint64_t FileReader::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw_file_error(errno, path_);
    return static_cast<std::uint64_t>(info.st_size);
}

namespace {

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
    // The temporary file sits in the target's own folder because rename works only within one
    // filesystem. O_EXCL makes a name that is already taken fail with EEXIST, and that error alone
    // earns another suffix.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        fill_random(random, sizeof random);
        std::string suffix;
        for (const unsigned char byte : random) suffix += kLetters[byte % (sizeof kLetters - 1)];
        // A target "a.txt" gives a name like ".a.txt.part-Ab3dE9". At the 200-byte cut the name is
        // 1 + 200 + 6 + 6 = 213 bytes long.
        const std::filesystem::path candidate = folder / ("." + name + ".part-" + suffix);
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = candidate;
            return;
        }
        if (errno != EEXIST) throw_file_error(errno, target_);
    }
    throw_file_error(EEXIST, target_);
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::write(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_file_error(errno, target_);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    // With writes of 3 MiB each, the third reaches 9 MiB, passes the 8 MiB step and starts
    // writeback of bytes 0 to 9 MiB. The result is ignored because this is just a head start;
    // durability comes from fsync.
    if (written_ - flushed_to_ >= kWritebackStep) {
        ::sync_file_range(fd_, static_cast<off64_t>(flushed_to_),
                          static_cast<off64_t>(written_ - flushed_to_), SYNC_FILE_RANGE_WRITE);
        flushed_to_ = written_;
    }
}

// A repeated call returns at once, so a caller may sync early and commit later. The descriptor is
// closed here, so all writes must come before.
void StagedFile::sync() {
    if (synced_) return;
    if (::fsync(fd_) != 0) throw_file_error(errno, target_);
    if (::close(fd_) != 0) {
        // Linux releases the descriptor even when close reports an error; closing the number again
        // could hit a file another thread has just opened.
        fd_ = -1;
        throw_file_error(errno, target_);
    }
    fd_ = -1;
    synced_ = true;
}

// The data reaches the disk before the rename, so the target's name does not come to stand for
// unwritten content. The new folder entry itself becomes durable through sync_directory. If the
// rename fails, committed_ stays false and discard still removes the temporary file.
void StagedFile::commit() {
    sync();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw_file_error(errno, target_);
    committed_ = true;
}

void StagedFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void sync_directory(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder.empty() ? "." : folder;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw_file_error(errno, path);
    const int result = ::fsync(fd);
    // The close that follows may change errno, so the fsync error is kept first.
    const int saved = errno;
    ::close(fd);
    if (result != 0) throw_file_error(saved, path);
}

}  // namespace orvane
