#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/codecs.h"
#include "format/format2_keys.h"
#include "support/secret.h"

namespace orvane {

// The sidecar `<name>.enc.meta` beside every payload: its one writer and its one reader. No other
// file of the core looks a sidecar member up by its name.

// A failure of opening a payload that carries one of the fixed texts ("'iv'", "Password not
// provided for decryption.", ...).
struct PayloadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the key of a pair comes from.
enum class KeySource {
    Password,
    KeyFile,
    // The master key wrapped for each of a list of RSA public keys (format 2 only).
    Recipients,
    // A `key_source` that is null or names nothing known: no key opens such a pair.
    Unrecognised,
};

// One recipient of a pair: the id of its public key (public_key_id) and the pair's master key
// wrapped for it with RSA-OAEP, as Base64.
struct RecipientStanza {
    std::string key_id;
    std::string wrapped_key;
    bool operator==(const RecipientStanza&) const = default;
};

// What a job writes. Texts of binary values are Base64.
struct SidecarFields {
    std::string algorithm;
    // The `salt` member. Password pairs: the salt the key was derived with. Pairs of an RSA key
    // file: the file key wrapped for that key. Pairs of a symmetric key file: null.
    std::optional<std::string> salt_or_wrapped_key;
    std::string iv;
    std::string tag;
    Compression compression = Compression::None;
    std::optional<std::string> original_checksum;
    KeySource key_source = KeySource::Password;  // Password, KeyFile or Recipients
    std::optional<std::string> key_path;
    // 1 or 2. Only format 2 writes the members below, after the eight of format 1.
    int format = 1;
    std::optional<Argon2Settings> kdf;  // password pairs of format 2
    std::uint64_t chunk_size = kFormat2ChunkSize;
    // Recipients pairs only, written after `chunk_size`, in this order.
    std::vector<RecipientStanza> recipients;
};

// The sidecar as written: eight members (eleven in format 2, twelve in a recipients pair) in
// fixed order, four-blank indentation, pure ASCII.
std::string sidecar_text(const SidecarFields& fields);

// The text a format 2 header MAC covers, for the sidecar these fields write (their `tag` aside).
std::string header_mac_text(const SidecarFields& fields);

// A member that must hold Base64 text, kept as it was found: it is decoded when a step of the job
// needs it, so its faults are reported where the job meets them.
class Base64Member {
public:
    // Whether the member is there at all, null included.
    bool present() const { return form_ != Form::Absent; }
    const char* name() const { return name_; }
    // Throws PayloadError when the member is absent, null or not text, and Base64Error when the
    // text does not decode.
    SecretBytes decode() const;

private:
    friend class SidecarReader;
    enum class Form { Absent, Null, NotText, Text };
    const char* name_ = "";
    Form form_ = Form::Absent;
    std::string text_;
};

// A sidecar as read: any JSON layout and any order; members it does not know are ignored, and a
// missing member is told apart from a null one where that matters.
struct SidecarView {
    // Absent or "password": a password pair. "file": a key-file pair. "recipients": a pair for a
    // list of public keys. Null or any other value: Unrecognised.
    KeySource key_source = KeySource::Password;
    Base64Member salt_or_wrapped_key;  // see SidecarFields
    Base64Member iv;
    Base64Member tag;
    // The compression a reader must undo: None when the member is absent, null, empty or
    // false-like, or when it names a compression no reader supports.
    Compression compression = Compression::None;
    // Such a value, shortened for messages (its JSON text when it is not text): the pair then does
    // not decompress.
    std::optional<std::string> unsupported_compression;
    // A non-empty text; nothing when absent, null, empty or not text.
    std::optional<std::string> original_checksum;
    // Texts, or empty when absent or not text: what the window suggests for a dropped payload.
    std::string algorithm;
    std::string key_path;

    // 1 when the member is absent; the reader refuses any value but 1 and 2.
    int format = 1;
    // Format 2 only, as read: the key derivation settings (nothing when `kdf` is not an object of
    // whole numbers named "argon2id") and the chunk size (0 when it is not a whole number).
    std::optional<Argon2Settings> kdf;
    std::uint64_t chunk_size = 0;
    // Format 2 only: the `recipients` member when it is a list of objects whose `key_id` is 64
    // lower-case hex digits and whose `wrapped_key` is text; nothing when it is absent or not so.
    std::optional<std::vector<RecipientStanza>> recipients;
    // Format 2 only: the compact JSON text of the members under the header MAC, as read.
    std::string header_mac_text;

    // Throws PayloadError("'iv'") or ("'tag'") when either member is absent.
    void require_nonce_and_tag() const;
    // Format 2: throws PayloadError when the key derivation settings (of a password pair) or the
    // chunk size are out of the range a reader accepts; `payload_name` goes into the message.
    void check_format2_ranges(const std::string& payload_name) const;
};

// The sidecar `text` (as read, and readable by parse_sidecar_text) with its `recipients` member
// replaced by `recipients` and its `tag` by what `tag_for` answers for the header MAC text of the
// result. Every other member stays as it was read.
std::string sidecar_text_with_recipients(
    const std::string& text, const std::vector<RecipientStanza>& recipients,
    const std::function<std::string(const std::string& mac_text)>& tag_for);

// Parses sidecar text; throws std::runtime_error with the JSON reader's description (shortened),
// when the text is too large or too deeply nested, or when the top level is not an object, and
// PayloadError("Unsupported file format {value}.") for a `format` other than 1 or 2.
SidecarView parse_sidecar_text(const std::string& text);

// Reads the sidecar at `path`; nothing when nothing is there. Throws std::runtime_error when what
// is there is not a readable sidecar (not a regular file, too large, not a JSON object, ...).
std::optional<SidecarView> read_sidecar_file(const std::filesystem::path& path);

}  // namespace orvane
