/*
 * Keeps oversized or deeply nested text away from the recursive JSON parser. One linear scan
 * checks length and bracket depth before parsing, and the file reader applies the same size limit
 * while loading. The reader does not check depth: its result still has to go through
 * parse_limited_json() or check_json_limits().
 */
#include "support/limited_json.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/file_descriptor.h"

namespace orvane {

namespace {

const char* limit_text(JsonLimitError::Kind kind) {
    return kind == JsonLimitError::Kind::TooLarge ? "the file is larger than 1 MiB"
                                                  : "the file is nested more than 64 levels deep";
}

}  // namespace

JsonLimitError::JsonLimitError(Kind which) : std::runtime_error(limit_text(which)), kind(which) {}

void check_json_limits(std::string_view text) {
    if (text.size() > MAX_JSON_FILE_BYTES) throw JsonLimitError(JsonLimitError::Kind::TooLarge);
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so in "a\"[" the inner quote does not end the string
            // and the bracket after it is not counted as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Depth counts arrays and objects together: 64 open at once pass, the 65th throws.
            if (++depth > MAX_JSON_DEPTH) throw JsonLimitError(JsonLimitError::Kind::TooDeep);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

nlohmann::ordered_json parse_limited_json(std::string_view text) {
    check_json_limits(text);
    return nlohmann::ordered_json::parse(text);
}

std::string read_limited_json_file(const std::filesystem::path& path) {
    FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
    const struct stat info = file.status();
    if (S_ISDIR(info.st_mode)) throw_file_error(EISDIR, path);
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("not a regular file: '" + path.string() + "'");
    }
    if (static_cast<std::uint64_t>(info.st_size) > MAX_JSON_FILE_BYTES) {
        throw JsonLimitError(JsonLimitError::Kind::TooLarge);
    }
    // The size is only a hint: the file may change meanwhile. A byte read past the limit shows a
    // file that grew beyond it.
    std::string content;
    unsigned char buffer[65536];
    while (const std::size_t n = file.read_some(buffer, sizeof buffer)) {
        // Tested before appending, so content never outgrows the limit; a file of exactly 1048576
        // bytes still passes.
        if (content.size() + n > MAX_JSON_FILE_BYTES) {
            throw JsonLimitError(JsonLimitError::Kind::TooLarge);
        }
        content.append(reinterpret_cast<const char*>(buffer), n);
    }
    return content;
}

}  // namespace orvane
