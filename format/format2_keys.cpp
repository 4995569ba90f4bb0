/*
 * Derives the keys and nonces of format 2 and computes its MACs. A password becomes a master key
 * through Argon2id, and derive_format2_keys expands a master key with the file nonce into three
 * separate keys. chunk_nonce turns a chunk's position into its nonce without any stored state.
 * HmacSha256 streams data into a MAC that can be ended once, as raw bytes or as hex, and
 * hmac_sha256 does the same in one call.
 */
#include "format/format2_keys.h"

#include <argon2.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>

#include "format/crypto.h"
#include "support/openssl_error.h"

namespace orvane {

// Both ends of each range are allowed. Memory is counted in KiB, so it runs from 8 MiB (8192) to 1
// GiB (1048576); the default of 65536 is 64 MiB.
bool Argon2Settings::in_range() const {
    return memory_kib >= 8192 && memory_kib <= 1048576 && iterations >= 1 && iterations <= 16 &&
           parallelism >= 1 && parallelism <= 16;
}

// The settings go to the library as they are, without a call to in_range(), so settings read from
// elsewhere need that check first. The same password, salt and settings are needed to get the same
// key again.
SecretBytes argon2id_master_key(std::string_view password, const unsigned char* salt,
                                std::size_t salt_size, const Argon2Settings& settings) {
    SecretBytes key(32);
    const int status = argon2id_hash_raw(settings.iterations, settings.memory_kib,
                                         settings.parallelism, password.data(), password.size(),
                                         salt, salt_size, key.data(), key.size());
    if (status != ARGON2_OK) {
        throw CryptoError(std::string("Argon2id failed: ") + argon2_error_message(status));
    }
    return key;
}

namespace {

// Runs HKDF's extract and expand steps, OpenSSL's default mode, to a fixed 32 bytes. The info text
// separates keys that share a key and a salt.
SecretBytes hkdf_sha256(const SecretBytes& key, const unsigned char* salt, std::size_t salt_size,
                        std::string_view info) {
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr),
                                                          &EVP_KDF_free);
    if (!kdf) throw CryptoError(openssl_error_text("HKDF unavailable"));
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()),
                                                                  &EVP_KDF_CTX_free);
    if (!ctx) throw CryptoError(openssl_error_text("HKDF unavailable"));
    char digest[] = "SHA256";
    // The parameters hold pointers, not copies, so digest, key, salt and info must stay alive
    // until EVP_KDF_derive returns. The casts are there because the constructors take non-const
    // pointers. A size of 0 for the digest name means its length is found from the terminating
    // NUL.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY,
                                          const_cast<unsigned char*>(key.data()), key.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<unsigned char*>(salt),
                                          salt_size),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()),
                                          info.size()),
        OSSL_PARAM_construct_end()};
    SecretBytes out(32);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
        throw CryptoError(openssl_error_text("HKDF failed"));
    }
    return out;
}

}  // namespace

// The labels are part of the format: changing one gives a different key, and existing files no
// longer open. The three fields share one type, so the compiler would not notice if their order
// here stopped matching Format2Keys.
Format2Keys derive_format2_keys(const SecretBytes& master_key, const unsigned char* file_nonce,
                                std::size_t file_nonce_size) {
    return Format2Keys{
        hkdf_sha256(master_key, file_nonce, file_nonce_size, "orvane-2 payload"),
        hkdf_sha256(master_key, file_nonce, file_nonce_size, "orvane-2 header"),
        hkdf_sha256(master_key, file_nonce, file_nonce_size, "orvane-2 fingerprint")};
}

// Index 258 on the last chunk gives nine zero bytes, then 0x01, 0x02 and the flag 0x01. Distinct
// indexes give distinct nonces, which GCM requires under one key.
std::array<unsigned char, 12> chunk_nonce(std::uint64_t index, bool last) {
    std::array<unsigned char, 12> nonce{};
    // Eleven bytes hold any 64-bit index; the three top bytes stay zero.
    for (int i = 10; i >= 3; --i) {
        nonce[static_cast<std::size_t>(i)] = static_cast<unsigned char>(index & 0xff);
        index >>= 8;
    }
    // The flag makes the nonce depend on whether the chunk ends the file, so a chunk sealed as a
    // middle one does not authenticate when opened as the last.
    nonce[11] = last ? 0x01 : 0x00;
    return nonce;
}

// Keeps the OpenSSL types out of the header. Members are destroyed in reverse order, so the
// context goes before the algorithm it was made from.
struct HmacSha256::State {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac{nullptr, &EVP_MAC_free};
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx{nullptr, &EVP_MAC_CTX_free};
};

HmacSha256::HmacSha256(const SecretBytes& key) : state_(new State) {
    state_->mac.reset(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    // If the fetch failed, ctx stays null and the check below catches both cases.
    if (state_->mac) state_->ctx.reset(EVP_MAC_CTX_new(state_->mac.get()));
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                           OSSL_PARAM_construct_end()};
    if (!state_->ctx || EVP_MAC_init(state_->ctx.get(), key.data(), key.size(), params) != 1) {
        // The destructor does not run for an object whose constructor throws, so the state has to
        // be released here.
        delete state_;
        throw CryptoError(openssl_error_text("HMAC-SHA256 unavailable"));
    }
}

HmacSha256::~HmacSha256() { delete state_; }

void HmacSha256::update(const unsigned char* data, std::size_t size) {
    if (size > 0 && EVP_MAC_update(state_->ctx.get(), data, size) != 1) {
        throw CryptoError(openssl_error_text("HMAC-SHA256 failed"));
    }
}

// Ends the MAC. No method starts the context again, so call either finish() or hex_digest(), once,
// and no update() after it.
std::array<unsigned char, 32> HmacSha256::finish() {
    std::array<unsigned char, 32> out{};
    std::size_t length = 0;
    if (EVP_MAC_final(state_->ctx.get(), out.data(), &length, out.size()) != 1 ||
        length != out.size()) {
        throw CryptoError(openssl_error_text("HMAC-SHA256 failed"));
    }
    return out;
}

std::string HmacSha256::hex_digest() {
    const auto mac = finish();
    return to_hex(mac.data(), mac.size());
}

std::array<unsigned char, 32> hmac_sha256(const SecretBytes& key, std::string_view data) {
    HmacSha256 mac(key);
    mac.update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return mac.finish();
}

// An ordinary memcmp may stop at the first difference and so reveal through timing how much of a
// MAC matched. Both buffers must hold size bytes; size 0 compares equal.
bool equal_in_constant_time(const unsigned char* a, const unsigned char* b, std::size_t size) {
    return CRYPTO_memcmp(a, b, size) == 0;
}

}  // namespace orvane
