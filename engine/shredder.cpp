#include "engine/shredder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/logger.h"
#include "support/file_descriptor.h"
#include "support/random.h"

namespace orvane {
namespace {

constexpr std::size_t PASS_CHUNK_SIZE = 64 * 1024;

// Each pass pushes its bytes to the device while it writes, at most this far behind: the sync that
// ends a pass then has little left to wait for, and a pass told to stop is never stuck behind
// gigabytes of dirty pages.
constexpr std::uint64_t WRITE_BEHIND = 8u << 20;

// Writes `length` bytes from the start of the file, each chunk filled by `fill`, then forces them
// to the device. Writing goes straight to the descriptor, so there is no user-space buffer to
// flush. Answers false, with the pass unfinished, once `stop_requested` answers true.
template <class Fill>
bool overwrite(FileDescriptor& file, std::uint64_t length, Fill&& fill,
               const ShredStop& stop_requested) {
    file.seek(0);
    std::vector<unsigned char> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, PASS_CHUNK_SIZE)));
    std::uint64_t done = 0;
    std::uint64_t queued = 0;   // written back from here on is only asked for
    std::uint64_t settled = 0;  // written back up to here
    while (done < length) {
        if (stop_requested && stop_requested()) return false;
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, chunk.size()));
        fill(chunk.data(), size);
        file.write(chunk.data(), size);
        done += size;
        if (done - queued >= WRITE_BEHIND) {
            // Only hints: a failure to write back shows in the sync at the end of the pass.
            (void)::sync_file_range(file.get(), static_cast<off64_t>(queued),
                                    static_cast<off64_t>(done - queued), SYNC_FILE_RANGE_WRITE);
            if (queued > settled) {
                (void)::sync_file_range(file.get(), static_cast<off64_t>(settled),
                                        static_cast<off64_t>(queued - settled),
                                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                            SYNC_FILE_RANGE_WAIT_AFTER);
            }
            settled = queued;
            queued = done;
        }
    }
    file.sync();
    return true;
}

}  // namespace

ShredOutcome secure_delete_file(const std::string& filepath, int passes,
                                const ShredStop& stop_requested) {
    struct stat info {};
    // Follows links, and any failure to look counts as nothing being there.
    if (::stat(filepath.c_str(), &info) != 0) {
        logger().warning("Attempted to shred non-existent file: " + filepath);
        return ShredOutcome::Failed;
    }
    // A link is removed, never written through: its target may be anyone's file anywhere.
    if (::lstat(filepath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (::unlink(filepath.c_str()) != 0) {
            logger().error("Error during secure file shredding of " + filepath + ": " +
                           FileError(errno, filepath).what());
            return ShredOutcome::Failed;
        }
        logger().info("Removed link " + filepath + "; the file it points to was left untouched.");
        return ShredOutcome::Shredded;
    }
    try {
        // Never through a link: a link that appears at the path after it was looked at makes the
        // open fail instead of overwriting whatever the link points to.
        FileDescriptor file(filepath, O_RDWR | O_NOFOLLOW);
        // The length and the links are those of the file opened, not of whatever the path names
        // by now.
        const struct stat opened = file.status();
        if (opened.st_nlink > 1) {
            // Overwriting would destroy the content under its other names too, which the user
            // still has.
            file.close();
            if (::unlink(filepath.c_str()) != 0) throw_file_error(errno, filepath);
            logger().warning(filepath +
                             " has other hard links; removed this name without overwriting it, "
                             "so its content is still reachable through them.");
            return ShredOutcome::Shredded;
        }
        const auto length = static_cast<std::uint64_t>(opened.st_size);
        bool complete = true;
        for (int pass = 0; complete && pass < passes; ++pass) {
            complete = overwrite(
                file, length,
                [](unsigned char* data, std::size_t size) { fill_random(data, size); },
                stop_requested);
        }
        if (complete) {
            complete = overwrite(
                file, length,
                [](unsigned char* data, std::size_t size) { std::memset(data, 0, size); },
                stop_requested);
        }
        file.close();
        if (::unlink(filepath.c_str()) != 0) throw_file_error(errno, filepath);
        if (!complete) return ShredOutcome::CutShort;
    } catch (const std::exception& e) {
        logger().error("Error during secure file shredding of " + filepath + ": " + e.what());
        return ShredOutcome::Failed;
    }
    logger().info("Securely shredded file: " + filepath);
    return ShredOutcome::Shredded;
}

bool secure_delete_file(const std::string& filepath, int passes) {
    return secure_delete_file(filepath, passes, nullptr) == ShredOutcome::Shredded;
}

}  // namespace orvane
