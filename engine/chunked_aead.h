#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "support/secret.h"

namespace orvane {

// Writes bytes onward, in order (a staged file, a checksum, nothing).
using ByteSink = std::function<void(const unsigned char* data, std::size_t size)>;

// How many chunks to seal or open at once: one per core, at least one.
unsigned chunk_workers();

// What sealing and opening share: the payload key, the chunk size, where the result goes, and the
// input held back until a batch of one record per worker is full.
class ChunkBatches {
protected:
    ChunkBatches(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                 unsigned workers, std::size_t record_size);

    // Appends data to the held batch, calling flush() whenever a full batch is held and more data
    // is waiting: that batch then cannot hold the stream's last chunk.
    template <class Flush>
    void hold(const unsigned char* data, std::size_t size, const Flush& flush) {
        while (size > 0) {
            if (held_.size() == batch_size_) flush();
            const std::size_t take = std::min(size, batch_size_ - held_.size());
            held_.insert(held_.end(), data, data + take);
            data += take;
            size -= take;
        }
    }

    const SecretBytes& key_;
    std::size_t chunk_size_;
    ByteSink sink_;
    unsigned workers_;
    std::size_t batch_size_;
    Bytes held_;  // up to workers_ full records, plus the start of the next one
    std::uint64_t next_index_ = 0;
};

// Cuts a stream into chunks of `chunk_size` bytes and seals each with AES-256-GCM under the
// payload key and its own nonce (chunk_nonce), writing ciphertext and tag per chunk to the sink,
// in order. A full chunk is held back until more data shows it is not the last. Up to `workers`
// chunks are sealed at once on threads of their own; memory stays at about 2 × workers chunks.
class ChunkSealer : private ChunkBatches {
public:
    ChunkSealer(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                unsigned workers = chunk_workers());
    void update(const unsigned char* data, std::size_t size);
    // Seals the last chunk (empty only when no byte came at all).
    void finish();

private:
    void seal_held_chunks(bool last_included);

    Bytes sealed_;
};

// The other way: ciphertext in, authenticated plaintext out, chunk by chunk. A chunk is only
// handed on once its tag verified. Throws AuthenticationError on a bad tag, a chunk marked last
// before the end, data after the last chunk, or a stream that ends without a last chunk.
class ChunkOpener : private ChunkBatches {
public:
    ChunkOpener(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                unsigned workers = chunk_workers());
    void update(const unsigned char* data, std::size_t size);
    void finish();

private:
    void open_held_chunks(bool last_included);

    Bytes opened_;
};

}  // namespace orvane
