/*
 * Turns the fields of a job into the JSON text stored beside a payload, and such text back into a
 * typed view. Writing builds an ordered object from SidecarFields, which serves both the stored
 * text and the text under the header MAC. Reading checks size and depth, parses, then fills a
 * SidecarView, where a member of the wrong type mostly ends as empty or as a marked state, while
 * an unknown format throws. Range checks and Base64 decoding wait until a caller asks for them.
 * Writer and reader take the MAC text from mac_text_of, so a change there affects both.
 */
#include "format/sidecar.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "support/base64.h"
#include "support/json_text.h"
#include "support/limited_json.h"

namespace orvane {

namespace {

// Ordered, so that an object inside a sidecar (`kdf`) keeps the order of its members as read.
using Json = nlohmann::ordered_json;

constexpr const char* kPasswordSource = "password";
constexpr const char* kKeyFileSource = "file";
constexpr const char* kRecipientsSource = "recipients";
constexpr const char* kRecipientsMember = "recipients";

// At most this many characters of a value read from a sidecar are echoed in a message.
constexpr std::size_t kMaxEchoedCharacters = 200;

std::string shorten_for_message(std::string_view text) {
    if (text.size() <= kMaxEchoedCharacters) return std::string(text);
    return std::string(text.substr(0, kMaxEchoedCharacters)) + "...";
}

Json optional_text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

const char* key_source_text(KeySource source) {
    if (source == KeySource::Password) return kPasswordSource;
    if (source == KeySource::KeyFile) return kKeyFileSource;
    if (source == KeySource::Recipients) return kRecipientsSource;
    throw std::logic_error("A sidecar is written with a password, a key file or recipients.");
}

[[noreturn]] void refuse_size() {
    throw std::runtime_error("The metadata file is larger than 1 MiB; it is not a sidecar.");
}

// A sidecar is small: larger or more deeply nested text is refused before it is parsed.
void check_sidecar_limits(std::string_view text) {
    try {
        check_json_limits(text);
    } catch (const JsonLimitError& e) {
        if (e.kind == JsonLimitError::Kind::TooLarge) refuse_size();
        throw std::runtime_error("The metadata file is nested more than " +
                                 std::to_string(MAX_JSON_DEPTH) +
                                 " levels deep; it is not a sidecar.");
    }
}

// The limits come first because the parser would otherwise build the whole tree before its size or
// depth could be judged. The object check comes last and lets later code assign members by name,
// which throws on an array.
Json parse_json_object(const std::string& text) {
    check_sidecar_limits(text);
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(shorten_for_message(e.what()));
    }
    if (!parsed.is_object())
        throw std::runtime_error("The metadata file does not hold a JSON object.");
    return parsed;
}

std::string read_sidecar_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // status follows symbolic links, so a link to a regular file passes, while a folder or a pipe
    // is refused before anything tries to read it. If status itself fails, the read below meets
    // the problem.
    if (!error && !std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("The metadata file is not a regular file: '" + path.string() +
                                 "'");
    }
    try {
        return read_limited_json_file(path);
    } catch (const JsonLimitError&) {
        refuse_size();
    }
}

std::string text_or_empty(const Json& sidecar, const char* name) {
    const auto it = sidecar.find(name);
    return it != sidecar.end() && it->is_string() ? it->get<std::string>() : std::string();
}

KeySource key_source_of(const Json& sidecar) {
    const auto it = sidecar.find("key_source");
    // Only a missing member gets the default. Null is present but not text, so it fails the three
    // comparisons below and ends as Unrecognised, as does "Password" with a capital.
    if (it == sidecar.end()) return KeySource::Password;
    if (it->is_string() && it->get<std::string>() == kPasswordSource) return KeySource::Password;
    if (it->is_string() && it->get<std::string>() == kKeyFileSource) return KeySource::KeyFile;
    if (it->is_string() && it->get<std::string>() == kRecipientsSource)
        return KeySource::Recipients;
    return KeySource::Unrecognised;
}

// A reader supports only names; any other value that is neither null nor false-like still asks
// for decompression, and the job then names it in its failure.
std::optional<std::string> requested_decompression(const Json& sidecar) {
    const auto it = sidecar.find("compression");
    if (it == sidecar.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) {
        std::string name = it->get<std::string>();
        return name.empty() ? std::nullopt : std::optional<std::string>(shorten_for_message(name));
    }
    // The false-like values are false, a number equal to 0 (0.0 too) and an empty array or object.
    // Past them, true comes back as the text "true" and [0] as "[0]".
    if (it->is_boolean() && !it->get<bool>()) return std::nullopt;
    if (it->is_number() && it->get<double>() == 0) return std::nullopt;
    if ((it->is_array() || it->is_object()) && it->empty()) return std::nullopt;
    return shorten_for_message(it->dump());
}

Json compression_json(Compression compression) {
    const std::optional<std::string_view> name = compression_name(compression);
    return name ? Json(std::string(*name)) : Json(nullptr);
}

