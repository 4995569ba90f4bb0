/*
 * Writes a file through StagedFile in the order build, write, commit, then syncs its folder;
 * keep_unreadable_file uses this to copy a file to a ".bak" neighbour and logs failures instead of
 * throwing them.
 */
#include "engine/atomic_file.h"

#include <sys/stat.h>

#include <string>

#include "app/logger.h"
#include "engine/file_io.h"

namespace orvane {

void write_file_atomically(const std::filesystem::path& target, std::string_view content,
                           mode_t mode) {
    StagedFile file(target, mode);
    file.write(content);
    file.commit();
    // The new content is in place; a folder that refuses fsync does not make the write fail.
    try {
        // A bare file name has no parent path, so the current folder is synced for it.
        sync_directory(target.has_parent_path() ? target.parent_path() : ".");
    } catch (const FileError&) {
    }
}

void keep_unreadable_file(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    try {
        const std::string content = read_whole_file(file);
        struct stat info {};
        // The copy takes the original's permission bits, or 0600 when they cannot be read, so that
        // it is not opened to more users.
        const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0600;
        write_file_atomically(backup, content, mode);
        logger().warning("Unreadable file kept as " + backup.string() + ".");
    } catch (const std::exception& e) {
        logger().warning("Unreadable file could not be kept as " + backup.string() + ": " +
                         e.what());
    }
}

}  // namespace orvane
