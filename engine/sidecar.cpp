/*
 * Turns the fields stored beside an encrypted payload into JSON text, and reads such text back
 * into a typed view. Text handed in directly and text read from a file both pass through
 * parse_json_object, which checks size, then nesting, then syntax, then that the top level is an
 * object. SidecarReader then fills the view without throwing over a missing or mistyped member.
 * The complaints about salt, iv and tag come later, when decode() or require_nonce_and_tag() is
 * called on the view.
 */
#include "engine/sidecar.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "support/base64.h"
#include "support/file_io.h"
#include "support/json_text.h"

namespace orvane {

namespace {

constexpr const char* kPasswordSource = "password";
constexpr const char* kKeyFileSource = "file";

// A sidecar is small: larger or more deeply nested text is refused before it is parsed.
constexpr std::size_t kMaxSidecarBytes = 1u << 20;
constexpr int kMaxSidecarDepth = 64;
// At most this many characters of a value read from a sidecar are echoed in a message.
constexpr std::size_t kMaxEchoedCharacters = 200;

// A text of 200 bytes comes back whole; one of 201 comes back as its first 200 and three dots, 203
// in all.
std::string shorten_for_message(std::string_view text) {
    if (text.size() <= kMaxEchoedCharacters) return std::string(text);
    return std::string(text.substr(0, kMaxEchoedCharacters)) + "...";
}

// An empty optional becomes an explicit JSON null, so the member is still written. On reading,
// base64_member keeps that as Form::Null and requested_decompression takes it as no compression.
nlohmann::ordered_json optional_text(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Any other key source, such as the Unrecognised that key_source_of gives for an unknown value,
// has no text to write and ends in the exception.
const char* key_source_text(KeySource source) {
    if (source == KeySource::Password) return kPasswordSource;
    if (source == KeySource::KeyFile) return kKeyFileSource;
    throw std::logic_error("A sidecar is written with a password or a key file as key source.");
}

// The reader recurses once per level: refuse deep nesting before it can exhaust the stack.
void check_nesting(const std::string& text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the escaped character, so that \" does not end the string. Brackets inside
            // strings are not counted, as they open no level for the parser.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // Depth 64 still passes; the 65th bracket open at once is refused.
            if (++depth > kMaxSidecarDepth) {
                throw std::runtime_error("The metadata file is nested more than " +
                                         std::to_string(kMaxSidecarDepth) +
                                         " levels deep; it is not a sidecar.");
            }
        } else if (c == ']' || c == '}') {
            // A stray closer can take the depth below zero. The parser stops with an error at that
            // same closer, so nothing nested after it is ever reached.
            --depth;
        }
    }
}

[[noreturn]] void refuse_size() {
    throw std::runtime_error("The metadata file is larger than 1 MiB; it is not a sidecar.");
}

nlohmann::json parse_json_object(const std::string& text) {
    // Repeats the limit for text from a file, because read_sidecar_bytes passes over its own check
    // when the size query fails, and a file can grow before it is read.
    if (text.size() > kMaxSidecarBytes) refuse_size();
    check_nesting(text);
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message can quote the input, hence the shortening. Rethrowing as
        // runtime_error keeps the JSON library's exception types away from callers.
        throw std::runtime_error(shorten_for_message(e.what()));
    }
    // find() on a JSON value that is not an object returns end(), so without this check an array
    // or a number would pass as a sidecar with every member absent.
    if (!parsed.is_object())
        throw std::runtime_error("The metadata file does not hold a JSON object.");
    return parsed;
}

std::string read_sidecar_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Only a successful query can refuse the file here. When the status or the size cannot be
    // told, the read below goes ahead and the text is measured afterwards.
    if (!error && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("The metadata file is not a regular file: '" + path.string() +
                                 "'");
    }
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxSidecarBytes) refuse_size();
    return read_whole_file(path);
}

