#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/logger.h"

namespace orvane {

namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string random_suffix() {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string out = ".tmp-";
    for (int i = 0; i < 2; ++i) {
        auto value = source();
        for (int j = 0; j < 8; ++j, value >>= 4) out += digits[value & 0xf];
    }
    return out;
}

void write_all(int fd, std::string_view content, const std::string& what) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_errno(errno, what);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Makes the rename durable. Some file systems refuse fsync on a folder; the new content is in
// place either way, so a failure here is not reported as a failed write.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view content,
                           mode_t mode) {
    if (!target.has_filename()) throw std::runtime_error("Not a file path: " + target.string());
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string what = "Cannot write " + target.string();

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder / (target.filename().string() + random_suffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 16)) throw_errno(errno, what);
    }

    try {
        write_all(fd, content, what);
        if (::fsync(fd) != 0) throw_errno(errno, what);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) throw_errno(errno, what);
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            throw_errno(errno, "Cannot replace " + target.string());
        }
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    sync_folder(folder);
}

std::string read_whole_file(const std::filesystem::path& file) {
    const std::string what = "Cannot read " + file.string();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw_errno(errno, what);
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw_errno(error, what);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void keep_unreadable_file(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    try {
        const std::string content = read_whole_file(file);
        struct stat info {};
        const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0600;
        write_file_atomically(backup, content, mode);
        logger().warning("Unreadable file kept as " + backup.string() + ".");
    } catch (const std::exception& e) {
        logger().warning("Unreadable file could not be kept as " + backup.string() + ": " +
                         e.what());
    }
}

}  // namespace orvane
