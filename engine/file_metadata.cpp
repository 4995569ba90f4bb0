/*
 * Writes the metadata of an encrypted file as JSON text and reads such text back as a JSON object.
 * Reading goes from the cheapest check to the dearest: file type, file size, nesting depth, the
 * parse itself, then the type of the top value. Each refusal is thrown as a std::runtime_error
 * with a message fit to show.
 */
#include "engine/file_metadata.h"

#include <stdexcept>

#include "support/file_io.h"
#include "support/json_text.h"

namespace orvane {

namespace {

// An absent value is written as null, so the object holds the same eight keys whatever the
// metadata lacks.
nlohmann::ordered_json optional_text(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string sidecar_text(const FileMetadata& metadata) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the text.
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

std::string shorten_for_message(std::string_view text) {
    if (text.size() <= MAX_ECHOED_CHARACTERS) return std::string(text);
    return std::string(text.substr(0, MAX_ECHOED_CHARACTERS)) + "...";
}

SidecarJson parse_sidecar(const std::string& text) {
    if (text.size() > MAX_SIDECAR_BYTES) {
        throw std::runtime_error("The metadata file is larger than 1 MiB; it is not a sidecar.");
    }
    // The reader recurses once per level: refuse deep nesting before it can exhaust the stack.
    int depth = 0;
    bool in_string = false;
    // Brackets inside strings do not nest, and a backslash skips the next character so that an
    // escaped quote does not end the string: {"a":"[\"["} reaches depth 1.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_SIDECAR_DEPTH) {
                throw std::runtime_error("The metadata file is nested more than " +
                                         std::to_string(MAX_SIDECAR_DEPTH) +
                                         " levels deep; it is not a sidecar.");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    SidecarJson parsed;
    try {
        parsed = SidecarJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message can quote the input, so it is cut before it is shown.
        throw std::runtime_error(shorten_for_message(e.what()));
    }
    // Texts such as [] or 3 are valid JSON but have no members to look up.
    if (!parsed.is_object())
        throw std::runtime_error("The metadata file does not hold a JSON object.");
    return parsed;
}

SidecarJson read_sidecar(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Opening a pipe could block, and a device could be read without end. If the query itself
    // fails, read_whole_file goes on to report the reason.
    if (!error && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("The metadata file is not a regular file: '" + path.string() +
                                 "'");
    }
    const auto size = std::filesystem::file_size(path, error);
    // Checked before reading so that a huge file is not loaded; parse_sidecar checks the size
    // again on the text actually read.
    if (!error && size > MAX_SIDECAR_BYTES) {
        throw std::runtime_error("The metadata file is larger than 1 MiB; it is not a sidecar.");
    }
    return parse_sidecar(read_whole_file(path));
}

// An absent member, null, another type and an empty string all give nullopt, so callers have one
// case to handle.
std::optional<std::string> sidecar_text_member(const SidecarJson& sidecar, const char* name) {
    const auto it = sidecar.find(name);
    if (it == sidecar.end() || !it->is_string()) return std::nullopt;
    std::string value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace orvane
