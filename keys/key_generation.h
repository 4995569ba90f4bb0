#pragma once

#include <filesystem>
#include <optional>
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

// Writes a private or symmetric key file: created with mode 0600 before any byte is written,
// replacing an existing file atomically. Throws like write_file_atomically.
void write_private_file(const std::filesystem::path& path, std::string_view content);

}  // namespace orvane
