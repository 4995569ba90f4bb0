/*
 * Seals and opens content as a run of AES-GCM chunks, each followed by its tag, sharing the chunks
 * of a batch among threads. update() gathers bytes in held_ and works through full batches;
 * finish() handles what remains and marks the final chunk as last through its nonce. Each batch
 * reaches the sink whole and in order, and next_index_ carries the chunk numbering on to the next
 * one. finish() must follow the last update(), or the held tail is never processed.
 */
#include "engine/chunked_aead.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "engine/crypto.h"
#include "engine/format2_keys.h"

namespace orvane {

namespace {

// Runs work(i) for i in [0, count) on up to `workers` threads, the calling one included, and
// rethrows the first failure once all have stopped.
template <class Work>
void run_spread(std::size_t count, unsigned workers, const Work& work) {
    const std::size_t threads = std::min<std::size_t>(std::max(workers, 1u), count);
    std::vector<std::exception_ptr> failures(threads);
    auto share = [&](std::size_t thread) {
        try {
            // The items are dealt out in turn: 7 items on 3 threads go as 0, 3, 6, then 1, 4, then
            // 2, 5. A failure ends only its own thread's share, and each thread writes its own
            // slot of failures, so no lock is needed.
            for (std::size_t i = thread; i < count; i += threads) work(i);
        } catch (...) {
            failures[thread] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(share, t);
    share(0);
    for (auto& helper : helpers) helper.join();
    for (const auto& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

Bytes nonce_bytes(std::uint64_t index, bool last) {
    const auto nonce = chunk_nonce(index, last);
    return Bytes(nonce.begin(), nonce.end());
}

}  // namespace

// hardware_concurrency() may answer 0 when the number is not known.
unsigned chunk_workers() { return std::max(1u, std::thread::hardware_concurrency()); }

// record_size is what one chunk takes up in the input, with its tag when opening, so a batch holds
// one chunk for each worker. Members are initialised in declaration order, so workers_ must be
// declared before batch_size_.
ChunkBatches::ChunkBatches(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                           unsigned workers, std::size_t record_size)
    : key_(payload_key),
      chunk_size_(chunk_size),
      sink_(std::move(sink)),
      workers_(std::max(workers, 1u)),
      batch_size_(workers_ * record_size) {
    held_.reserve(batch_size_);
}

ChunkSealer::ChunkSealer(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                         unsigned workers)
    : ChunkBatches(payload_key, chunk_size, std::move(sink), workers, chunk_size) {}

void ChunkSealer::update(const unsigned char* data, std::size_t size) {
    // A full batch is sealed only once a further byte shows that its last chunk is not the file's
    // last.
    hold(data, size, [this] { seal_held_chunks(false); });
}

void ChunkSealer::finish() { seal_held_chunks(true); }

// The count rounds up, so 2500 bytes in chunks of 1000 make 3, and is at least 1, so empty content
// still becomes one chunk holding only a tag.
void ChunkSealer::seal_held_chunks(bool last_included) {
    const std::size_t count =
        std::max<std::size_t>(1, (held_.size() + chunk_size_ - 1) / chunk_size_);
    sealed_.resize(held_.size() + count * kFormat2TagSize);
    run_spread(count, workers_, [&](std::size_t i) {
        const std::size_t begin = i * chunk_size_;
        const std::size_t length = std::min(chunk_size_, held_.size() - begin);
        unsigned char* out = sealed_.data() + begin + i * kFormat2TagSize;
        // A GCM nonce must not repeat under one key, so the index runs on across batches.
        // next_index_ moves only after all threads have stopped.
        AesGcmSealer sealer(key_, nonce_bytes(next_index_ + i, last_included && i + 1 == count));
        sealer.update(held_.data() + begin, length, out);
        const Bytes tag = sealer.finish();
        std::copy(tag.begin(), tag.end(), out + length);
    });
    next_index_ += count;
    // The next batch reuses this buffer, so the sink must be done with the bytes when it returns.
    sink_(sealed_.data(), sealed_.size());
    held_.clear();
}

ChunkOpener::ChunkOpener(const SecretBytes& payload_key, std::size_t chunk_size, ByteSink sink,
                         unsigned workers)
    : ChunkBatches(payload_key, chunk_size, std::move(sink), workers,
                   chunk_size + kFormat2TagSize) {}

void ChunkOpener::update(const unsigned char* data, std::size_t size) {
    hold(data, size, [this] { open_held_chunks(false); });
}

void ChunkOpener::finish() { open_held_chunks(true); }

void ChunkOpener::open_held_chunks(bool last_included) {
    const std::size_t stride = chunk_size_ + kFormat2TagSize;
    const std::size_t count = (held_.size() + stride - 1) / stride;
    const std::size_t last_size = held_.size() - (count == 0 ? 0 : (count - 1) * stride);
    // Truncation at a chunk boundary, a torn tag, or an empty chunk that is not the whole content.
    if (count == 0 || last_size < kFormat2TagSize ||
        (last_size == kFormat2TagSize && (count > 1 || next_index_ > 0))) {
        // A lone tag passes only as the first and sole chunk, the form ChunkSealer gives empty
        // content. Refusing a piece shorter than a tag here keeps the unsigned subtractions below
        // from wrapping around.
        throw AuthenticationError();
    }
    opened_.resize(held_.size() - count * kFormat2TagSize);
    run_spread(count, workers_, [&](std::size_t i) {
        const std::size_t begin = i * stride;
        const std::size_t length = std::min(stride, held_.size() - begin) - kFormat2TagSize;
        const unsigned char* in = held_.data() + begin;
        const Bytes tag(in + length, in + length + kFormat2TagSize);
        // Content cut off after a whole chunk fails here, because that chunk was sealed as not
        // last and is now opened with the nonce of a last one.
        AesGcmOpener opener(key_, nonce_bytes(next_index_ + i, last_included && i + 1 == count),
                            tag);
        opener.update(in, length, opened_.data() + i * chunk_size_);
        opener.finish();
    });
    next_index_ += count;
    // A failure in run_spread leaves before this line, so nothing of that batch reaches the sink.
    // Earlier batches have already gone there, so the output counts as complete only once finish()
    // has returned.
    sink_(opened_.data(), opened_.size());
    held_.clear();
}

}  // namespace orvane
