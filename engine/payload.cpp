/*
 * Seals data with AES-GCM and opens it again, under a key that comes from a password or from key
 * material. Sealing first gets a SealKey, streams the data through a PayloadSealer and hands back
 * the Base64 texts the sidecar keeps. Opening runs the other way: the sidecar's `key_source`
 * decides how open_key gets the key, and a PayloadOpener built from `iv` and `tag` decrypts. The
 * `salt` member ties both halves together: it holds the PBKDF2 salt for a password, but the
 * wrapped file key for RSA.
 */
#include "engine/payload.h"

#include "support/base64.h"

namespace orvane {

namespace {

constexpr std::size_t kSaltSize = 16;
// GCM puts a 12-byte nonce into its first counter block as it is; other lengths are hashed first.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kFileKeySize = 32;

// A member that must be text to be decoded as Base64.
std::string base64_member_text(const SidecarJson& metadata, const char* name) {
    // An absent member and a null one fail alike, with the text that says null.
    const auto it = metadata.find(name);
    if (it == metadata.end() || it->is_null()) {
        throw PayloadError(std::string("The '") + name +
                           "' member is null; it must be Base64 text.");
    }
    if (!it->is_string()) {
        throw PayloadError(std::string("The '") + name + "' member must be Base64 text.");
    }
    return it->get<std::string>();
}

// For values that are not secret (nonce, tag, wrapped key): copies the decoder's SecretBytes into
// plain Bytes.
Bytes decode_public(const SidecarJson& metadata, const char* name) {
    const SecretBytes decoded = base64_decode(base64_member_text(metadata, name));
    return Bytes(decoded.begin(), decoded.end());
}

}  // namespace

SecretBytes _derive_key(std::string_view password, const unsigned char* salt,
                        std::size_t salt_size) {
    // Sealing and opening both derive here; changing the iteration count or the length makes
    // existing password payloads fail to open.
    return pbkdf2_hmac_sha256(password, salt, salt_size, PBKDF2_ITERATIONS, 32);
}

SealKey password_seal_key(std::string_view password) {
    const Bytes salt = random_bytes(kSaltSize);
    return SealKey{_derive_key(password, salt.data(), salt.size()), base64_encode(salt)};
}

SealKey file_seal_key(const KeyMaterial& material) {
    if (material.kind == KeyMaterial::Kind::RsaPublic) {
        // RSA encrypts just a short message, so it wraps a random 32-byte key, not the data.
        SecretBytes file_key = random_secret(kFileKeySize);
        const Bytes wrapped =
            rsa_oaep_sha256_encrypt(material.key.get(), file_key.data(), file_key.size());
        return SealKey{std::move(file_key), base64_encode(wrapped)};
    }
    if (material.kind == KeyMaterial::Kind::Symmetric)
        return SealKey{material.symmetric, std::nullopt};
    throw PayloadError("Unsupported key file type for encryption.");
}

namespace {

SealKey make_seal_key(std::string_view key_source, std::string_view password,
                      const KeyMaterial* material) {
    if (key_source == "password") return password_seal_key(password);
    if (!material) throw PayloadError("Key file not provided for encryption.");
    return file_seal_key(*material);
}

}  // namespace

// `nonce_` is declared before `sealer_` and so is filled first; swapping the members would hand
// the cipher an unset nonce. The nonce must be fresh because a symmetric key file gives the same
// key to each payload, and GCM breaks when a key and nonce pair repeats.
PayloadSealer::PayloadSealer(const SealKey& key)
    : nonce_(random_bytes(kNonceSize)), sealer_(key.key, nonce_) {}

std::string PayloadSealer::iv() const { return base64_encode(nonce_); }

std::string PayloadSealer::finish() { return base64_encode(sealer_.finish()); }

SealedPayload seal_payload(const Bytes& data, std::string_view key_source,
                           std::string_view password, const KeyMaterial* material) {
    const SealKey key = make_seal_key(key_source, password, material);
    PayloadSealer sealer(key);
    SealedPayload sealed;
    // GCM output is as long as its input: 1000 bytes seal to 1000, with the tag kept apart.
    sealed.payload.resize(data.size());
    sealer.update(data.data(), data.size(), sealed.payload.data());
    sealed.salt = key.salt;
    sealed.iv = sealer.iv();
    sealed.tag = sealer.finish();
    return sealed;
}

void require_nonce_and_tag(const SidecarJson& metadata) {
    for (const char* member : {"iv", "tag"}) {
        if (!metadata.contains(member)) throw PayloadError(std::string("'") + member + "'");
    }
}

SecretBytes decode_password_salt(const SidecarJson& metadata) {
    return base64_decode(base64_member_text(metadata, "salt"));
}

SecretBytes open_key(const SidecarJson& metadata, std::string_view password,
                     const KeyMaterial* material, const SecretBytes* derived) {
    const auto source = metadata.find("key_source");
    // A sidecar without `key_source` counts as a password one. A value that is not text, or is
    // another word, matches neither case and reaches the last throw.
    const bool is_password = source == metadata.end() ||
                             (source->is_string() && source->get<std::string>() == "password");
    const bool is_file =
        source != metadata.end() && source->is_string() && source->get<std::string>() == "file";
    if (is_password) {
        if (password.empty()) throw PayloadError("Password not provided for decryption.");
        // Taken on the caller's word: nothing here checks that it belongs to this salt.
        if (derived) return *derived;
        const SecretBytes salt = decode_password_salt(metadata);
        return _derive_key(password, salt.data(), salt.size());
    }
    if (is_file) {
        const bool missing = !material || (material->kind == KeyMaterial::Kind::Symmetric &&
                                           material->symmetric.empty());
        if (missing) throw PayloadError("Key file not provided or invalid for decryption.");
        if (material->kind == KeyMaterial::Kind::RsaPrivate) {
            const Bytes wrapped = decode_public(metadata, "salt");
            return rsa_oaep_sha256_decrypt(material->key.get(), wrapped.data(), wrapped.size());
        }
        if (material->kind == KeyMaterial::Kind::Symmetric) return material->symmetric;
        // An RSA public key ends here, as it cannot unwrap.
        throw PayloadError("Invalid key material type for decryption.");
    }
    throw PayloadError("Could not determine decryption key.");
}

PayloadOpener::PayloadOpener(const SidecarJson& metadata, const SecretBytes& key) {
    const Bytes nonce = decode_public(metadata, "iv");
    const Bytes tag = decode_public(metadata, "tag");
    opener_.emplace(key, nonce, tag);
}

SecretBytes open_payload(const SidecarJson& metadata, std::string_view password,
                         const KeyMaterial* material, const std::function<Bytes()>& read_payload) {
    require_nonce_and_tag(metadata);
    const SecretBytes key = open_key(metadata, password, material);
    const Bytes payload = read_payload();
    PayloadOpener opener(metadata, key);
    // Holds unverified data until finish() passes; if that throws, the buffer is dropped and the
    // caller gets nothing.
    SecretBytes data(payload.size());
    opener.update(payload.data(), payload.size(), data.data());
    opener.finish();
    return data;
}

}  // namespace orvane
