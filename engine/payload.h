#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/crypto.h"
#include "engine/file_metadata.h"
#include "engine/key_material.h"

namespace orvane {

// A failure of opening a payload that carries one of the fixed texts ("'iv'", "Password not
// provided for decryption.", ...).
struct PayloadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

SecretBytes _derive_key(std::string_view password, const unsigned char* salt,
                        std::size_t salt_size);

// The key of one payload and the sidecar's `salt` member that goes with it.
struct SealKey {
    SecretBytes key;
    std::optional<std::string> salt;  // Base64; null for a symmetric key file
};

// Key source "password": a fresh salt and the key derived from it.
SealKey password_seal_key(std::string_view password);
// Key source "file": a fresh file key wrapped for an RSA public key, or the symmetric bytes.
SealKey file_seal_key(const KeyMaterial& material);

// Streams data into a payload under a fresh nonce.
class PayloadSealer {
public:
    explicit PayloadSealer(const SealKey& key);
    void update(const unsigned char* in, std::size_t size, unsigned char* out) {
        sealer_.update(in, size, out);
    }
    // The sidecar's `iv` and `tag` members as Base64.
    std::string iv() const;
    std::string finish();

private:
    Bytes nonce_;
    AesGcmSealer sealer_;
};

struct SealedPayload {
    Bytes payload;
    std::optional<std::string> salt;
    std::string iv;
    std::string tag;
};

SealedPayload seal_payload(const Bytes& data, std::string_view key_source,
                           std::string_view password, const KeyMaterial* material);

// Checks that the sidecar has `iv` and `tag`; throws PayloadError("'iv'") or ("'tag'").
void require_nonce_and_tag(const SidecarJson& metadata);

// The key that opens a payload, chosen by the sidecar's `key_source`. `derived` is a key already
// derived from this sidecar's salt and the password (see the key prefetcher); when absent the
// derivation runs here.
SecretBytes open_key(const SidecarJson& metadata, std::string_view password,
                     const KeyMaterial* material, const SecretBytes* derived = nullptr);

// Salt of a password sidecar, decoded; throws with the decoder's text when it is not Base64.
SecretBytes decode_password_salt(const SidecarJson& metadata);

// Streams a payload back into its data. Data is unauthenticated until finish() returns.
class PayloadOpener {
public:
    PayloadOpener(const SidecarJson& metadata, const SecretBytes& key);
    void update(const unsigned char* in, std::size_t size, unsigned char* out) {
        opener_->update(in, size, out);
    }
    void finish() { opener_->finish(); }  // throws AuthenticationError

private:
    std::optional<AesGcmOpener> opener_;
};

// Whole-buffer opening. `read_payload` is called only once the key is known.
SecretBytes open_payload(const SidecarJson& metadata, std::string_view password,
                         const KeyMaterial* material, const std::function<Bytes()>& read_payload);

}  // namespace orvane
