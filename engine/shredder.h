#pragma once

#include <functional>
#include <string>

namespace orvane {

// Overwrites a file `passes` times with random bytes and once with zeros, each pass written
// through to the device, then removes it. Logs the outcome. Returns false (with a warning) when
// nothing exists at the path, and false (with an error) when overwriting or removing fails. A file
// with other hard links is never overwritten: only this name is removed (with a warning), and the
// answer is true. Length and link count are taken from the opened file, never from the path.
bool secure_delete_file(const std::string& filepath, int passes = 3);

// How a shredding that may be told to stop ended.
enum class ShredOutcome { Shredded, CutShort, Failed };

// Answers true when the shredding must stop; asked between chunks of every pass.
using ShredStop = std::function<bool()>;

// secure_delete_file that can be told to stop. When `stop_requested` answers true, the file is
// removed at once without its remaining passes and the answer is CutShort (logged by the caller,
// who knows why it stopped); Failed stands for every false of secure_delete_file.
ShredOutcome secure_delete_file(const std::string& filepath, int passes,
                                const ShredStop& stop_requested);

}  // namespace orvane