// The members a format 2 header MAC covers, in the order they are covered.
constexpr const char* kMembersUnderMac[] = {
    "algorithm",  "salt",   "iv",  "compression", "original_checksum",
    "key_source", "format", "kdf", "chunk_size"};

// Compact, with DEL and every character outside ASCII as a \u escape: the text an independent
// reader gets from the usual JSON writers in their ASCII mode.
std::string compact_ascii_json(const Json& value) {
    // An indent of -1 puts everything on one line without blanks, and replace turns invalid UTF-8
    // into U+FFFD instead of throwing. The result goes under the MAC byte for byte, so another
    // setting here would make existing tags fail to match.
    return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

// A sidecar that has a `recipients` member has it covered too, after the others: so a list
// edited, added to or cut down without the master key no longer matches the MAC.
std::string mac_text_of(const Json& sidecar) {
    // The order of the text comes from kMembersUnderMac, so a sidecar with its members shuffled
    // gives the same text. A missing member is covered as null: a sidecar holding only `iv` starts
    // with "algorithm":null,"salt":null. `tag` and `key_path` are not in the list, so changing
    // them leaves the MAC text as it was.
    Json covered = Json::object();
    for (const char* name : kMembersUnderMac) {
        const auto it = sidecar.find(name);
        covered[name] = it == sidecar.end() ? Json(nullptr) : *it;
    }
    // Unlike the nine above, a missing `recipients` is left out and not covered as null, so the
    // text of other pairs has no trace of it.
    if (const auto it = sidecar.find(kRecipientsMember); it != sidecar.end())
        covered[kRecipientsMember] = *it;
    return compact_ascii_json(covered);
}

bool is_key_id(const Json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// One bad entry rejects the whole list, so a caller never works with part of it. An empty array is
// still a list and gives an empty vector, not nothing. Whether `wrapped_key` is valid Base64 is
// not checked here.
std::optional<std::vector<RecipientStanza>> recipients_of(const Json& sidecar) {
    const auto it = sidecar.find(kRecipientsMember);
    if (it == sidecar.end() || !it->is_array()) return std::nullopt;
    std::vector<RecipientStanza> stanzas;
    for (const Json& entry : *it) {
        if (!entry.is_object()) return std::nullopt;
        const auto key_id = entry.find("key_id");
        const auto wrapped = entry.find("wrapped_key");
        if (key_id == entry.end() || !is_key_id(*key_id) || wrapped == entry.end() ||
            !wrapped->is_string()) {
            return std::nullopt;
        }
        stanzas.push_back({key_id->get<std::string>(), wrapped->get<std::string>()});
    }
    return stanzas;
}

Json recipients_json(const std::vector<RecipientStanza>& recipients) {
    Json list = Json::array();
    for (const RecipientStanza& stanza : recipients) {
        Json entry = Json::object();
        entry["key_id"] = stanza.key_id;
        entry["wrapped_key"] = stanza.wrapped_key;
        list.push_back(std::move(entry));
    }
    return list;
}

// Absent means 1; anything but 1 or 2 is refused.
int format_of(const Json& sidecar) {
    const auto it = sidecar.find("format");
    if (it == sidecar.end()) return 1;
    // The value is compared before it is narrowed to int, since 4294967297 would turn into 1. A
    // float or a text is refused even when it looks right: 2.0 gives "Unsupported file format
    // 2.0."
    if (it->is_number_integer() && (*it == 1 || *it == 2)) return it->get<int>();
    throw PayloadError("Unsupported file format " + shorten_for_message(it->dump()) + ".");
}

std::optional<std::uint64_t> whole_number(const Json& object, const char* name) {
    const auto it = object.find(name);
    // The parser stores whole numbers from 0 up as unsigned, so 65536 passes while -1, 1.0 and "1"
    // do not, nor does an integer too large for 64 bits, which it stores as a float.
    if (it == object.end() || !it->is_number_unsigned()) return std::nullopt;
    return it->get<std::uint64_t>();
}

std::optional<Argon2Settings> kdf_of(const Json& sidecar) {
    const auto it = sidecar.find("kdf");
    if (it == sidecar.end() || !it->is_object()) return std::nullopt;
    const auto name = it->find("name");
    if (name == it->end() || *name != "argon2id") return std::nullopt;
    const auto memory = whole_number(*it, "memory_kib");
    const auto iterations = whole_number(*it, "iterations");
    const auto parallelism = whole_number(*it, "parallelism");
    // The bound is checked before the casts: 4294967296 would otherwise be cut down to 0. Whether
    // the settings are acceptable is left to check_format2_ranges.
    constexpr std::uint64_t kMax = UINT32_MAX;
    if (!memory || !iterations || !parallelism || *memory > kMax || *iterations > kMax ||
        *parallelism > kMax) {
        return std::nullopt;
    }
    return Argon2Settings{static_cast<std::uint32_t>(*memory),
                          static_cast<std::uint32_t>(*iterations),
                          static_cast<std::uint32_t>(*parallelism)};
}

Json kdf_json(const Argon2Settings& settings) {
    Json kdf = Json::object();
    kdf["name"] = "argon2id";
    kdf["memory_kib"] = settings.memory_kib;
    kdf["iterations"] = settings.iterations;
    kdf["parallelism"] = settings.parallelism;
    return kdf;
}

Json sidecar_object(const SidecarFields& fields) {
    Json object = Json::object();
    object["algorithm"] = fields.algorithm;
    object["salt"] = optional_text(fields.salt_or_wrapped_key);
    object["iv"] = fields.iv;
    object["tag"] = fields.tag;
    object["compression"] = compression_json(fields.compression);
    object["original_checksum"] = optional_text(fields.original_checksum);
    object["key_source"] = key_source_text(fields.key_source);
    object["key_path"] = optional_text(fields.key_path);
    // Format 1 is written without a `format` member, which format_of reads back as 1. The order of
    // the assignments is the order in the file, so moving one changes the written layout.
    if (fields.format == 2) {
        object["format"] = 2;
        object["kdf"] = fields.kdf ? kdf_json(*fields.kdf) : Json(nullptr);
        object["chunk_size"] = fields.chunk_size;
        if (fields.key_source == KeySource::Recipients)
            object[kRecipientsMember] = recipients_json(fields.recipients);
    }
    return object;
}

}  // namespace

// Fills the typed view; the one place that knows the members' names and reading rules.
class SidecarReader {
public:
    static SidecarView view_of(const Json& sidecar) {
        SidecarView view;
        view.key_source = key_source_of(sidecar);
        view.salt_or_wrapped_key = base64_member(sidecar, "salt");
        view.iv = base64_member(sidecar, "iv");
        view.tag = base64_member(sidecar, "tag");
        // At most one of the two results is set: a known name fills `compression`, an unknown one
        // leaves it at None and fills `unsupported_compression`.
        if (const auto requested = requested_decompression(sidecar)) {
            const std::optional<Compression> known = compression_named(*requested);
            if (known) {
                view.compression = *known;
            } else {
                view.unsupported_compression = requested;
            }
        }
        const std::string checksum = text_or_empty(sidecar, "original_checksum");
        if (!checksum.empty()) view.original_checksum = checksum;
        view.algorithm = text_or_empty(sidecar, "algorithm");
        view.key_path = text_or_empty(sidecar, "key_path");
        view.format = format_of(sidecar);
        if (view.format == 2) {
            view.kdf = kdf_of(sidecar);
            view.chunk_size = whole_number(sidecar, "chunk_size").value_or(0);
            view.recipients = recipients_of(sidecar);
            // Built from the JSON as read and not from the view, so that what the view drops, such
            // as an extra member inside `kdf`, still counts for the MAC.
            view.header_mac_text = mac_text_of(sidecar);
        }
        return view;
    }

private:
    static Base64Member base64_member(const Json& sidecar, const char* name) {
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
    return to_ascii_json_text(sidecar_object(fields));
}

std::string header_mac_text(const SidecarFields& fields) {
    return mac_text_of(sidecar_object(fields));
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
    // `iv` is tested first, so when both are missing the message names `iv`. A null or non-text
    // member counts as present here and fails in decode.
    for (const Base64Member* member : {&iv, &tag}) {
        if (!member->present()) throw PayloadError(std::string("'") + member->name() + "'");
    }
}

void SidecarView::check_format2_ranges(const std::string& payload_name) const {
    // Pairs of other key sources pass without `kdf`; for a password pair a missing one counts as
    // out of range. Both chunk size bounds are themselves allowed.
    if (key_source == KeySource::Password && (!kdf || !kdf->in_range()))
        throw PayloadError("Key derivation settings out of range in " + payload_name + ".");
    if (chunk_size < kFormat2MinChunkSize || chunk_size > kFormat2MaxChunkSize)
        throw PayloadError("Chunk size out of range in " + payload_name + ".");
}

std::string sidecar_text_with_recipients(
    const std::string& text, const std::vector<RecipientStanza>& recipients,
    const std::function<std::string(const std::string& mac_text)>& tag_for) {
    // The new list must be in place before the MAC text is taken, or the tag would cover the old
    // one. Setting `tag` afterwards does not upset the MAC text, which leaves it out. An existing
    // member keeps its position; a new one goes to the end.
    Json sidecar = parse_json_object(text);
    sidecar[kRecipientsMember] = recipients_json(recipients);
    sidecar["tag"] = tag_for(mac_text_of(sidecar));
    return to_ascii_json_text(sidecar);
}

SidecarView parse_sidecar_text(const std::string& text) {
    return SidecarReader::view_of(parse_json_object(text));
}

std::optional<SidecarView> read_sidecar_file(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return std::nullopt;
    return SidecarReader::view_of(parse_json_object(read_sidecar_bytes(path)));
}

}  // namespace orvane
