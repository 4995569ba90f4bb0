#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// Replaces `target` with `content` so that a crash leaves either the old file or the new one:
// the bytes go to a temporary file in the same folder, which is forced to the device and renamed
// over the target, and the folder is synced afterwards. The temporary file is created with `mode`
// (masked by the umask) before any byte is written, so a 0600 file is never readable by others,
// not even for a moment. Throws FileError ("<reason>: '<path>'");
// no temporary file is left behind on failure.
void write_file_atomically(const std::filesystem::path& target, std::string_view content,
                           mode_t mode = 0666);

}  // namespace orvane
