// One decompressor (ORVANE_FUZZ_CODEC: "Gzip", "Bzip2" or "LZMA") through the streaming decoder a
// decryption job uses, fed in uneven pieces. Output past a cap stops the stream, as a caller's
// sink may, so a bomb is a clean failure rather than a memory limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "format/codecs.h"

namespace {

constexpr std::size_t kOutputCap = 8 * 1024 * 1024;

struct OutputCapReached : std::runtime_error {
    OutputCapReached() : std::runtime_error("output cap reached") {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    std::size_t produced = 0;
    auto decoder = make_decoder(*compression_named(ORVANE_FUZZ_CODEC),
                                [&](const unsigned char*, std::size_t length) {
                                    produced += length;
                                    if (produced > kOutputCap) throw OutputCapReached();
                                });
    try {
        std::size_t at = 0;
        for (std::size_t piece = 1; at < size; piece = piece * 3 + 1) {
            const std::size_t length = std::min(piece, size - at);
            decoder->write(data + at, length);
            at += length;
        }
        decoder->finish();
    } catch (const CodecError&) {
    } catch (const OutputCapReached&) {
    }
    return 0;
}
