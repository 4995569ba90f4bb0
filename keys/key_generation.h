#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/secret.h"

namespace orvane {

// A fresh RSA-2048 key pair (public exponent 65537) as PEM texts: the PKCS#8 private key, held in
// wiping memory, and the SubjectPublicKeyInfo public key.
struct RsaKeyPair {
    SecretString private_pem;
    std::string public_pem;
};

// With a non-empty password the private key is an encrypted PKCS#8 (PBES2, AES-256-CBC,
// PBKDF2-HMAC-SHA256); with an empty one it is unencrypted. Throws CryptoError when the library
// fails.
RsaKeyPair generate_rsa_key_pair(std::string_view password);

// Base64 text of 32 fresh random bytes (always 44 characters).
SecretString generate_symmetric_key();

// A key file would have been written where a file (or a link) already is.
struct KeyFileExists : std::runtime_error {
    // "{path} already exists; move it away or choose another folder."
    explicit KeyFileExists(const std::string& path);
};

// Writes a new RSA key pair (encrypted when `password` is not empty) to two files that must not
// exist yet: the private key (mode 0600 before any byte is written), then the public key. Each is
// created exclusively, so an existing file, or one another process creates at the same moment, is
// never replaced: the call throws KeyFileExists, or why a file could not be written, and leaves
// nothing of its own behind.
void write_new_rsa_key_files(const std::filesystem::path& private_path,
                             const std::filesystem::path& public_path, std::string_view password);

// Writes a private or symmetric key file: created with mode 0600 before any byte is written,
// replacing an existing file atomically. Throws like write_file_atomically.
void write_private_file(const std::filesystem::path& path, std::string_view content);

}  // namespace orvane
