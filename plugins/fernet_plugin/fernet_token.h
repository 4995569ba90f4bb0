#pragma once

// Fernet tokens: 0x80, 64-bit big-endian seconds, 16-byte IV, AES-128-CBC ciphertext (PKCS#7),
// HMAC-SHA256 over all of that; the whole token as URL-safe Base64 with padding. A key is the
// URL-safe Base64 text of 32 bytes: the HMAC key, then the AES key.

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/common/plugin_support.h"
#include "support/base64.h"
#include "support/openssl_error.h"
#include "support/secret.h"

namespace orvane::fernet {

namespace ps = plugin_support;

inline constexpr std::size_t KEY_PART_SIZE = 16;
inline constexpr std::size_t IV_SIZE = 16;
inline constexpr std::size_t HMAC_SIZE = 32;
inline constexpr unsigned char VERSION = 0x80;
// Version, time stamp and IV.
inline constexpr std::size_t PREFIX_SIZE = 1 + 8 + IV_SIZE;

struct InvalidKey : std::invalid_argument {
    InvalidKey()
        : std::invalid_argument("Fernet key must be the URL-safe Base64 text of 32 bytes.") {}
};

// Any token that does not authenticate or decode. It carries no text, so nothing about why a
// token was refused leaks into messages.
struct InvalidToken : std::runtime_error {
    InvalidToken() : std::runtime_error("") {}
};

struct FernetKey {
    SecretBytes signing_key;
    SecretBytes encryption_key;
};

// Text and tokens are refused unless they are exactly what the encoder gives: only the URL-safe
// alphabet, whole groups with their padding, nothing around them.
inline std::optional<SecretBytes> decode(std::string_view text) {
    return base64_decode_strict(text, Base64Alphabet::UrlSafe);
}

inline FernetKey parse_key(std::string_view text) {
    const std::optional<SecretBytes> raw = decode(text);
    if (!raw || raw->size() != 2 * KEY_PART_SIZE) throw InvalidKey();
    return FernetKey{SecretBytes(raw->begin(), raw->begin() + KEY_PART_SIZE),
                     SecretBytes(raw->begin() + KEY_PART_SIZE, raw->end())};
}

inline std::string generate_key_text() {
    const auto raw = ps::random_bytes<SecretBytes>(2 * KEY_PART_SIZE);
    return base64_encode(raw, Base64Alphabet::UrlSafe);
}

inline std::array<unsigned char, HMAC_SIZE> hmac_sha256(const SecretBytes& key,
                                                        const unsigned char* data,
                                                        std::size_t size) {
    std::array<unsigned char, HMAC_SIZE> mac{};
    unsigned int mac_size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, size, mac.data(),
              &mac_size) ||
        mac_size != HMAC_SIZE) {
        throw std::runtime_error(openssl_failure("HMAC-SHA256 failed"));
    }
    return mac;
}

// Runs AES-128-CBC with PKCS#7 padding over `data`; false when the padding of decrypted data is
// invalid.
template <class Buffer>
bool aes_128_cbc(bool encrypting, const SecretBytes& key, const unsigned char* iv,
                 const unsigned char* data, std::size_t size, Buffer& out) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (size > static_cast<std::size_t>(INT_MAX) - 16) {
        throw std::runtime_error("Data too large for a Fernet token");
    }
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv,
                                  encrypting ? 1 : 0) != 1) {
        throw std::runtime_error(openssl_failure("Could not set up AES-128-CBC"));
    }
    out.resize(size + 16);
    int produced = 0;
    int final_size = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &produced, data, static_cast<int>(size)) != 1) {
        throw std::runtime_error(openssl_failure("AES-128-CBC failed"));
    }
    const bool ok = EVP_CipherFinal_ex(ctx.get(), out.data() + produced, &final_size) == 1;
    ERR_clear_error();
    out.resize(ok ? static_cast<std::size_t>(produced + final_size) : 0);
    return ok;
}

// A token for `data` with the given IV and creation time (seconds since 1970).
inline std::string encrypt(const FernetKey& key, const unsigned char* data, std::size_t size,
                           const unsigned char* iv, std::uint64_t timestamp) {
    std::vector<unsigned char> token;
    token.reserve(PREFIX_SIZE + size + 16 + HMAC_SIZE);
    token.push_back(VERSION);
    for (int shift = 56; shift >= 0; shift -= 8) {
        token.push_back(static_cast<unsigned char>(timestamp >> shift));
    }
    token.insert(token.end(), iv, iv + IV_SIZE);
    std::vector<unsigned char> ciphertext;
    if (!aes_128_cbc(true, key.encryption_key, iv, data, size, ciphertext)) {
        throw std::runtime_error("AES-128-CBC failed");
    }
    token.insert(token.end(), ciphertext.begin(), ciphertext.end());
    const auto mac = hmac_sha256(key.signing_key, token.data(), token.size());
    token.insert(token.end(), mac.begin(), mac.end());
    return base64_encode(token, Base64Alphabet::UrlSafe);
}

// The plaintext of a token. The age of the token is not limited.
inline SecretBytes decrypt(const FernetKey& key, std::string_view token_text) {
    const std::optional<SecretBytes> decoded = decode(token_text);
    if (!decoded) throw InvalidToken();
    const SecretBytes& token = *decoded;
    // At least one ciphertext block, and whole blocks only.
    if (token.size() < PREFIX_SIZE + 16 + HMAC_SIZE || token[0] != VERSION ||
        (token.size() - PREFIX_SIZE - HMAC_SIZE) % 16 != 0) {
        throw InvalidToken();
    }
    const std::size_t signed_size = token.size() - HMAC_SIZE;
    const auto mac = hmac_sha256(key.signing_key, token.data(), signed_size);
    if (CRYPTO_memcmp(mac.data(), token.data() + signed_size, HMAC_SIZE) != 0) {
        throw InvalidToken();
    }
    SecretBytes plaintext;
    if (!aes_128_cbc(false, key.encryption_key, token.data() + 1 + 8, token.data() + PREFIX_SIZE,
                     signed_size - PREFIX_SIZE, plaintext)) {
        throw InvalidToken();
    }
    return plaintext;
}

}  // namespace orvane::fernet
