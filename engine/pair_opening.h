#pragma once

#include <functional>
#include <string>

#include "engine/batch.h"
#include "format/sidecar.h"
#include "support/secret.h"

namespace orvane {

// Picks the key that opens a pair from its sidecar as read.
using PairKeyChoice = std::function<SecretBytes(const SidecarView& sidecar)>;

// Opens the pair of `payload_path` from disk exactly as a decryption does (the sidecar through its
// one reader, the header MAC of format 2, every chunk or the whole GCM message, decompression,
// the fingerprint when the sidecar holds one) and answers the SHA-256, as 64 lower-case hex
// digits, of what it opens to. Nothing is written anywhere and no bytes are reported; the
// cancellation is read between chunks (JobCancelled). Throws whatever a decryption of the pair
// would fail with.
std::string open_pair_from_disk(const BatchParams& params, const std::string& payload_path,
                                const PairKeyChoice& key_for, BatchReporter& reporter);

}  // namespace orvane
