#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The sidecar `<name>.enc.meta` beside every payload.
struct FileMetadata {
    std::string algorithm;
    std::optional<std::string> salt;
    std::string iv;
    std::string tag;
    std::optional<std::string> compression;
    std::optional<std::string> original_checksum;
    std::string key_source;
    std::optional<std::string> key_path;
};

// The sidecar as written: eight members in fixed order, four-blank indentation, pure ASCII.
std::string sidecar_text(const FileMetadata& metadata);

// A sidecar as read: any JSON layout; members are looked up by name when needed, so unknown
// members are ignored and missing ones are told apart from null ones.
using SidecarJson = nlohmann::json;

// A sidecar is small: larger or more deeply nested text is refused before it is parsed.
inline constexpr std::size_t MAX_SIDECAR_BYTES = 1u << 20;
inline constexpr int MAX_SIDECAR_DEPTH = 64;
// At most this many characters of a value read from a sidecar are echoed in a message.
inline constexpr std::size_t MAX_ECHOED_CHARACTERS = 200;
std::string shorten_for_message(std::string_view text);

// Parses sidecar text; throws std::runtime_error with the JSON reader's description (shortened),
// when the text is too large or too deeply nested, or when the top level is not an object.
SidecarJson parse_sidecar(const std::string& text);
SidecarJson read_sidecar(const std::filesystem::path& path);

// A member that is a non-empty text; nullopt when missing, null, or empty.
std::optional<std::string> sidecar_text_member(const SidecarJson& sidecar, const char* name);

}  // namespace orvane
