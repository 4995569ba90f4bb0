#include "engine/file_metadata.h"

#include <stdexcept>

#include "engine/file_io.h"
#include "engine/json_text.h"

namespace orvane {

namespace {

nlohmann::ordered_json optional_text(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string sidecar_text(const FileMetadata& metadata) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["algorithm"] = metadata.algorithm;
    object["salt"] = optional_text(metadata.salt);
    object["iv"] = metadata.iv;
    object["tag"] = metadata.tag;
    object["compression"] = optional_text(metadata.compression);
    object["original_checksum"] = optional_text(metadata.original_checksum);
    object["key_source"] = metadata.key_source;
    object["key_path"] = optional_text(metadata.key_path);
    return to_ascii_json_text(object);
}

SidecarJson parse_sidecar(const std::string& text) {
    SidecarJson parsed;
    try {
        parsed = SidecarJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (!parsed.is_object()) throw std::runtime_error("The metadata file does not hold a JSON object.");
    return parsed;
}

SidecarJson read_sidecar(const std::filesystem::path& path) {
    return parse_sidecar(read_whole_file(path));
}

std::optional<std::string> sidecar_text_member(const SidecarJson& sidecar, const char* name) {
    const auto it = sidecar.find(name);
    if (it == sidecar.end() || !it->is_string()) return std::nullopt;
    std::string value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace orvane
