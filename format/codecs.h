#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

// How a pair's data is compressed before it is sealed.
enum class Compression { None, Gzip, Bzip2, Lzma };

// A refused level, or compressed input that is damaged, truncated or not in the
// format.
struct CodecError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Receives output in pieces of at most CODEC_CHUNK_SIZE bytes. Exceptions it throws travel out of
// the write() or finish() call that produced the piece.
using ChunkSink = std::function<void(const unsigned char*, std::size_t)>;

inline constexpr std::size_t CODEC_CHUNK_SIZE = 64 * 1024;

// Asked between bounded pieces of a codec's work: at most CODEC_CHUNK_SIZE bytes of input or of
// output, or a short wait for the xz encoder's threads. It stops the work by throwing; the
// exception travels out of the write() or finish() call, and the stream takes nothing more.
using Interruption = std::function<void()>;

// What the gzip member header says besides the fixed fields.
struct GzipHeaderInfo {
    // The file name (UTF-8, without folders). Written in Latin-1 when every character fits;
    // left out when it is empty or does not fit.
    std::string file_name;
    // Seconds since the epoch; the time the encoder is made when absent.
    std::optional<std::uint32_t> mtime;
};

// What encoders and decoders share: the interruption point.
class CodecStream {
public:
    virtual ~CodecStream();
    // Without one, a write() or finish() runs until its input is used up, however long that takes
    // (the xz encoder may wait tens of seconds for its threads).
    void set_interruption(Interruption interruption) { interruption_ = std::move(interruption); }

protected:
    void interruption_point() const {
        if (interruption_) interruption_();
    }

private:
    Interruption interruption_;
};

class StreamEncoder : public CodecStream {
public:
    virtual void write(const unsigned char* data, std::size_t size) = 0;
    // Flushes the rest and ends the stream; the encoder takes no more data afterwards.
    virtual void finish() = 0;
    // How many bytes of the input written so far the encoder has worked through: all of it once
    // finished. The xz encoder's threads hold tens of MiB that a write() has taken but nobody has
    // compressed yet, so this, not the count written, tells how far along a file really is. It may
    // be asked from the interruption.
    virtual std::uint64_t input_processed() const = 0;
};

class StreamDecoder : public CodecStream {
public:
    // Throws CodecError as soon as the input shows itself damaged or not in the format.
    virtual void write(const unsigned char* data, std::size_t size) = 0;
    // Throws CodecError when the input ended inside a stream or held no stream at all.
    virtual void finish() = 0;
};

// The name of a compression in a pair's sidecar, which the codecs' messages use too; nothing for
// None, which a sidecar writes as null.
std::optional<std::string_view> compression_name(Compression compression);

// The compression a sidecar's name stands for: exact names only, case included.
std::optional<Compression> compression_named(std::string_view name);

// The level -1 picks the default (Gzip 9, Bzip2 9, LZMA preset 6). Throws CodecError for a level
// the format refuses (Gzip 0-9, Bzip2 1-9, LZMA 0-9), and std::invalid_argument for None. Nothing
// reaches the sink before the first write() or finish().
std::unique_ptr<StreamEncoder> make_encoder(Compression compression, int level, ChunkSink sink,
                                            const GzipHeaderInfo& header = {});

// Reads concatenated gzip members, concatenated bzip2 streams, and for Lzma concatenated xz
// streams or one LZMA-alone stream. Throws std::invalid_argument for None.
std::unique_ptr<StreamDecoder> make_decoder(Compression compression, ChunkSink sink);

}  // namespace orvane
