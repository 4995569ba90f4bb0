#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/secret.h"

namespace orvane {

// Format 2 seals a file's data in chunks under keys derived per file: a master key (Argon2id of
// the password, or the key file's key) and a fresh file nonce give, through HKDF-SHA256, one key
// for the chunks, one for the header MAC and one for the keyed fingerprint.

inline constexpr std::size_t kFormat2SaltSize = 16;
inline constexpr std::size_t kFormat2FileNonceSize = 16;
inline constexpr std::size_t kFormat2ChunkSize = 1048576;
inline constexpr std::size_t kFormat2MinChunkSize = 4096;
inline constexpr std::size_t kFormat2MaxChunkSize = 16777216;
inline constexpr std::size_t kFormat2TagSize = 16;
inline constexpr std::size_t kFormat2MacSize = 32;

// The Argon2id settings of a password pair: RFC 9106's second recommended setting by default.
struct Argon2Settings {
    std::uint32_t memory_kib = 65536;
    std::uint32_t iterations = 3;
    std::uint32_t parallelism = 4;

    // The bounds a reader accepts before deriving anything, so a hostile sidecar cannot make it
    // spend gigabytes or hours.
    bool in_range() const;
    bool operator==(const Argon2Settings&) const = default;
};

// Argon2id over the password's UTF-8 bytes into a 32-byte master key.
SecretBytes argon2id_master_key(std::string_view password, const unsigned char* salt,
                                std::size_t salt_size, const Argon2Settings& settings);

struct Format2Keys {
    SecretBytes payload;
    SecretBytes header;
    SecretBytes fingerprint;
};

// HKDF-SHA256 with the file nonce as salt, one 32-byte key per purpose.
Format2Keys derive_format2_keys(const SecretBytes& master_key, const unsigned char* file_nonce,
                                std::size_t file_nonce_size);

// The 12-byte GCM nonce of chunk `index`: the index as 11 bytes big-endian, then 0x01 on the last
// chunk and 0x00 on every other.
std::array<unsigned char, 12> chunk_nonce(std::uint64_t index, bool last);

// HMAC-SHA256, whole or streamed.
class HmacSha256 {
public:
    explicit HmacSha256(const SecretBytes& key);
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;
    void update(const unsigned char* data, std::size_t size);
    std::array<unsigned char, 32> finish();
    std::string hex_digest();

private:
    struct State;
    State* state_;
};

std::array<unsigned char, 32> hmac_sha256(const SecretBytes& key, std::string_view data);

// Compares in time independent of where the first difference lies.
bool equal_in_constant_time(const unsigned char* a, const unsigned char* b, std::size_t size);

}  // namespace orvane
