#include "foundation/unreadable_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "foundation/logger.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"

namespace orvane {

void keep_unreadable_file(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    try {
        // Copied piece by piece: the file may be far larger than anything worth holding in memory.
        FileDescriptor source(file, O_RDONLY | O_NONBLOCK);
        const struct stat info = source.status();
        if (S_ISDIR(info.st_mode)) throw_file_error(EISDIR, file);
        if (!S_ISREG(info.st_mode)) {
            throw std::runtime_error("not a regular file: '" + file.string() + "'");
        }
        StagedFile copy(backup, info.st_mode & 0777);
        unsigned char buffer[65536];
        while (const std::size_t n = source.read_some(buffer, sizeof buffer)) copy.write(buffer, n);
        copy.sync();
        copy.commit();
        sync_directory(backup.has_parent_path() ? backup.parent_path() : ".");
        logger().warning("Unreadable file kept as " + backup.string() + ".");
    } catch (const std::exception& e) {
        logger().warning("Unreadable file could not be kept as " + backup.string() + ": " +
                         e.what());
    }
}

}  // namespace orvane
