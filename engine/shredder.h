#pragma once

#include <string>

namespace orvane {

// Overwrites a file `passes` times with random bytes and once with zeros, each pass written
// through to the device, then removes it. Logs the outcome. Returns false (with a warning) when
// nothing exists at the path, and false (with an error) when overwriting or removing fails.
// Throws std::filesystem::filesystem_error only when the file's length cannot be taken.
bool secure_delete_file(const std::string& filepath, int passes = 3);

}  // namespace orvane
