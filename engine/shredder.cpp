#include "engine/shredder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/logger.h"
#include "engine/crypto.h"

namespace orvane {
namespace {

constexpr std::size_t PASS_CHUNK_SIZE = 64 * 1024;

struct ShredError : std::runtime_error {
    ShredError(int err, const std::string& path)
        : std::runtime_error(std::error_code(err, std::generic_category()).message() + ": '" +
                             path + "'") {}
};

class Descriptor {
public:
    // Never through a link: a link that appears at the path after it was looked at makes the
    // open fail instead of overwriting whatever the link points to.
    explicit Descriptor(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) throw ShredError(errno, path_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    // Writes `length` bytes from the start, each chunk filled by `fill`, then forces them to the
    // device. Writing goes straight to the descriptor, so there is no user-space buffer to flush.
    template <class Fill>
    void overwrite(std::uint64_t length, Fill&& fill) {
        if (::lseek(fd_, 0, SEEK_SET) < 0) throw ShredError(errno, path_);
        std::vector<unsigned char> chunk(
            static_cast<std::size_t>(std::min<std::uint64_t>(length, PASS_CHUNK_SIZE)));
        std::uint64_t left = length;
        while (left > 0) {
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
            fill(chunk.data(), size);
            write_all(chunk.data(), size);
            left -= size;
        }
        if (::fsync(fd_) != 0) throw ShredError(errno, path_);
    }

    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) throw ShredError(errno, path_);
    }

private:
    void write_all(const unsigned char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw ShredError(errno, path_);
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    int fd_ = -1;
    std::string path_;
};

}  // namespace

bool secure_delete_file(const std::string& filepath, int passes) {
    struct stat info {};
    // Follows links, and any failure to look counts as nothing being there.
    if (::stat(filepath.c_str(), &info) != 0) {
        logger().warning("Attempted to shred non-existent file: " + filepath);
        return false;
    }
    // A link is removed, never written through: its target may be anyone's file anywhere.
    if (::lstat(filepath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (::unlink(filepath.c_str()) != 0) {
            logger().error("Error during secure file shredding of " + filepath + ": " +
                           ShredError(errno, filepath).what());
            return false;
        }
        logger().info("Removed link " + filepath + "; the file it points to was left untouched.");
        return true;
    }
    // The length is looked up on its own: a file that vanished since the check is the caller's
    // failure, not a missing file.
    if (::stat(filepath.c_str(), &info) != 0) {
        throw std::filesystem::filesystem_error("cannot take the file's length", filepath,
                                                std::error_code(errno, std::generic_category()));
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    try {
        Descriptor file(filepath);
        for (int pass = 0; pass < passes; ++pass) {
            file.overwrite(length,
                           [](unsigned char* data, std::size_t size) { fill_random(data, size); });
        }
        file.overwrite(length,
                       [](unsigned char* data, std::size_t size) { std::memset(data, 0, size); });
        file.close();
        if (::unlink(filepath.c_str()) != 0) throw ShredError(errno, filepath);
    } catch (const std::exception& e) {
        logger().error("Error during secure file shredding of " + filepath + ": " + e.what());
        return false;
    }
    logger().info("Securely shredded file: " + filepath);
    return true;
}

}  // namespace orvane
