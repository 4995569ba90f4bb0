#pragma once

#include <stdexcept>
#include <string>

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
// by the extension without regard to case. Never asks for a password: an encrypted private key is
// refused. Failures are logged at ERROR and thrown as KeyFileLoadError.
KeyMaterial load_key_from_file(const std::string& key_file_path,
                               KeyFileFormats formats = KeyFileFormats::Any);

// Encryption wraps file keys with an RSA public key or uses symmetric bytes as they are; an RSA
// private key is replaced by its public half. Anything else throws KeyRefusedError.
KeyMaterial accept_for_encryption(KeyMaterial loaded);

// Decryption needs an RSA private key or symmetric bytes; anything else throws KeyRefusedError.
void check_for_decryption(const KeyMaterial& loaded);

}  // namespace orvane
