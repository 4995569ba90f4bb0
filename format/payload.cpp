/*
 * Produces the key that seals a payload and recovers it from the sidecar when the payload is
 * opened. On sealing, a SealKey carries the key together with what the sidecar must record: a
 * salt, a wrapped key or recipient stanzas. On opening, open_key follows the sidecar's key source
 * to the matching derivation or unwrapping. PayloadSealer and PayloadOpener then stream data
 * through AES-GCM, with the nonce and tag travelling as Base64.
 */
#include "format/payload.h"

#include "support/base64.h"

namespace orvane {

namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kFileKeySize = 32;

// Decoding yields SecretBytes, but wrapped keys, nonces and tags are stored openly in the sidecar
// and the crypto calls take them as Bytes.
Bytes public_bytes(const SecretBytes& decoded) { return Bytes(decoded.begin(), decoded.end()); }

}  // namespace

// Sealing and opening both come through here, so they agree on the iteration count and the 32-byte
// size, which selects AES-256. Changing either would leave existing password pairs unable to open.
SecretBytes derive_password_key(std::string_view password, const unsigned char* salt,
                                std::size_t salt_size) {
    return pbkdf2_hmac_sha256(password, salt, salt_size, PBKDF2_ITERATIONS, 32);
}

// The salt is fresh on each call, so the same password gives a different key each time; the Base64
// copy is what lets the opener derive it again.
SealKey password_seal_key(std::string_view password) {
    const Bytes salt = random_bytes(kSaltSize);
    return SealKey{derive_password_key(password, salt.data(), salt.size()), base64_encode(salt)};
}

SealKey format2_password_key(std::string_view password, const Argon2Settings& settings) {
    const Bytes salt = random_bytes(kFormat2SaltSize);
    return SealKey{argon2id_master_key(password, salt.data(), salt.size(), settings),
                   base64_encode(salt)};
}

// Repeats the derivation of format2_password_key with the recorded salt and settings. The settings
// are not range-checked here.
SecretBytes format2_master_key(std::string_view password, const SidecarView& sidecar) {
    const SecretBytes salt = sidecar.salt_or_wrapped_key.decode();
    return argon2id_master_key(password, salt.data(), salt.size(), sidecar.kdf.value());
}

// For an RSA public key, the payload is sealed under a random file key and only that key is
// wrapped. A symmetric key is used directly, so there is nothing to record and the member stays
// null. An RSA private key is refused, since it serves only for opening.
SealKey file_seal_key(const KeyMaterial& material) {
    if (material.kind == KeyMaterial::Kind::RsaPublic) {
        SecretBytes file_key = random_secret(kFileKeySize);
        const Bytes wrapped =
            rsa_oaep_sha256_encrypt(material.key.get(), file_key.data(), file_key.size());
        return SealKey{std::move(file_key), base64_encode(wrapped)};
    }
    if (material.kind == KeyMaterial::Kind::Symmetric)
        return SealKey{material.symmetric, std::nullopt};
    throw KeyTypeError("Unsupported key file type for encryption.");
}

RecipientStanza wrap_for_recipient(const SecretBytes& master_key, const RecipientKey& recipient) {
    const Bytes wrapped =
        rsa_oaep_sha256_encrypt(recipient.key.get(), master_key.data(), master_key.size());
    return RecipientStanza{recipient.key_id, base64_encode(wrapped)};
}

// The payload key is the same for all recipients; only its wrapping differs. Adding a recipient
// therefore costs one stanza and does not touch the data.
SealKey recipients_seal_key(const std::vector<RecipientKey>& recipients) {
    SealKey sealed{random_secret(kFileKeySize), std::nullopt, {}};
    for (const RecipientKey& recipient : recipients)
        sealed.recipients.push_back(wrap_for_recipient(sealed.key, recipient));
    return sealed;
}

// Looks up the stanza by the id of the private key's public half, so no RSA operation is spent on
// stanzas meant for others. The first stanza with that id decides: if it fails to unwrap, later
// ones are not tried.
SecretBytes unwrap_recipients_key(const SidecarView& sidecar, const KeyMaterial* material) {
    if (!material || material->kind != KeyMaterial::Kind::RsaPrivate) {
        throw KeyTypeError("A pair for recipients opens only with the private key of one of them.");
    }
    if (!sidecar.recipients) {
        throw PayloadError("The 'recipients' member must be a list of key ids and wrapped keys.");
    }
    const std::string key_id = public_key_id(material->key.get());
    for (const RecipientStanza& stanza : *sidecar.recipients) {
        if (stanza.key_id != key_id) continue;
        Bytes wrapped;
        try {
            const SecretBytes decoded = base64_decode(stanza.wrapped_key);
            wrapped.assign(decoded.begin(), decoded.end());
        } catch (const std::exception&) {
            // Base64 that does not decode is reported like a failed unwrap: the stanza names this
            // key, so the damage lies in the stanza and not in the choice of key.
            throw AuthenticationError();
        }
        SecretBytes master_key;
        try {
            master_key =
                rsa_oaep_sha256_decrypt(material->key.get(), wrapped.data(), wrapped.size());
        } catch (const CryptoError&) {
            // A stanza that does not unwrap was altered, like a MAC that does not match.
            throw AuthenticationError();
        }
        // recipients_seal_key wraps exactly 32 bytes, so another length cannot be a master key it
        // made.
        if (master_key.size() != kFileKeySize) throw AuthenticationError();
        return master_key;
    }
    throw NotARecipientError();
}

