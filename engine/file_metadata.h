#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

// Parses sidecar text; throws std::runtime_error with the JSON reader's description, or when the
// top level is not an object.
SidecarJson parse_sidecar(const std::string& text);
SidecarJson read_sidecar(const std::filesystem::path& path);

// A member that is a non-empty text; nullopt when missing, null, or empty.
std::optional<std::string> sidecar_text_member(const SidecarJson& sidecar, const char* name);

}  // namespace orvane
