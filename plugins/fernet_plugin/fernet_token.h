#pragma once

// Fernet tokens: 0x80, 64-bit big-endian seconds, 16-byte IV, AES-128-CBC ciphertext (PKCS#7),
// HMAC-SHA256 over all of that; the whole token as URL-safe Base64 with padding. A key is the
// URL-safe Base64 text of 32 bytes: the HMAC key, then the AES key.

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/common/plugin_support.h"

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

inline constexpr char URL_SAFE_ALPHABET[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

inline std::string url_safe_base64_encode(const unsigned char* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t n = std::min<std::size_t>(3, size - i);
        std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
        if (n > 1) group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (n > 2) group |= data[i + 2];
        out += URL_SAFE_ALPHABET[(group >> 18) & 63];
        out += URL_SAFE_ALPHABET[(group >> 12) & 63];
        out += n > 1 ? URL_SAFE_ALPHABET[(group >> 6) & 63] : '=';
        out += n > 2 ? URL_SAFE_ALPHABET[group & 63] : '=';
    }
    return out;
}

inline int url_safe_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Strict decoding: whole groups of four, only the URL-safe alphabet, '=' only as the last one or
// two characters, and no stray bits in the last group. Anything else fails (returns false), so
// text with other characters, standard-alphabet '+' '/', or data after the padding is refused.
template <class Buffer>
bool url_safe_base64_decode(std::string_view text, Buffer& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    if (padding == 1 && text.back() != '=') return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t data_chars = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int value = 0;
            if (j < data_chars) {
                value = url_safe_value(text[i + j]);
                if (value < 0) return false;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<unsigned char>(group >> 16));
        if (data_chars > 2) out.push_back(static_cast<unsigned char>(group >> 8));
        if (data_chars > 3) out.push_back(static_cast<unsigned char>(group));
        if ((data_chars == 2 && (group & 0xFFFF) != 0) ||
            (data_chars == 3 && (group & 0xFF) != 0)) {
            return false;
        }
    }
    return true;
}

struct FernetKey {
    ps::WipedBytes signing_key;
    ps::WipedBytes encryption_key;
};

inline FernetKey parse_key(std::string_view text) {
    ps::WipedBytes raw;
    if (!url_safe_base64_decode(text, raw) || raw.size() != 2 * KEY_PART_SIZE) throw InvalidKey();
    return FernetKey{ps::WipedBytes(raw.begin(), raw.begin() + KEY_PART_SIZE),
                     ps::WipedBytes(raw.begin() + KEY_PART_SIZE, raw.end())};
}

inline std::string generate_key_text() {
    const auto raw = ps::random_bytes<ps::WipedBytes>(2 * KEY_PART_SIZE);
    return url_safe_base64_encode(raw.data(), raw.size());
}

inline std::array<unsigned char, HMAC_SIZE> hmac_sha256(const ps::WipedBytes& key,
                                                        const unsigned char* data,
                                                        std::size_t size) {
    std::array<unsigned char, HMAC_SIZE> mac{};
    unsigned int mac_size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, size, mac.data(),
              &mac_size) ||
        mac_size != HMAC_SIZE) {
        throw std::runtime_error(ps::openssl_error("HMAC-SHA256 failed"));
    }
    return mac;
}

// Runs AES-128-CBC with PKCS#7 padding over `data`; false when the padding of decrypted data is
// invalid.
template <class Buffer>
bool aes_128_cbc(bool encrypting, const ps::WipedBytes& key, const unsigned char* iv,
                 const unsigned char* data, std::size_t size, Buffer& out) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (size > static_cast<std::size_t>(INT_MAX) - 16) {
        throw std::runtime_error("Data too large for a Fernet token");
    }
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv,
                                  encrypting ? 1 : 0) != 1) {
        throw std::runtime_error(ps::openssl_error("Could not set up AES-128-CBC"));
    }
    out.resize(size + 16);
    int produced = 0;
    int final_size = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &produced, data, static_cast<int>(size)) != 1) {
        throw std::runtime_error(ps::openssl_error("AES-128-CBC failed"));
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
    return url_safe_base64_encode(token.data(), token.size());
}

// The plaintext of a token. The age of the token is not limited.
inline ps::WipedBytes decrypt(const FernetKey& key, std::string_view token_text) {
    std::vector<unsigned char> token;
    if (!url_safe_base64_decode(token_text, token)) throw InvalidToken();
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
    ps::WipedBytes plaintext;
    if (!aes_128_cbc(false, key.encryption_key, token.data() + 1 + 8, token.data() + PREFIX_SIZE,
                     signed_size - PREFIX_SIZE, plaintext)) {
        throw InvalidToken();
    }
    return plaintext;
}

}  // namespace orvane::fernet
