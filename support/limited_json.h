#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// The limits of every small JSON file the program reads (sidecars, the key store, the settings).
// Larger or more deeply nested text is refused before it is parsed: the JSON library copies,
// writes and compares values by recursion, so a deep file would exhaust the stack, and a large
// one the memory, of whoever touches it later.
inline constexpr std::size_t MAX_JSON_FILE_BYTES = 1u << 20;
inline constexpr int MAX_JSON_DEPTH = 64;

// "the file is larger than 1 MiB" or "the file is nested more than 64 levels deep".
struct JsonLimitError : std::runtime_error {
    enum class Kind { TooLarge, TooDeep };
    explicit JsonLimitError(Kind which);
    Kind kind;
};

// Throws JsonLimitError when `text` is over either limit.
void check_json_limits(std::string_view text);

// Parses `text` once it is within the limits. Throws JsonLimitError, or the JSON library's
// exceptions for text that is not JSON.
nlohmann::ordered_json parse_limited_json(std::string_view text);

// The whole file, when it is a regular file within the size limit: anything larger is refused by
// its size before a byte is read, and never more than the limit is read from one that grows.
// Opened without blocking, so a FIFO in its place cannot hang the caller. Throws JsonLimitError
// for a file too large, FileError when it cannot be read, and std::runtime_error for anything but
// a regular file.
std::string read_limited_json_file(const std::filesystem::path& path);

}  // namespace orvane
