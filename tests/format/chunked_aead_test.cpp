/*
 * Checks the chunked encryption of format 2 payloads, where a chunk becomes a record of ciphertext
 * plus tag under a nonce made from its index and a last-chunk flag. Sealer and opener take bytes
 * through update() or update_from(), need finish() for the final chunk, and hand results to a
 * sink, possibly on another thread. The tests demand the same output whatever the worker count or
 * input piece size, refusal of altered streams, and delivery of a sink's failure to the caller.
 */
#include "format/chunked_aead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "format/crypto.h"
#include "format/format2_keys.h"

namespace orvane {
namespace {

constexpr std::size_t kChunk = 4096;
constexpr std::size_t kRecord = kChunk + kFormat2TagSize;

SecretBytes test_key() { return SecretBytes(32, 0x42); }

// i * 7 alone repeats every 256 bytes and would make the 4096-byte chunks alike. The i / 251 term
// shifts them: byte 0 is 0, while byte 4096 is 28672 + 16, which truncates to 16, so chunks in the
// wrong order show up.
Bytes pattern(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return data;
}

// Feeds `data` in pieces of `piece` bytes, as a file read in chunks of another size would.
Bytes seal(const Bytes& data, unsigned workers, std::size_t piece = 1000) {
    const SecretBytes key = test_key();
    Bytes out;
    ChunkSealer sealer(
        key, kChunk,
        [&](const unsigned char* p, std::size_t n) { out.insert(out.end(), p, p + n); }, workers);
    for (std::size_t at = 0; at < data.size(); at += piece) {
        sealer.update(data.data() + at, std::min(piece, data.size() - at));
    }
    // The nonce tells whether a chunk is the last, so a full chunk has to wait until more data or
    // finish() settles that. An empty stream gets its single record here.
    sealer.finish();
    return out;
}

Bytes open(const Bytes& payload, unsigned workers, std::size_t piece = 777) {
    const SecretBytes key = test_key();
    Bytes out;
    ChunkOpener opener(
        key, kChunk,
        [&](const unsigned char* p, std::size_t n) { out.insert(out.end(), p, p + n); }, workers);
    for (std::size_t at = 0; at < payload.size(); at += piece) {
        opener.update(payload.data() + at, std::min(piece, payload.size() - at));
    }
    // A stream cut at a record boundary looks like one still waiting for data until finish() says
    // that no more will come.
    opener.finish();
    return out;
}

TEST(ChunkNonce, IndexIsElevenBytesBigEndianThenTheLastFlag) {
    struct Case {
        std::uint64_t index;
        bool last;
        std::array<unsigned char, 12> nonce;
    };
    // The index ends at byte 10, so 1 << 32 puts its 1 four bytes earlier, at byte 6, and byte 11
    // holds the flag alone. The large values would expose an index narrowed to 32 bits.
    const Case cases[] = {
        {0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {1, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {(1ull << 32) - 1, false, {0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0}},
        {1ull << 32, true, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {1ull << 40, false, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chunk_nonce(c.index, c.last), c.nonce) << c.index << (c.last ? " last" : "");
    }
}

TEST(ChunkedAead, RoundTripsEverySizeAroundTheChunkOnOneAndManyWorkers) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, kChunk - 1, kChunk, kChunk + 1,
                             3 * kChunk, 7 * kChunk + 5}) {
        for (unsigned workers : {1u, 2u, 3u}) {
            const Bytes data = pattern(size);
            const Bytes payload = seal(data, workers);
            // Rounds up, with at least one chunk: size 0 gives 4095 / 4096 = 0 and is raised to 1,
            // 4096 gives 1 and 4097 gives 2. The tags are the whole overhead.
            const std::size_t chunks = std::max<std::size_t>(1, (size + kChunk - 1) / kChunk);
            EXPECT_EQ(payload.size(), size + chunks * kFormat2TagSize) << size;
            // The workers change nothing on disk.
            EXPECT_EQ(payload, seal(data, 1, 4096 * 3)) << size << " " << workers;
            EXPECT_EQ(open(payload, workers), data) << size << " " << workers;
        }
    }
}

TEST(ChunkedAead, EveryCutSwapOrAdditionFailsAsAltered) {
    const Bytes payload = seal(pattern(3 * kChunk + 10), 2);
    auto cut = [&](std::size_t size) { return Bytes(payload.begin(), payload.begin() + size); };
    auto swapped = [&] {
        Bytes p = payload;
        std::swap_ranges(p.begin(), p.begin() + kRecord, p.begin() + kRecord);
        return p;
    };
    auto flipped = [&](std::size_t at) {
        Bytes p = payload;
        p[at] ^= 1;
        return p;
    };
    auto extended = [&](const Bytes& extra) {
        Bytes p = payload;
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    };
    const Bytes last_alone = seal(pattern(10), 1);
    // The cut at 3 * kRecord leaves three undamaged records, but the third was sealed without the
    // last flag and must not pass for the end. Swapped records are intact too, yet their nonces
    // hold the wrong indexes. The record of an empty stream is valid on its own, as index 0, but
    // not after a last chunk.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", Bytes()},
        {"cut at a record boundary", cut(3 * kRecord)},
        {"cut inside the last record", cut(payload.size() - 1)},
        {"cut to a torn tag", cut(3 * kRecord + 5)},
        {"first two chunks swapped", swapped()},
        {"a flipped ciphertext byte", flipped(kRecord + 3)},
        {"a flipped tag byte", flipped(kRecord - 1)},
        {"data after the last chunk", extended({1, 2, 3})},
        {"an empty record after the last", extended(seal(Bytes(), 1))},
        {"a last chunk followed by another",
         [&] {
             Bytes p = last_alone;
             p.insert(p.end(), payload.begin(), payload.end());
             return p;
         }()},
    };
    for (const auto& [what, bytes] : cases) {
        for (unsigned workers : {1u, 2u}) {
            EXPECT_THROW(open(bytes, workers), AuthenticationError) << what;
        }
    }
}

// The sink runs on a thread of its own once a stream spans several chunks: its failure must reach
// the producer, and a stream abandoned halfway must stop its threads rather than hang.
TEST(ChunkedAead, FailuresOfTheSinkReachTheProducerAndAbandonedStreamsStop) {
    const SecretBytes key = test_key();
    const Bytes data = pattern(40 * kChunk);
    for (unsigned workers : {1u, 3u}) {
        int writes = 0;
        ChunkSealer failing(
            key, kChunk,
            [&](const unsigned char*, std::size_t) {
                // The third write fails. The error may surface in update() or not until finish(),
                // so both stand inside the expected throw.
                if (++writes == 3) throw std::runtime_error("disk full");
            },
            workers);
        EXPECT_THROW(
            {
                failing.update(data.data(), data.size());
                failing.finish();
            },
            std::runtime_error);
        EXPECT_EQ(writes, 3) << "nothing goes to a sink after it failed";

        std::size_t written = 0;
        {
            ChunkSealer abandoned(
                key, kChunk, [&](const unsigned char*, std::size_t n) { written += n; }, workers);
            abandoned.update(data.data(), data.size());
        }
        // Read after the block, when the destructor has stopped any threads. Without finish() the
        // fortieth chunk is never sealed as the last, so at most 39 records reach the sink.
        EXPECT_LT(written, data.size());
    }
}

// A source read straight into the chunks gives what the same bytes copied in give.
TEST(ChunkedAead, ReadingFromASourceSealsAndOpensAsCopyingDoes) {
    const SecretBytes key = test_key();
    const Bytes data = pattern(5 * kChunk + 3);
    // Hands out at most 1500 bytes a call, so a 4096-byte chunk takes at least three reads, and
    // returns 0 once the data is used up. It keeps a reference to bytes, which must outlive the
    // source.
    auto source_of = [](const Bytes& bytes) {
        return [&bytes, at = std::size_t{0}](unsigned char* buffer, std::size_t room) mutable {
            const std::size_t n = std::min({room, bytes.size() - at, std::size_t{1500}});
            std::copy_n(bytes.begin() + at, n, buffer);
            at += n;
            return n;
        };
    };
    Bytes payload;
    ChunkSealer sealer(
        key, kChunk,
        [&](const unsigned char* p, std::size_t n) { payload.insert(payload.end(), p, p + n); }, 2);
    sealer.update_from(source_of(data));
    sealer.finish();
    EXPECT_EQ(payload, seal(data, 2));

    Bytes opened;
    ChunkOpener opener(
        key, kChunk,
        [&](const unsigned char* p, std::size_t n) { opened.insert(opened.end(), p, p + n); }, 2);
    opener.update_from(source_of(payload));
    opener.finish();
    EXPECT_EQ(opened, data);
}

}  // namespace
}  // namespace orvane