// Absent, null and non-string members all come back as the empty string, so callers cannot tell
// them apart from an empty text.
std::string text_or_empty(const nlohmann::json& sidecar, const char* name) {
    const auto it = sidecar.find(name);
    return it != sidecar.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing member means a password, while a present one must match exactly: null, a number or
// "File" gives Unrecognised. Nothing is thrown, so the caller decides what to do with it.
KeySource key_source_of(const nlohmann::json& sidecar) {
    const auto it = sidecar.find("key_source");
    if (it == sidecar.end()) return KeySource::Password;
    if (it->is_string() && it->get<std::string>() == kPasswordSource) return KeySource::Password;
    if (it->is_string() && it->get<std::string>() == kKeyFileSource) return KeySource::KeyFile;
    return KeySource::Unrecognised;
}

// A reader supports only names; any other value that is neither null nor false-like still asks
// for decompression, and the job then names it in its failure.
std::optional<std::string> requested_decompression(const nlohmann::json& sidecar) {
    const auto it = sidecar.find("compression");
    if (it == sidecar.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) {
        std::string name = it->get<std::string>();
        return name.empty() ? std::nullopt : std::optional<std::string>(shorten_for_message(name));
    }
    if (it->is_boolean() && !it->get<bool>()) return std::nullopt;
    if (it->is_number() && it->get<double>() == 0) return std::nullopt;
    if ((it->is_array() || it->is_object()) && it->empty()) return std::nullopt;
    // What is left is true, a non-zero number or a filled array or object, named by its JSON text:
    // true gives "true" and 5 gives "5".
    return shorten_for_message(it->dump());
}

}  // namespace

// Fills the typed view; the one place that knows the members' names and reading rules.
class SidecarReader {
public:
    static SidecarView view_of(const nlohmann::json& sidecar) {
        SidecarView view;
        view.key_source = key_source_of(sidecar);
        view.salt_or_wrapped_key = base64_member(sidecar, "salt");
        view.iv = base64_member(sidecar, "iv");
        view.tag = base64_member(sidecar, "tag");
        view.compression = requested_decompression(sidecar);
        const std::string checksum = text_or_empty(sidecar, "original_checksum");
        if (!checksum.empty()) view.original_checksum = checksum;
        view.algorithm = text_or_empty(sidecar, "algorithm");
        view.key_path = text_or_empty(sidecar, "key_path");
        return view;
    }

private:
    // Records which form the member has instead of judging it, so the rest of a sidecar can be
    // viewed even if one member is unusable. text_ is filled for Form::Text only.
    static Base64Member base64_member(const nlohmann::json& sidecar, const char* name) {
        Base64Member member;
        member.name_ = name;
        const auto it = sidecar.find(name);
        if (it == sidecar.end()) {
            member.form_ = Base64Member::Form::Absent;
        } else if (it->is_null()) {
            member.form_ = Base64Member::Form::Null;
        } else if (!it->is_string()) {
            member.form_ = Base64Member::Form::NotText;
        } else {
            member.form_ = Base64Member::Form::Text;
            member.text_ = it->get<std::string>();
        }
        return member;
    }
};

std::string sidecar_text(const SidecarFields& fields) {
    // ordered_json keeps insertion order, so the order of the assignments below is the order of
    // the members in the text.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["algorithm"] = fields.algorithm;
    object["salt"] = optional_text(fields.salt_or_wrapped_key);
    object["iv"] = fields.iv;
    object["tag"] = fields.tag;
    object["compression"] = optional_text(fields.compression);
    object["original_checksum"] = optional_text(fields.original_checksum);
    object["key_source"] = key_source_text(fields.key_source);
    object["key_path"] = optional_text(fields.key_path);
    return to_ascii_json_text(object);
}

SecretBytes Base64Member::decode() const {
    if (form_ == Form::Absent || form_ == Form::Null) {
        throw PayloadError(std::string("The '") + name_ +
                           "' member is null; it must be Base64 text.");
    }
    if (form_ == Form::NotText) {
        throw PayloadError(std::string("The '") + name_ + "' member must be Base64 text.");
    }
    return base64_decode(text_);
}

void SidecarView::require_nonce_and_tag() const {
    // iv is checked first, so when both are lacking the error names only iv.
    for (const Base64Member* member : {&iv, &tag}) {
        if (!member->present()) throw PayloadError(std::string("'") + member->name() + "'");
    }
}

SidecarView parse_sidecar_text(const std::string& text) {
    return SidecarReader::view_of(parse_json_object(text));
}

// A missing file is an empty result, not an error; a file that is there but is too large, nested
// too deeply or malformed throws.
std::optional<SidecarView> read_sidecar_file(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return std::nullopt;
    return SidecarReader::view_of(parse_json_object(read_sidecar_bytes(path)));
}

}  // namespace orvane