// The text check comes before the size check, because leniently read bytes could happen to have an
// accepted length. A 20-byte key is refused with "this one has 20."
void check_format2_key(const KeyMaterial& material) {
    if (material.kind != KeyMaterial::Kind::Symmetric) return;
    constexpr std::string_view rule = "Key file error: a format 2 key must be 16, 24 or 32 bytes; ";
    if (!material.strict_text)
        throw Format2KeyError(std::string(rule) + "this one is not valid Base64.");
    const std::size_t size = material.symmetric.size();
    if (size != 16 && size != 24 && size != 32) {
        throw Format2KeyError(std::string(rule) + "this one has " + std::to_string(size) + ".");
    }
}

// The nonce must exist before the sealer reads it. Members are initialised in the order the class
// declares them, so nonce_ has to stay declared ahead of sealer_.
PayloadSealer::PayloadSealer(const SealKey& key)
    : nonce_(random_bytes(kNonceSize)), sealer_(key.key, nonce_) {}

std::string PayloadSealer::iv() const { return base64_encode(nonce_); }

// The raw tag is kept as well, so tag() is empty until this has run.
std::string PayloadSealer::finish() {
    tag_ = sealer_.finish();
    return base64_encode(tag_);
}

namespace {

// An empty password is refused even when a derived key is at hand. A derived key skips the slow
// derivation; otherwise the format decides between Argon2id and PBKDF2.
SecretBytes password_key(const SidecarView& sidecar, std::string_view password,
                         const SecretBytes* derived) {
    if (password.empty()) throw KeyTypeError("Password not provided for decryption.");
    if (derived) return *derived;
    if (sidecar.format == 2) return format2_master_key(password, sidecar);
    const SecretBytes salt = sidecar.salt_or_wrapped_key.decode();
    return derive_password_key(password, salt.data(), salt.size());
}

SecretBytes key_file_key(const SidecarView& sidecar, const KeyMaterial* material) {
    // Runs before the general check below, so an empty symmetric key in format 2 gets the more
    // specific Format2KeyError.
    if (material && sidecar.format == 2) check_format2_key(*material);
    const bool missing = !material || (material->kind == KeyMaterial::Kind::Symmetric &&
                                       material->symmetric.empty());
    if (missing) throw KeyTypeError("Key file not provided or invalid for decryption.");
    // For an RSA pair the salt member holds the wrapped file key, not a salt.
    if (material->kind == KeyMaterial::Kind::RsaPrivate) {
        const Bytes wrapped = public_bytes(sidecar.salt_or_wrapped_key.decode());
        SecretBytes file_key =
            rsa_oaep_sha256_decrypt(material->key.get(), wrapped.data(), wrapped.size());
        // Every file key is wrapped at 32 bytes: another size is not a pair this program sealed,
        // and a short one would open data that can be guessed.
        if (file_key.size() != kFileKeySize) throw AuthenticationError();
        return file_key;
    }
    if (material->kind == KeyMaterial::Kind::Symmetric) return material->symmetric;
    // Reached with an RSA public key, which can seal but not open, and with keys of other
    // algorithms.
    throw KeyTypeError("Invalid key material type for decryption.");
}

}  // namespace

// The derived key matters only for password pairs; the other sources ignore it. Sources that yield
// no key leave the switch and end in the PayloadError below.
SecretBytes open_key(const SidecarView& sidecar, std::string_view password,
                     const KeyMaterial* material, const SecretBytes* derived) {
    switch (sidecar.key_source) {
        case KeySource::Password:
            return password_key(sidecar, password, derived);
        case KeySource::KeyFile:
            return key_file_key(sidecar, material);
        case KeySource::Recipients:
            // Recipient stanzas are accepted in format 2 only; another format that claims them is
            // treated as having no usable key source.
            if (sidecar.format != 2) break;
            return unwrap_recipients_key(sidecar, material);
        case KeySource::Unrecognised:
            break;
    }
    throw PayloadError("Could not determine decryption key.");
}

// The opener can be built only once nonce and tag are decoded, which is why it sits in an
// optional. A decoded tag that is not 16 bytes, or a nonce outside 8 to 128 bytes, is refused
// while it is being built.
PayloadOpener::PayloadOpener(const SidecarView& sidecar, const SecretBytes& key) {
    const Bytes nonce = public_bytes(sidecar.iv.decode());
    const Bytes tag = public_bytes(sidecar.tag.decode());
    opener_.emplace(key, nonce, tag);
}

}  // namespace orvane
