#pragma once

#include <filesystem>

namespace orvane {

// Keeps a file that could not be loaded as "<file>.bak" (replacing an older copy), so the next
// save of the store cannot destroy the only copy. Logs "Unreadable file kept as {path}." at
// WARNING, or why no copy could be made. Never throws.
void keep_unreadable_file(const std::filesystem::path& file);

}  // namespace orvane
