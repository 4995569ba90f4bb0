// Format 2's chunk reader behind a valid header: the target seals content of the input's choosing,
// then cuts, flips, swaps, drops or repeats sealed records before opening them, so the boundary
// rules are reached past the tags. Whatever opens must be exactly what was sealed.
//
// Input: the content's length in two bytes, the content, then edits of five bytes each (kind,
// two 16-bit operands).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "format/chunked_aead.h"
#include "format/crypto.h"
#include "format/format2_keys.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kChunk = orvane::kFormat2MinChunkSize;
constexpr std::size_t kRecord = kChunk + orvane::kFormat2TagSize;

using Bytes = std::vector<unsigned char>;

// One edit of the sealed stream; positions wrap around its current size.
void apply_edit(Bytes& sealed, std::uint8_t kind, std::uint16_t a, std::uint16_t b) {
    const std::size_t records = (sealed.size() + kRecord - 1) / kRecord;
    switch (kind % 6) {
        case 0:  // cut the stream short
            if (!sealed.empty()) sealed.resize(a % sealed.size());
            break;
        case 1:  // flip bits of one byte
            if (!sealed.empty()) sealed[a % sealed.size()] ^= static_cast<unsigned char>(b | 1);
            break;
        case 2:  // swap two whole records
            if (records >= 2) {
                const std::size_t i = a % records, j = b % records;
                if (i != j && (i + 1) * kRecord <= sealed.size() &&
                    (j + 1) * kRecord <= sealed.size()) {
                    std::swap_ranges(sealed.begin() + i * kRecord,
                                     sealed.begin() + (i + 1) * kRecord,
                                     sealed.begin() + j * kRecord);
                }
            }
            break;
        case 3:  // drop one record
            if (records > 0) {
                const std::size_t i = a % records;
                const auto from = sealed.begin() + i * kRecord;
                sealed.erase(from, from + std::min(kRecord, sealed.size() - i * kRecord));
            }
            break;
        case 4:  // repeat one record where it is
            if (records > 0) {
                const std::size_t i = a % records;
                const std::size_t length = std::min(kRecord, sealed.size() - i * kRecord);
                const Bytes copy(sealed.begin() + i * kRecord,
                                 sealed.begin() + i * kRecord + length);
                sealed.insert(sealed.begin() + i * kRecord, copy.begin(), copy.end());
            }
            break;
        default:  // add bytes at the end
            sealed.insert(sealed.end(), a % 64 + 1, static_cast<unsigned char>(b));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    static const SecretBytes key(32, 0x5a);
    fuzz::Input input(data, size);
    const std::string_view content = input.take(input.u16() % (4 * kChunk + 1));

    Bytes sealed;
    ChunkSealer sealer(
        key, kChunk,
        [&](const unsigned char* bytes, std::size_t length) {
            sealed.insert(sealed.end(), bytes, bytes + length);
        },
        2);
    sealer.update(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    sealer.finish();

    for (int edits = 0; !input.empty() && edits < 8; ++edits) {
        const std::uint8_t kind = input.byte();
        const std::uint16_t a = input.u16();
        apply_edit(sealed, kind, a, input.u16());
    }

    std::string opened;
    try {
        ChunkOpener opener(
            key, kChunk,
            [&](const unsigned char* bytes, std::size_t length) {
                opened.append(reinterpret_cast<const char*>(bytes), length);
            },
            2);
        // In uneven pieces, as reads from a file arrive.
        for (std::size_t at = 0; at < sealed.size();) {
            const std::size_t piece = std::min<std::size_t>(sealed.size() - at, 1000 + at % 3001);
            opener.update(sealed.data() + at, piece);
            at += piece;
        }
        opener.finish();
    } catch (const AuthenticationError&) {
        return 0;
    }
    // Opened without complaint: anything but the sealed content would be a forgery.
    if (opened != content) std::abort();
    return 0;
}
