#include "foundation/unreadable_file.h"

#include <sys/stat.h>

#include <string>

#include "foundation/logger.h"
#include "support/atomic_file.h"
#include "support/file_io.h"

namespace orvane {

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
