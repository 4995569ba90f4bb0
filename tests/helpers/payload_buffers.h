#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "format/payload.h"

namespace orvane::testing {

// Whole buffers through PayloadSealer and PayloadOpener, as the jobs stream files through them.

struct SealedPayload {
    Bytes payload;
    std::optional<std::string> salt;  // the sidecar's `salt`: a salt or a wrapped file key
    std::string iv;
    std::string tag;
};

// Key source "password" seals under the password; "file" under the key material, which must be
// given (PayloadError "Key file not provided for encryption." otherwise).
SealedPayload seal_payload(const Bytes& data, std::string_view key_source,
                           std::string_view password, const KeyMaterial* material);

// Opens a payload as the decryption job does: the nonce and tag are checked, then the key is
// chosen; `read_payload` is called only once the key is known.
SecretBytes open_payload(const SidecarView& sidecar, std::string_view password,
                         const KeyMaterial* material, const std::function<Bytes()>& read_payload);

}  // namespace orvane::testing
