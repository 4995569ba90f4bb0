#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/batch.h"
#include "format/key_material.h"
#include "format/payload.h"

namespace orvane {

// A key file could not be read or understood. what() is "Failed to load key from file: " followed
// by the reason.
struct KeyFileLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A key file was read but the job cannot use what it holds.
struct KeyRefusedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The pairs a key file is read for. A ".key" text that even the lenient reading cannot decode
// fails the load for any format; read for format 2 alone, it loads as not strict and
// check_format2_key refuses it in format 2's words.
enum class KeyFileFormats { Any, Format2 };

// Reads a ".pem" (private or public key) or ".key" (Base64 symmetric key) file, telling them apart
// by the extension without regard to case. Never asks for a password: a password-protected
// private key opens with `key_password` (ignored for any other key), and without one (empty) it
// is refused. Failures are logged at ERROR and thrown as KeyFileLoadError, except a key password
// that does not open the key: WrongKeyPasswordError, "Key file error: the password for
// {basename} is wrong.".
KeyMaterial load_key_from_file(const std::string& key_file_path,
                               KeyFileFormats formats = KeyFileFormats::Any,
                               std::string_view key_password = {});

// Whether the file is a ".pem" whose private key is protected by a password, so that whoever
// uses it must be asked for one. Cheap (it reads a small file and decrypts nothing) and never
// throws: a file that cannot be read answers false, and the job's own reading says why.
bool key_file_is_protected(const std::string& key_file_path);

// Encryption wraps file keys with an RSA public key or uses symmetric bytes as they are; an RSA
// private key is replaced by its public half. Anything else throws KeyRefusedError.
KeyMaterial accept_for_encryption(KeyMaterial loaded);

// A recipient's key: an RSA public key, or the public half of an RSA private key, of 2048 bits or
// more. Throws KeyFileError with the whole reason ("Recipient key {path} is too small ...", "...
// is not an RSA key.", or why the file could not be read).
RecipientKey read_recipient_key(const std::string& path);

// Every key read and checked, in the order given, a key named twice kept once.
std::vector<RecipientKey> read_recipient_keys(const std::vector<std::string>& paths);

// Decryption needs an RSA private key or symmetric bytes; anything else throws KeyRefusedError.
void check_for_decryption(const KeyMaterial& loaded);

}  // namespace orvane
