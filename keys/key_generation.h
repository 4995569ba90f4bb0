#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

class KeyManager;

// The `gen-rsa` sequence, shared by every face that writes a key pair into a folder: generates a
// pair (encrypted when `password` is not empty), writes "private_key.pem" (mode 0600) and then
// "public_key.pem" into the existing `folder`, replacing older files. Throws on any failure;
// files written before it stay.
struct RsaKeyFiles {
    std::string private_path;
    std::string public_path;
    // "RSA key pair generated successfully:", "  Private Key: {path}", "  Public Key: {path}".
    std::vector<std::string> report_lines() const;
};
RsaKeyFiles write_rsa_key_files(const std::string& folder, std::string_view password);

// Registers a private key written by write_rsa_key_files as "RSA" under
// "CLI_Generated_RSA_<Unix seconds>" (the store appends "_1", ... to a taken name).
std::string register_generated_rsa_key(KeyManager& key_manager, const std::string& private_path);

}  // namespace orvane
