#include "support/atomic_file.h"

#include "support/file_io.h"

namespace orvane {

void write_file_atomically(const std::filesystem::path& target, std::string_view content,
                           mode_t mode) {
    StagedFile file(target, mode);
    file.write(content);
    file.commit();
    // The new content is in place; a folder that refuses fsync does not make the write fail.
    try {
        sync_directory(target.has_parent_path() ? target.parent_path() : ".");
    } catch (const FileError&) {
    }
}

}  // namespace orvane
