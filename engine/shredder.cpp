#include "engine/shredder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/logger.h"
#include "support/file_descriptor.h"
#include "support/random.h"

namespace orvane {
namespace {

constexpr std::size_t PASS_CHUNK_SIZE = 64 * 1024;

// Writes `length` bytes from the start of the file, each chunk filled by `fill`, then forces them
// to the device. Writing goes straight to the descriptor, so there is no user-space buffer to
// flush.
template <class Fill>
void overwrite(FileDescriptor& file, std::uint64_t length, Fill&& fill) {
    file.seek(0);
    std::vector<unsigned char> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, PASS_CHUNK_SIZE)));
    std::uint64_t left = length;
    while (left > 0) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        fill(chunk.data(), size);
        file.write(chunk.data(), size);
        left -= size;
    }
    file.sync();
}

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
                           FileError(errno, filepath).what());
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
        // Never through a link: a link that appears at the path after it was looked at makes the
        // open fail instead of overwriting whatever the link points to.
        FileDescriptor file(filepath, O_RDWR | O_NOFOLLOW);
        for (int pass = 0; pass < passes; ++pass) {
            overwrite(file, length,
                      [](unsigned char* data, std::size_t size) { fill_random(data, size); });
        }
        overwrite(file, length,
                  [](unsigned char* data, std::size_t size) { std::memset(data, 0, size); });
        file.close();
        if (::unlink(filepath.c_str()) != 0) throw_file_error(errno, filepath);
    } catch (const std::exception& e) {
        logger().error("Error during secure file shredding of " + filepath + ": " + e.what());
        return false;
    }
    logger().info("Securely shredded file: " + filepath);
    return true;
}

}  // namespace orvane
