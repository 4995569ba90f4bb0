#pragma once

#include <cstddef>

#include "format/chunk_ring.h"
#include "support/secret.h"

namespace orvane {

// How many chunks to seal or open at once: one per core, at least one, and no more than memory
// for them allows.
unsigned chunk_workers();

// Cuts a stream into chunks of `chunk_size` bytes and seals each with AES-256-GCM under the
// payload key and its own nonce (chunk_nonce), writing ciphertext and tag per chunk to the sink,
// in order. A full chunk is held back until more data shows it is not the last. Up to `workers`
// chunks are sealed at once, while the sink writes earlier ones on a thread of its own; memory
// stays at a few chunks per worker.
class ChunkSealer {
public:
    ChunkSealer(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                unsigned workers = chunk_workers());
    void update(const unsigned char* data, std::size_t size) { ring_.append(data, size); }
    // Reads the rest of the stream from `source` straight into the chunks.
    void update_from(const ByteSource& source) { ring_.append_from(source); }
    // Seals the last chunk (empty only when no byte came at all) and returns once every sealed
    // chunk went to the sink.
    void finish() { ring_.finish(); }

private:
    const SecretBytes& key_;
    ChunkRing ring_;
};

// The other way: ciphertext in, authenticated plaintext out, chunk by chunk. A chunk is only
// handed on once its tag verified. Throws AuthenticationError on a bad tag, a chunk marked last
// before the end, data after the last chunk, or a stream that ends without a last chunk.
class ChunkOpener {
public:
    ChunkOpener(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                unsigned workers = chunk_workers());
    void update(const unsigned char* data, std::size_t size) { ring_.append(data, size); }
    void update_from(const ByteSource& source) { ring_.append_from(source); }
    void finish() { ring_.finish(); }

private:
    const SecretBytes& key_;
    ChunkRing ring_;
};

}  // namespace orvane
