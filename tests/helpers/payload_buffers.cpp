/*
 * Seals and opens payloads held wholly in memory, passing each through a single update call.
 * Sealing returns the salt or wrapped key, nonce and tag beside the payload, which are the values
 * a sidecar needs for opening it again.
 */
#include "payload_buffers.h"

namespace orvane::testing {

namespace {

SealKey make_seal_key(std::string_view key_source, std::string_view password,
                      const KeyMaterial* material) {
    if (key_source == "password") return password_seal_key(password);
    if (!material) throw PayloadError("Key file not provided for encryption.");
    return file_seal_key(*material);
}

}  // namespace

SealedPayload seal_payload(const Bytes& data, std::string_view key_source,
                           std::string_view password, const KeyMaterial* material) {
    const SealKey key = make_seal_key(key_source, password, material);
    PayloadSealer sealer(key);
    SealedPayload sealed;
    sealed.payload.resize(data.size());
    sealer.update(data.data(), data.size(), sealed.payload.data());
    sealed.salt = key.salt_or_wrapped_key;
    sealed.iv = sealer.iv();
    // The tag covers the whole payload, so finish comes after the last update.
    sealed.tag = sealer.finish();
    return sealed;
}

SecretBytes open_payload(const SidecarView& sidecar, std::string_view password,
                         const KeyMaterial* material, const std::function<Bytes()>& read_payload) {
    sidecar.require_nonce_and_tag();
    const SecretBytes key = open_key(sidecar, password, material);
    const Bytes payload = read_payload();
    PayloadOpener opener(sidecar, key);
    SecretBytes data(payload.size());
    opener.update(payload.data(), payload.size(), data.data());
    // The data is handed out only once finish has returned; if it throws, the opened bytes are
    // dropped with the buffer.
    opener.finish();
    return data;
}

}  // namespace orvane::testing
