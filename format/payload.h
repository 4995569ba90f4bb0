#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/crypto.h"
#include "format/format2_keys.h"
#include "format/key_material.h"
#include "format/sidecar.h"

namespace orvane {

// A key of a kind the pair cannot be sealed or opened with (a password for a key-file pair, a
// public key for decryption, ...).
struct KeyTypeError : PayloadError {
    using PayloadError::PayloadError;
};

// A key that format 2 does not take: a ".key" file whose text is not clean Base64, or whose bytes
// are not an AES key's 16, 24 or 32. what() is the whole text shown to the user.
struct Format2KeyError : KeyTypeError {
    using KeyTypeError::KeyTypeError;
};

// A recipients pair with no stanza for the private key given. what() is the whole reason.
struct NotARecipientError : PayloadError {
    NotARecipientError() : PayloadError("it is not addressed to this key.") {}
};

// Format 2 takes symmetric keys only of an AES key's sizes, read from strict Base64 text (the
// alphabet, "=" only at the end, blanks around it and one final line ending): a shorter key would
// seal data that can be guessed. Throws Format2KeyError; RSA keys pass.
void check_format2_key(const KeyMaterial& material);

// The key of a password pair: PBKDF2-HMAC-SHA256 over the sidecar's salt.
SecretBytes derive_password_key(std::string_view password, const unsigned char* salt,
                                std::size_t salt_size);

// The key of one payload and the sidecar's `salt` member that goes with it.
struct SealKey {
    SecretBytes key;
    std::optional<std::string> salt_or_wrapped_key;  // Base64; null for a symmetric key file
    std::vector<RecipientStanza> recipients = {};    // a recipients pair's stanzas
};

// An RSA public key a pair is sealed for, and its id.
struct RecipientKey {
    std::string key_id;
    PKeyPtr key;
};

// The master key wrapped for one recipient.
RecipientStanza wrap_for_recipient(const SecretBytes& master_key, const RecipientKey& recipient);

// A recipients pair: a fresh 32-byte master key wrapped for each key, in the order given.
SealKey recipients_seal_key(const std::vector<RecipientKey>& recipients);

// The master key of a recipients pair, unwrapped from the stanza of the private key's public
// half. Throws NotARecipientError when there is none, KeyTypeError when the key is no RSA
// private key, PayloadError when the member is not a list of stanzas, and AuthenticationError
// when the stanza does not unwrap to a 32-byte key.
SecretBytes unwrap_recipients_key(const SidecarView& sidecar, const KeyMaterial* material);

// A password pair: a fresh salt and the key derived from it.
SealKey password_seal_key(std::string_view password);
// A key-file pair: a fresh file key wrapped for an RSA public key, or the symmetric bytes.
SealKey file_seal_key(const KeyMaterial& material);

// Format 2, a password pair: a fresh salt and the master key Argon2id derives from it. One
// job seals all its password files under one such key.
SealKey format2_password_key(std::string_view password, const Argon2Settings& settings);

// The master key of a format 2 password pair, from the sidecar's salt and settings.
SecretBytes format2_master_key(std::string_view password, const SidecarView& sidecar);

// A file's fingerprint: SHA-256 of its content in format 1, HMAC-SHA256 under the fingerprint key
// in format 2 (only a key holder can then test a guess about the content).
class ContentFingerprint {
public:
    ContentFingerprint() : sha256_(std::in_place) {}
    explicit ContentFingerprint(const SecretBytes& fingerprint_key)
        : hmac_(std::make_unique<HmacSha256>(fingerprint_key)) {}
    void update(const unsigned char* data, std::size_t size) {
        if (hmac_) {
            hmac_->update(data, size);
        } else {
            sha256_->update(data, size);
        }
    }
    std::string hex_digest() { return hmac_ ? hmac_->hex_digest() : sha256_->hex_digest(); }

private:
    std::optional<Sha256> sha256_;
    std::unique_ptr<HmacSha256> hmac_;
};

// Streams data into a payload under a fresh nonce.
class PayloadSealer {
public:
    explicit PayloadSealer(const SealKey& key);
    void update(const unsigned char* in, std::size_t size, unsigned char* out) {
        sealer_.update(in, size, out);
    }
    // Ends the payload and answers the sidecar's `tag` member as Base64.
    std::string finish();
    // The sidecar's `iv` member as Base64.
    std::string iv() const;
    const Bytes& nonce() const { return nonce_; }
    const Bytes& tag() const { return tag_; }  // once finished

private:
    Bytes nonce_;
    Bytes tag_;
    AesGcmSealer sealer_;
};

// The key that opens a payload, chosen by the sidecar's key source. `derived` is a key already
// derived from this sidecar's salt and the password (see the key prefetcher); when absent the
// derivation runs here.
SecretBytes open_key(const SidecarView& sidecar, std::string_view password,
                     const KeyMaterial* material, const SecretBytes* derived = nullptr);

// Streams a payload back into its data. Data is unauthenticated until finish() returns.
class PayloadOpener {
public:
    // Decodes the sidecar's `iv` and `tag`; throws PayloadError or Base64Error when they are not
    // Base64 text.
    PayloadOpener(const SidecarView& sidecar, const SecretBytes& key);
    PayloadOpener(const SecretBytes& key, const Bytes& nonce, const Bytes& tag) {
        opener_.emplace(key, nonce, tag);
    }
    void update(const unsigned char* in, std::size_t size, unsigned char* out) {
        opener_->update(in, size, out);
    }
    void finish() { opener_->finish(); }  // throws AuthenticationError

private:
    std::optional<AesGcmOpener> opener_;
};

}  // namespace orvane
