#pragma once

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/openssl_error.h"
#include "support/random.h"
#include "support/secret.h"

namespace orvane {

// The tag of an AES-GCM payload did not authenticate.
struct AuthenticationError : std::runtime_error {
    AuthenticationError() : std::runtime_error("authentication failed") {}
};

Bytes random_bytes(std::size_t size);
SecretBytes random_secret(std::size_t size);

inline constexpr int PBKDF2_ITERATIONS = 480000;

SecretBytes pbkdf2_hmac_sha256(std::string_view password, const unsigned char* salt,
                               std::size_t salt_size, int iterations, std::size_t key_size);

std::string to_hex(const unsigned char* data, std::size_t size);

class Sha256 {
public:
    Sha256();
    void update(const unsigned char* data, std::size_t size);
    std::string hex_digest();  // finishes the hash

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
};

// Streaming AES-GCM with a 16-byte tag and no associated data. The key size picks AES-128, -192
// or -256. Output of update() has the length of its input.
class AesGcmSealer {
public:
    AesGcmSealer(const SecretBytes& key, const Bytes& nonce);
    void update(const unsigned char* in, std::size_t size, unsigned char* out);
    Bytes finish();  // returns the tag

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_;
};

// Plaintext returned by update() is unauthenticated until finish() returns without throwing.
class AesGcmOpener {
public:
    AesGcmOpener(const SecretBytes& key, const Bytes& nonce, const Bytes& tag);
    void update(const unsigned char* in, std::size_t size, unsigned char* out);
    void finish();  // throws AuthenticationError

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_;
};

using PKeyPtr = std::shared_ptr<EVP_PKEY>;

PKeyPtr public_half(const PKeyPtr& key);
// The id a recipient key goes by: SHA-256 of the public key as DER SubjectPublicKeyInfo, as 64
// lower-case hex digits. A private key answers the id of its public half.
std::string public_key_id(EVP_PKEY* key);
// RSA-OAEP with SHA-256 as hash and MGF1 hash, no label.
Bytes rsa_oaep_sha256_encrypt(EVP_PKEY* public_key, const unsigned char* data, std::size_t size);
SecretBytes rsa_oaep_sha256_decrypt(EVP_PKEY* private_key, const unsigned char* data,
                                    std::size_t size);

}  // namespace orvane
