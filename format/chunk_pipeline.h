#pragma once

#include <cstddef>
#include <functional>

#include "support/file_io.h"

namespace orvane {

// Streams a file through a transform in fixed-size chunks while the next chunk is being read and
// the previous one written on threads of their own, so a large file costs about as long as its
// slowest stage instead of the sum of all three. Memory stays at `buffers` chunks whatever the
// file's size. The transform works in place and sees the chunks in order; with an output, each
// transformed chunk is then written to it in order.
class ChunkPipeline {
public:
    using Transform = std::function<void(unsigned char* data, std::size_t size)>;

    static constexpr std::size_t kChunkSize = 1u << 20;

    ChunkPipeline(FileReader& input, StagedFile* output, std::size_t chunk_size = kChunkSize,
                  std::size_t buffers = 4)
        : input_(input), output_(output), chunk_size_(chunk_size), buffers_(buffers) {}

    // Returns once every chunk went through (and was written); rethrows the first failure of any
    // stage after the other stages have stopped.
    void run(const Transform& transform);

private:
    FileReader& input_;
    StagedFile* output_;
    std::size_t chunk_size_;
    std::size_t buffers_;
};

}  // namespace orvane
