/*
 * Seals and opens a stream as numbered records, each a chunk of AES-GCM ciphertext followed by its
 * tag. Both classes give their ChunkRing a function that works on one record in place and returns
 * its new length. Calls can run at the same time, so each builds its own cipher object and nonce
 * and shares just the key. That key is held by reference and must outlive the sealer or opener.
 */
#include "format/chunked_aead.h"

#include <algorithm>
#include <cstring>

#include "format/crypto.h"
#include "format/format2_keys.h"
#include "support/usable_cpus.h"

namespace orvane {

namespace {

Bytes nonce_bytes(std::uint64_t index, bool last) {
    const auto nonce = chunk_nonce(index, last);
    return Bytes(nonce.begin(), nonce.end());
}

}  // namespace

unsigned chunk_workers() {
    constexpr unsigned kMostWorkers = 8;
    // A reported 0 becomes 1 worker, and 16 become 8.
    return std::clamp(usable_cpus(), 1u, kMostWorkers);
}

ChunkSealer::ChunkSealer(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                         unsigned workers)
    : key_(payload_key),
      ring_(
          chunk_size, chunk_size + kFormat2TagSize, workers,
          [this](std::uint64_t index, bool last, unsigned char* data, std::size_t size) {
              AesGcmSealer sealer(key_, nonce_bytes(index, last));
              sealer.update(data, size, data);
              const Bytes tag = sealer.finish();
              // The tag fits behind a full chunk because the ring was given chunk_size +
              // kFormat2TagSize as its second size.
              std::memcpy(data + size, tag.data(), tag.size());
              return size + tag.size();
          },
          std::move(sink)) {}

ChunkOpener::ChunkOpener(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                         unsigned workers)
    : key_(payload_key),
      ring_(
          chunk_size + kFormat2TagSize, chunk_size + kFormat2TagSize, workers,
          [this](std::uint64_t index, bool last, unsigned char* data, std::size_t size) {
              // Every record but the last is full. The last holds at least its tag, and only
              // the whole of an empty content is a tag alone.
              if (size < kFormat2TagSize || (size == kFormat2TagSize && index > 0)) {
                  throw AuthenticationError();
              }
              const std::size_t length = size - kFormat2TagSize;
              const Bytes tag(data + length, data + size);
              AesGcmOpener opener(key_, nonce_bytes(index, last), tag);
              opener.update(data, length, data);
              // The plaintext already lies in the buffer here, but its length is returned only
              // after the tag has passed.
              opener.finish();
              return length;
          },
          std::move(sink)) {}

}  // namespace orvane
