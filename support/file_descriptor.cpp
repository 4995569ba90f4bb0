/*
 * Wraps the POSIX calls on one file descriptor so that failures become exceptions carrying the
 * error number and a path. The constructor opens, and later calls work on the stored descriptor,
 * where -1 means that nothing is owned. Moving from an object and closing it both leave -1 behind,
 * which keeps a descriptor from being closed twice. Interrupted opens, reads and writes are
 * repeated, whereas an interrupted close is not.
 */
#include "support/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace orvane {

FileError::FileError(int error_number, const std::filesystem::path& path)
    : std::runtime_error(std::string(std::strerror(error_number)) + ": '" + path.string() + "'"),
      error_number_(error_number) {}

void throw_file_error(int error_number, const std::filesystem::path& path) {
    throw FileError(error_number, path);
}

FileDescriptor::FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode)
    : FileDescriptor(path, flags, mode, path) {}

FileDescriptor::FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode,
                               std::filesystem::path shown_path)
    : path_(std::move(shown_path)) {
    // The path to show is already stored, so `fail` can name it; when the open fails, `fd_` is
    // negative and nothing needs closing.
    do {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail(errno);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a self-move would close the very descriptor it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::size_t FileDescriptor::read_some(unsigned char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail(errno);
    }
}

std::size_t FileDescriptor::read(unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    // A pipe may deliver less than asked for before its end, so only a read of zero bytes stops
    // the loop early.
    while (filled < size) {
        const std::size_t n = read_some(buffer + filled, size - filled);
        if (n == 0) break;
        filled += n;
    }
    return filled;
}

void FileDescriptor::write(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // The kernel may take only part of the data; the next round continues with the rest.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void FileDescriptor::seek(std::uint64_t offset) {
    // off_t is signed, so a larger offset would turn negative in the cast below.
    if (offset > static_cast<std::uint64_t>(LLONG_MAX)) fail(EINVAL);
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) fail(errno);
}

struct stat FileDescriptor::status() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail(errno);
    return info;
}

void FileDescriptor::sync() {
    if (::fsync(fd_) != 0) fail(errno);
}

void FileDescriptor::close() {
    // Cleared before the call, so the destructor does not close it again after a throw; a second
    // close() does nothing.
    const int fd = std::exchange(fd_, -1);
    // After EINTR Linux has released the descriptor all the same; closing it again could close a
    // file another thread just opened.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) fail(errno);
}

void FileDescriptor::fail(int error_number) const { throw_file_error(error_number, path_); }

}  // namespace orvane
