#include "gui/core_texts.h"

#include <QtGlobal>
#include <iterator>

namespace orvane {

namespace {

// Each text exactly as the core words it, its values as `{name}`. A value named `{reason}` or
// `{field}` must be one of these texts (or the catalogue's) itself for its text to count: it is
// the system's or the core's own reason, or a field's label, never a name. Keep them identical to
// the core's texts: a text the core no longer says is only dead weight, but one it says differently
// shows in English.
constexpr const char* const CORE_TEXTS[] = {
    // What made one file of a job fail.
    QT_TRANSLATE_NOOP("CoreText", "Password not provided for decryption."),
    QT_TRANSLATE_NOOP("CoreText", "Key file not provided or invalid for decryption."),
    QT_TRANSLATE_NOOP("CoreText", "Invalid key material type for decryption."),
    QT_TRANSLATE_NOOP("CoreText", "Could not determine decryption key."),
    QT_TRANSLATE_NOOP("CoreText",
                      "A pair for recipients opens only with the private key of one of them."),
    QT_TRANSLATE_NOOP("CoreText", "The sidecar names another key source."),
    QT_TRANSLATE_NOOP("CoreText",
                      "A sidecar is written with a password, a key file or recipients."),
    QT_TRANSLATE_NOOP("CoreText",
                      "The written payload did not verify; the original file was kept."),
    QT_TRANSLATE_NOOP("CoreText", "Compression failed."),
    QT_TRANSLATE_NOOP("CoreText", "Decompression failed."),
    QT_TRANSLATE_NOOP("CoreText", "The file is being processed by another job: '{path}'"),
    QT_TRANSLATE_NOOP("CoreText",
                      "'{path}' already exists; it was left as it was and nothing was written."),
    QT_TRANSLATE_NOOP("CoreText",
                      "The name '{name}' is too long for the output folder (at most {bytes} "
                      "bytes); nothing was written."),
    QT_TRANSLATE_NOOP("CoreText",
                      "Writing '{path}' would replace a file that is itself an input of this job; "
                      "nothing was written."),
    QT_TRANSLATE_NOOP("CoreText",
                      "Secure shredding failed; what is left of the original is at '{path}'."),
    QT_TRANSLATE_NOOP("CoreText",
                      "{name} is too large for format 1 (over 64 GiB); encrypt it with format 2."),
    QT_TRANSLATE_NOOP("CoreText", "Unsupported file format {format}."),
    QT_TRANSLATE_NOOP("CoreText", "Key derivation settings out of range in {name}."),
    QT_TRANSLATE_NOOP("CoreText", "Chunk size out of range in {name}."),
    QT_TRANSLATE_NOOP("CoreText", "The metadata file does not hold a JSON object."),
    QT_TRANSLATE_NOOP("CoreText", "The metadata file is larger than 1 MiB; it is not a sidecar."),
    QT_TRANSLATE_NOOP("CoreText", "The metadata file is not a regular file: '{path}'"),
    QT_TRANSLATE_NOOP("CoreText",
                      "The 'recipients' member must be a list of key ids and wrapped keys."),
    QT_TRANSLATE_NOOP("CoreText", "A pair must keep at least one recipient."),
    QT_TRANSLATE_NOOP("CoreText", "The folder cannot be read: {reason}"),
    QT_TRANSLATE_NOOP("CoreText", "Not a regular file: '{path}'"),
    // What the job's fields lack before it starts.
    QT_TRANSLATE_NOOP("CoreText", "{field} field cannot be empty."),
    // What made the job's key unusable.
    QT_TRANSLATE_NOOP("CoreText",
                      "Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has "
                      "{size}."),
    QT_TRANSLATE_NOOP("CoreText",
                      "Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not "
                      "valid Base64."),
    QT_TRANSLATE_NOOP("CoreText", "Key file error: the password for {name} is wrong."),
    QT_TRANSLATE_NOOP("CoreText", "Key file loading error: {reason}"),
    QT_TRANSLATE_NOOP("CoreText", "Failed to load key from file: {reason}"),
    QT_TRANSLATE_NOOP("CoreText", "Key file not found: {path}"),
    QT_TRANSLATE_NOOP("CoreText", "Is a directory: '{path}'"),
    QT_TRANSLATE_NOOP("CoreText", "The key file is larger than 1 MiB: '{path}'"),
    QT_TRANSLATE_NOOP("CoreText", "Encrypted PEM key file '{name}' requires a password."),
    QT_TRANSLATE_NOOP("CoreText", "Invalid PEM file format: no private or public key block found"),
    QT_TRANSLATE_NOOP("CoreText", "Unsupported key file extension. Use .pem or .key"),
    QT_TRANSLATE_NOOP("CoreText", "Unsupported key file type for encryption."),
    QT_TRANSLATE_NOOP(
        "CoreText",
        "Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key."),
    QT_TRANSLATE_NOOP("CoreText", "Recipient key {path} is not an RSA key."),
    QT_TRANSLATE_NOOP("CoreText",
                      "Recipient key {path} is too small ({bits} bits); use 2048 bits or more."),
    QT_TRANSLATE_NOOP("CoreText", "Recipient key {path} cannot be read."),
    QT_TRANSLATE_NOOP("CoreText", "Recipients seal format 2 pairs only."),
    QT_TRANSLATE_NOOP("CoreText", "Recipients: add at least one public key."),
    QT_TRANSLATE_NOOP("CoreText", "Key file {path} is not an RSA private key."),
    // What a key deletion keeps, and how it went.
    QT_TRANSLATE_NOOP("CoreText", "{file} is kept because key '{other}' also uses it."),
    QT_TRANSLATE_NOOP("CoreText", "{file} is kept because its path is not absolute."),
    QT_TRANSLATE_NOOP("CoreText", "{file} is kept because it is a folder."),
    QT_TRANSLATE_NOOP("CoreText", "{file} is kept because it is not a regular file."),
    QT_TRANSLATE_NOOP(
        "CoreText",
        "{target} is kept because {link} is a symbolic link to it; only the link is removed."),
    QT_TRANSLATE_NOOP("CoreText", "Error deleting key file {file}: {reason}"),
    QT_TRANSLATE_NOOP("CoreText", "Deleted key file(s): {path}"),
    // The time-left readout of a large file.
    QT_TRANSLATE_NOOP("CoreText", "{speed}, about {seconds} s left"),
    QT_TRANSLATE_NOOP("CoreText", "{speed}, about {minutes} min left"),
    QT_TRANSLATE_NOOP("CoreText", "{speed}, about {hours} h left"),
    QT_TRANSLATE_NOOP("CoreText", "{speed}, about {hours} h {minutes} min left"),
    // The system's reason for a failed file operation, and the path it concerned.
    QT_TRANSLATE_NOOP("CoreText", "{reason}: '{path}'"),
    QT_TRANSLATE_NOOP("CoreText", "No such file or directory"),
    QT_TRANSLATE_NOOP("CoreText", "Permission denied"),
    QT_TRANSLATE_NOOP("CoreText", "No space left on device"),
    QT_TRANSLATE_NOOP("CoreText", "Is a directory"),
    QT_TRANSLATE_NOOP("CoreText", "Not a directory"),
    QT_TRANSLATE_NOOP("CoreText", "File exists"),
    QT_TRANSLATE_NOOP("CoreText", "Read-only file system"),
    QT_TRANSLATE_NOOP("CoreText", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("CoreText", "File name too long"),
    QT_TRANSLATE_NOOP("CoreText", "Input/output error"),
    QT_TRANSLATE_NOOP("CoreText", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("CoreText", "Operation not permitted"),
    QT_TRANSLATE_NOOP("CoreText", "Directory not empty"),
    QT_TRANSLATE_NOOP("CoreText", "Device or resource busy"),
};

}  // namespace

std::span<const char* const> core_window_texts() {
    return {std::begin(CORE_TEXTS), std::end(CORE_TEXTS)};
}

}  // namespace orvane
