/*
 * Compresses and decompresses gzip, bzip2 and LZMA streams behind one push interface: the caller
 * writes input, and output leaves through a sink. The two factory functions at the end pick a
 * codec, which cuts its input into slices and runs each through the library with a fixed output
 * buffer; the gzip decoder leaves that loop to an Inflater. Between the bounded steps each codec
 * asks whether it should stop. A Lifecycle wraps write() and finish(), so that an exception from
 * the library, the sink or the interruption closes the stream for good.
 */
#include "format/codecs.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <vector>

#include "support/inflater.h"
#include "support/usable_cpus.h"

namespace orvane {

CodecStream::~CodecStream() = default;

namespace {

// Input goes to the libraries in slices of this size (they count it in unsigned int, too): with
// each coder call bounded in input and in output, the interruption is asked at short intervals
// however compressible the data and however large the write.
constexpr std::size_t INPUT_SLICE = CODEC_CHUNK_SIZE;

template <class Feed>
void in_slices(const unsigned char* data, std::size_t size, Feed feed) {
    // A size of 0 makes no call at all. 150,000 bytes go out as slices of 65,536, 65,536 and
    // 18,928.
    while (size > 0) {
        const std::size_t slice = std::min(size, INPUT_SLICE);
        feed(data, slice);
        data += slice;
        size -= slice;
    }
}

constexpr int GZIP_DEFAULT_LEVEL = 9;
constexpr int BZIP2_DEFAULT_LEVEL = 9;
constexpr int LZMA_DEFAULT_PRESET = 6;

std::string name_of(Compression compression) {
    // compression_name() has nothing for Compression::None, so messages fall back to the word
    // here.
    return std::string(compression_name(compression).value_or("None"));
}

int checked_level(Compression compression, int level, int lowest, int highest, int fallback) {
    // This has to come before the range check, which would refuse -1 as below the lowest level.
    if (level == -1) return fallback;
    if (level < lowest || level > highest) {
        throw CodecError("Invalid compression level for " + name_of(compression) + ": " +
                         std::to_string(level) + " (expected " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", or -1 for the default)");
    }
    return level;
}

// Returns the Latin-1 bytes of UTF-8 text, or nothing when a character does not fit or the text
// is not valid UTF-8.
std::optional<std::string> utf8_to_latin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        // Only two-byte sequences C2 xx and C3 xx encode U+0080..U+00FF.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. With C2 the result lies in 80 to BF,
        // with C3 in C0 to FF.
        out.push_back(static_cast<char>(((byte & 0x1F) << 6) | (next & 0x3F)));
        // Skips the continuation byte just used; the loop's own increment then moves to the next
        // character.
        ++i;
    }
    return out;
}

void put_le32(std::vector<unsigned char>& out, std::uint32_t value) {
    // Lowest byte first, whatever the machine's own byte order: 0x12345678 is stored as 78 56 34
    // 12.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

// Tracks the life of a codec object: once finished or failed it takes nothing more, so a caller
// that ignores an exception cannot feed a library stream in an undefined state.
class Lifecycle {
public:
    explicit Lifecycle(Compression compression) : what_(name_of(compression)) {}

    // Runs one operation if the stream is still open. Whatever fn throws is passed on unchanged,
    // but the state becomes Failed first: the library may have taken input whose output never
    // reached the sink, so going on would leave a gap.
    template <class Fn>
    void run(Fn&& fn) {
        if (state_ == State::Failed) {
            throw CodecError(what_ + " stream already failed");
        }
        if (state_ == State::Finished) {
            throw CodecError(what_ + " stream already finished");
        }
        try {
            fn();
        } catch (...) {
            state_ = State::Failed;
            throw;
        }
    }
    // Call this after run() has returned, not inside it, so that a finish() that throws ends as
    // Failed and not as Finished.
    void mark_finished() { state_ = State::Finished; }

private:
    enum class State { Open, Finished, Failed };
    std::string what_;
    State state_ = State::Open;
};

// ---- Gzip -----------------------------------------------------------------------------------

// Raw deflate wrapped in a header and trailer written here: zlib's own gzip wrapper sets XFL to 4
// for level 0 as well, where the header must say 0 (only 9 and 1 are marked).
class GzipEncoder final : public StreamEncoder {
public:
    // Prepares the header bytes but sends nothing; they go out with the first write() or finish().
    // The modification time is therefore fixed when the encoder is made.
    GzipEncoder(int level, ChunkSink sink, const GzipHeaderInfo& header)
        : sink_(std::move(sink)), out_(CODEC_CHUNK_SIZE) {
        const std::uint32_t mtime =
            header.mtime ? *header.mtime : static_cast<std::uint32_t>(std::time(nullptr));
        const auto name = utf8_to_latin1(header.file_name);
        // A name that cannot be written in Latin-1 is treated like an empty one: the flag bit
        // stays clear and no name field follows.
        const bool has_name = name && !name->empty();
        // The gzip magic, method 8 for deflate, and the flags, where 0x08 announces a file name.
        header_ = {0x1F, 0x8B, 8, static_cast<unsigned char>(has_name ? 0x08 : 0x00)};
        put_le32(header_, mtime);
        header_.push_back(level == 9 ? 2 : level == 1 ? 4 : 0);
        // The operating system field; 255 means unknown in the gzip format.
        header_.push_back(255);
        if (has_name) {
            header_.insert(header_.end(), name->begin(), name->end());
            // A zero byte ends the name field, and the compressed data starts right after it.
            header_.push_back(0);
        }
        // Last, so that nothing above can throw with the compressor's memory taken.
        if (deflateInit2(&z_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw CodecError("Gzip: cannot start the compressor");
        }
    }
    ~GzipEncoder() override { deflateEnd(&z_); }

    std::uint64_t input_processed() const override { return z_.total_in; }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            emit_header();
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                // Raw deflate carries neither checksum nor length, so both are gathered here from
                // the uncompressed bytes for the trailer. The length wraps on purpose: 5 GiB of
                // input is recorded as 1 GiB.
                crc_ = crc32(crc_, slice, static_cast<uInt>(slice_size));
                length_ += static_cast<std::uint32_t>(slice_size);
                deflate_all(slice, slice_size, Z_NO_FLUSH);
            });
        });
    }

    void finish() override {
        life_.run([&] {
            // Needed here too: without any write() before it, finish() must still produce a
            // complete member for empty input.
            emit_header();
            deflate_all(nullptr, 0, Z_FINISH);
            // The trailer follows the last deflate output: first the CRC-32, then the length, four
            // bytes each.
            std::vector<unsigned char> trailer;
            put_le32(trailer, static_cast<std::uint32_t>(crc_));
            put_le32(trailer, length_);
            sink_(trailer.data(), trailer.size());
        });
        life_.mark_finished();
    }

private:
    void emit_header() {
        if (header_written_) return;
        // Set before the sink is called. If the sink throws, the stream is failed anyway, so the
        // header is not sent a second time.
        header_written_ = true;
        sink_(header_.data(), header_.size());
    }

    // Runs deflate until it has taken the whole input and has nothing more to give for this flush
    // mode, emptying the output buffer into the sink after each call.
    void deflate_all(const unsigned char* data, std::size_t size, int flush) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        for (;;) {
            interruption_point();
            z_.next_out = out_.data();
            z_.avail_out = static_cast<uInt>(out_.size());
            const int rc = deflate(&z_, flush);
            // Z_BUF_ERROR is not a failure here. When a call uses up the input and fills the
            // output exactly, the loop must ask once more; that call may find nothing to do and
            // answer Z_BUF_ERROR, and the untouched output buffer then ends the loop.
            if (rc == Z_STREAM_ERROR) throw CodecError("Gzip: compressor failed");
            const std::size_t produced = out_.size() - z_.avail_out;
            if (produced > 0) sink_(out_.data(), produced);
            // Ending the stream can take several calls, because the output may not fit one buffer.
            // Z_STREAM_END is the sign that the final block is out and the trailer may follow.
            if (flush == Z_FINISH) {
                if (rc == Z_STREAM_END) return;
            } else if (z_.avail_in == 0 && z_.avail_out != 0) {
                return;
            }
        }
    }

    ChunkSink sink_;
    std::vector<unsigned char> out_;
    std::vector<unsigned char> header_;
    bool header_written_ = false;
    // Zeroed before the constructor body runs, since deflateInit2 reads the allocator fields; null
    // there selects zlib's default allocator.
    z_stream z_{};
    uLong crc_ = crc32(0L, Z_NULL, 0);
    std::uint32_t length_ = 0;  // the input length modulo 2^32, as the trailer wants it
    Lifecycle life_{Compression::Gzip};
};

// The Inflater passes its pieces straight to the sink, so its piece size has to respect the limit
// that ChunkSink promises.
static_assert(Inflater::kOutputPiece <= CODEC_CHUNK_SIZE);

class GzipDecoder final : public StreamDecoder {
public:
    // The function try block also covers the member initialisers, so an InflateError from building
    // inflater_ comes out as a CodecError. The members are already destroyed when the handler
    // runs, so it must not use them.
    explicit GzipDecoder(ChunkSink sink) try
        : sink_(std::move(sink)), inflater_(DeflateWrapper::Gzip) {
        // The lambda keeps `this`, so the decoder must stay at one address; make_decoder() builds
        // it on the heap. The interruption is looked up at each step, so it may be set after
        // construction.
        inflater_.set_step_check([this] { interruption_point(); });
    } catch (const InflateError&) {
        throw CodecError("Gzip: cannot start the decompressor");
    }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                // Only the Inflater's own errors are translated. Exceptions from the sink or the
                // interruption pass through as they are.
                try {
                    inflater_.write(slice, slice_size, sink_);
                } catch (const InflateError& e) {
                    throw CodecError(gzip_failure(e));
                }
            });
        });
    }

    void finish() override {
        life_.run([&] {
            if (!inflater_.ended_after_member()) {
                throw CodecError("Gzip data ended before the end of the compressed stream");
            }
        });
        life_.mark_finished();
    }

private:
    static std::string gzip_failure(const InflateError& e) {
        // Without a default case, compilers that check switches can point out a kind added later,
        // which would otherwise be reported as damaged data.
        switch (e.kind()) {
            case InflateError::Kind::CannotStart:
                return "Gzip: cannot start the decompressor";
            case InflateError::Kind::OutOfMemory:
                return "Gzip: out of memory";
            case InflateError::Kind::Stalled:
                return "Gzip: decompressor made no progress";
            case InflateError::Kind::Failed:
                return "Gzip: decompressor failed";
            case InflateError::Kind::Damaged:
                break;
        }
        return "Invalid Gzip data: " +
               (e.zlib_message().empty() ? std::string("damaged stream") : e.zlib_message());
    }

    ChunkSink sink_;
    Inflater inflater_;
    Lifecycle life_{Compression::Gzip};
};

// ---- Bzip2 ----------------------------------------------------------------------------------

class Bzip2Encoder final : public StreamEncoder {
public:
    Bzip2Encoder(int level, ChunkSink sink) : sink_(std::move(sink)), out_(CODEC_CHUNK_SIZE) {
        // The level is the block size in units of 100,000 bytes. The two zeros ask for no
        // diagnostic output and the library's default work factor.
        const int rc = BZ2_bzCompressInit(&s_, level, 0, 0);
        if (rc != BZ_OK) {
            throw CodecError(rc == BZ_MEM_ERROR ? "Bzip2: out of memory"
                                                : "Bzip2: cannot start the compressor");
        }
    }
    ~Bzip2Encoder() override { BZ2_bzCompressEnd(&s_); }

    std::uint64_t input_processed() const override {
        // bzlib keeps its count in two 32-bit halves. The high one is widened before the shift:
        // high 1 and low 5 make 4,294,967,301.
        return (std::uint64_t{s_.total_in_hi32} << 32) | s_.total_in_lo32;
    }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                compress(slice, slice_size, BZ_RUN);
            });
        });
    }

    void finish() override {
        life_.run([&] { compress(nullptr, 0, BZ_FINISH); });
        life_.mark_finished();
    }

private:
    void compress(const unsigned char* data, std::size_t size, int action) {
        s_.next_in = const_cast<char*>(reinterpret_cast<const char*>(data));
        s_.avail_in = static_cast<unsigned int>(size);
        for (;;) {
            interruption_point();
            s_.next_out = reinterpret_cast<char*>(out_.data());
            s_.avail_out = static_cast<unsigned int>(out_.size());
            const int rc = BZ2_bzCompress(&s_, action);
            if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK && rc != BZ_STREAM_END) {
                throw CodecError("Bzip2: compressor failed");
            }
            const std::size_t produced = out_.size() - s_.avail_out;
            if (produced > 0) sink_(out_.data(), produced);
            // BZ_FINISH_OK means that compressed data is still waiting for room in the output, so
            // a finish may end on BZ_STREAM_END alone.
            if (action == BZ_FINISH) {
                if (rc == BZ_STREAM_END) return;
            } else if (s_.avail_in == 0 && s_.avail_out != 0) {
                return;
            }
        }
    }

    ChunkSink sink_;
    std::vector<unsigned char> out_;
    bz_stream s_{};
    Lifecycle life_{Compression::Bzip2};
};

class Bzip2Decoder final : public StreamDecoder {
public:
    // The library is not started here but by the first input byte, and again for each further
    // stream.
    explicit Bzip2Decoder(ChunkSink sink) : sink_(std::move(sink)), out_(CODEC_CHUNK_SIZE) {}
    ~Bzip2Decoder() override {
        // Between streams, and before the first, there is no library state to release.
        if (active_) BZ2_bzDecompressEnd(&s_);
    }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                feed(slice, slice_size);
            });
        });
    }

    void finish() override {
        life_.run([&] {
            // active_ means that the input stopped inside a stream; a count of zero means that
            // there was no input at all.
            if (active_ || streams_done_ == 0) {
                throw CodecError("Bzip2 data ended before the end of the compressed stream");
            }
        });
        life_.mark_finished();
    }

private:
    void start_stream() {
        // Clears what the previous stream left, input pointers included. That is why feed() keeps
        // its own position and sets next_in after this call.
        s_ = bz_stream{};
        const int rc = BZ2_bzDecompressInit(&s_, 0, 0);
        if (rc != BZ_OK) {
            throw CodecError(rc == BZ_MEM_ERROR ? "Bzip2: out of memory"
                                                : "Bzip2: cannot start the decompressor");
        }
        // Set only after a successful start, so the destructor does not end a stream that never
        // began.
        active_ = true;
    }

    void end_stream() {
        BZ2_bzDecompressEnd(&s_);
        active_ = false;
        ++streams_done_;
    }

    // Feeds one slice, which may hold the end of one stream and the start of the next. If a stream
    // ends after 60 of 100 bytes, the second pass starts a new one on the remaining 40. Any byte
    // after a stream counts as the start of another, so trailing data that is not bzip2 is
    // refused.
    void feed(const unsigned char* data, std::size_t size) {
        const char* next = reinterpret_cast<const char*>(data);
        unsigned int avail = static_cast<unsigned int>(size);
        while (avail > 0) {
            // Another stream may follow the one that ended, as bzip2 readers allow.
            if (!active_) start_stream();
            s_.next_in = const_cast<char*>(next);
            s_.avail_in = avail;
            decompress_available();
            next = s_.next_in;
            avail = s_.avail_in;
        }
    }

    void decompress_available() {
        for (;;) {
            interruption_point();
            s_.next_out = reinterpret_cast<char*>(out_.data());
            s_.avail_out = static_cast<unsigned int>(out_.size());
            const int rc = BZ2_bzDecompress(&s_);
            const std::size_t produced = out_.size() - s_.avail_out;
            // Output is delivered before the return code is judged, so the sink can receive data
            // from ahead of the damage that makes this call throw.
            if (produced > 0) sink_(out_.data(), produced);
            switch (rc) {
                case BZ_STREAM_END: {
                    // Keep the unread rest; ending the stream leaves the pointers alone.
                    end_stream();
                    return;
                }
                case BZ_OK:
                    break;
                case BZ_DATA_ERROR_MAGIC:
                    throw CodecError("Invalid Bzip2 data: not a bzip2 stream");
                case BZ_DATA_ERROR:
                    throw CodecError("Invalid Bzip2 data: damaged stream");
                case BZ_MEM_ERROR:
                    throw CodecError("Bzip2: out of memory");
                default:
                    throw CodecError("Bzip2: decompressor failed");
            }
            // A full output buffer may hide more decoded data, so the loop goes on even without
            // input until a call leaves room.
            if (s_.avail_in == 0 && s_.avail_out != 0) return;
        }
    }

    ChunkSink sink_;
    std::vector<unsigned char> out_;
    bz_stream s_{};
    bool active_ = false;
    std::size_t streams_done_ = 0;
    Lifecycle life_{Compression::Bzip2};
};

// ---- LZMA (xz container; the decoder also reads LZMA-alone) ----------------------------------

std::string lzma_failure(lzma_ret rc) {
    switch (rc) {
        case LZMA_MEM_ERROR:
            return "LZMA: out of memory";
        case LZMA_MEMLIMIT_ERROR:
            return "LZMA: memory limit reached";
        case LZMA_FORMAT_ERROR:
            return "Invalid LZMA data: input format not recognised";
        case LZMA_OPTIONS_ERROR:
            return "Invalid LZMA data: unsupported options";
        case LZMA_DATA_ERROR:
            return "Invalid LZMA data: damaged stream";
        // liblzma reports this when repeated calls make no progress. For a decoder that is
        // finishing, it means that the input was cut short or empty.
        case LZMA_BUF_ERROR:
            return "LZMA data ended before the end of the compressed stream";
        default:
            return "LZMA: codec failed (code " + std::to_string(static_cast<int>(rc)) + ")";
    }
}

// Holds the liblzma stream and the coding loop for both directions. As a base class it is complete
// before a derived constructor body starts, so its destructor releases the stream even when that
// body throws. The destructor is protected, so nobody can delete a codec through this type.
class LzmaCodec {
protected:
    explicit LzmaCodec(ChunkSink sink) : sink_(std::move(sink)), out_(CODEC_CHUNK_SIZE) {}
    ~LzmaCodec() { lzma_end(&s_); }

    // Runs the coder over the given input, asking `check` before each call; returns true once it
    // reports the end of the stream.
    template <class Check>
    bool code(const unsigned char* data, std::size_t size, lzma_action action, Check&& check) {
        s_.next_in = data;
        s_.avail_in = size;
        for (;;) {
            // The caller supplies the check because LzmaCodec is no CodecStream and has no
            // interruption_point() of its own.
            check();
            s_.next_out = out_.data();
            s_.avail_out = out_.size();
            const lzma_ret rc = lzma_code(&s_, action);
            const std::size_t produced = out_.size() - s_.avail_out;
            if (produced > 0) sink_(out_.data(), produced);
            if (rc == LZMA_STREAM_END) return true;
            // An extra call after an exactly filled buffer does not end up here under LZMA_RUN:
            // liblzma answers the first call without progress with LZMA_OK, and the empty output
            // then ends the loop.
            if (rc != LZMA_OK) throw CodecError(lzma_failure(rc));
            // With LZMA_FINISH the coder keeps going until the end, or says LZMA_BUF_ERROR
            // once it can make no progress. The threaded encoder also answers LZMA_OK, with
            // input left, when it waited for its threads longer than its timeout.
            if (action == LZMA_RUN && s_.avail_in == 0 && s_.avail_out != 0) return false;
        }
    }

    ChunkSink sink_;
    std::vector<unsigned char> out_;
    lzma_stream s_{};  // all zero, as LZMA_STREAM_INIT
};

class LzmaEncoder final : public StreamEncoder, private LzmaCodec {
public:
    LzmaEncoder(int preset, ChunkSink sink) : LzmaCodec(std::move(sink)) {
        // xz is by far the slowest of the three: compress blocks on every CPU we may use. The
        // result is a standard multi-block xz stream that every xz reader takes.
        lzma_mt options{};
        options.threads = usable_cpus();
        options.preset = static_cast<std::uint32_t>(preset);
        options.check = LZMA_CHECK_CRC64;
        // A block takes its thread many seconds; without a timeout lzma_code() would wait for a
        // free thread (or, finishing, for the last blocks) with no chance to be interrupted.
        options.timeout = MT_TIMEOUT_MS;
        // With one CPU the plain encoder does the work in the calling thread and needs no timeout,
        // as its input and output are bounded per call. Preset and integrity check are the same on
        // both paths.
        const lzma_ret rc =
            options.threads > 1
                ? lzma_stream_encoder_mt(&s_, &options)
                : lzma_easy_encoder(&s_, static_cast<std::uint32_t>(preset), LZMA_CHECK_CRC64);
        if (rc != LZMA_OK) throw CodecError(lzma_failure(rc));
    }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                // The result is not needed: an encoder reports the end of its stream under
                // LZMA_FINISH, not under LZMA_RUN.
                code(slice, slice_size, LZMA_RUN, [this] { interruption_point(); });
            });
        });
    }

    void finish() override {
        life_.run([&] { code(nullptr, 0, LZMA_FINISH, [this] { interruption_point(); }); });
        life_.mark_finished();
    }

    std::uint64_t input_processed() const override {
        // Counts what the threads have compressed (total_in with a single thread).
        std::uint64_t in = 0;
        // The library wants a place for the output count as well; it is not used.
        std::uint64_t out = 0;
        lzma_get_progress(const_cast<lzma_stream*>(&s_), &in, &out);
        return in;
    }

private:
    // The longest wait asked of one lzma_code() call, so the interruption gets its turn about ten
    // times a second while the threads are busy.
    static constexpr std::uint32_t MT_TIMEOUT_MS = 100;
    Lifecycle life_{Compression::Lzma};
};

// 268,435,456 bytes, nearly four times what the presets need. Input that needs more fails with
// LZMA_MEMLIMIT_ERROR.
constexpr std::uint64_t kLzmaDecoderMemoryLimit = std::uint64_t{256} << 20;

class LzmaDecoder final : public StreamDecoder, private LzmaCodec {
public:
    explicit LzmaDecoder(ChunkSink sink) : LzmaCodec(std::move(sink)) {
        // LZMA_CONCATENATED: read every xz stream in the input, and refuse data after a
        // LZMA-alone stream instead of ignoring it. The memory limit refuses a header that asks
        // for a dictionary of gigabytes before anything is allocated; every preset of xz and
        // lzma decodes in 65 MiB.
        const lzma_ret rc = lzma_auto_decoder(&s_, kLzmaDecoderMemoryLimit, LZMA_CONCATENATED);
        if (rc != LZMA_OK) throw CodecError(lzma_failure(rc));
    }

    void write(const unsigned char* data, std::size_t size) override {
        life_.run([&] {
            in_slices(data, size, [&](const unsigned char* slice, std::size_t slice_size) {
                // This refuses a later slice once the end was reported; the check below refuses
                // what is left of the slice that contained the end.
                if (ended_) {
                    throw CodecError("Invalid LZMA data: data after the end of the stream");
                }
                ended_ = code(slice, slice_size, LZMA_RUN, [this] { interruption_point(); });
                if (ended_ && s_.avail_in > 0) {
                    throw CodecError("Invalid LZMA data: data after the end of the stream");
                }
            });
        });
    }

    void finish() override {
        life_.run([&] {
            // With LZMA_CONCATENATED the decoder cannot know that no further stream follows until
            // it is told with LZMA_FINISH. Truncated input comes to light here.
            if (!ended_) code(nullptr, 0, LZMA_FINISH, [this] { interruption_point(); });
        });
        life_.mark_finished();
    }

private:
    bool ended_ = false;
    Lifecycle life_{Compression::Lzma};
};

}  // namespace

// The names sidecars have always used.
constexpr std::pair<Compression, std::string_view> kCompressionNames[] = {
    {Compression::Gzip, "Gzip"},
    {Compression::Bzip2, "Bzip2"},
    {Compression::Lzma, "LZMA"},
};

std::optional<std::string_view> compression_name(Compression compression) {
    for (const auto& [known, name] : kCompressionNames) {
        if (known == compression) return name;
    }
    // Compression::None is not in the table and ends up here.
    return std::nullopt;
}

std::optional<Compression> compression_named(std::string_view name) {
    // Compares whole names byte by byte, so "gzip" or "None" finds nothing.
    for (const auto& [compression, known] : kCompressionNames) {
        if (known == name) return compression;
    }
    return std::nullopt;
}

// The level is checked against the format's own range before an encoder is built, so a refused
// level starts no library stream. The header is used for Gzip alone and ignored for the others.
std::unique_ptr<StreamEncoder> make_encoder(Compression compression, int level, ChunkSink sink,
                                            const GzipHeaderInfo& header) {
    switch (compression) {
        case Compression::Gzip:
            return std::make_unique<GzipEncoder>(
                checked_level(compression, level, 0, 9, GZIP_DEFAULT_LEVEL), std::move(sink),
                header);
        case Compression::Bzip2:
            return std::make_unique<Bzip2Encoder>(
                checked_level(compression, level, 1, 9, BZIP2_DEFAULT_LEVEL), std::move(sink));
        case Compression::Lzma:
            return std::make_unique<LzmaEncoder>(
                checked_level(compression, level, 0, 9, LZMA_DEFAULT_PRESET), std::move(sink));
        case Compression::None:
            // None leaves the switch, so it meets the same exception as a value outside the
            // enumeration.
            break;
    }
    throw std::invalid_argument("No encoder for data that is not compressed.");
}

// The Gzip and LZMA decoders set up their library state here and can throw CodecError at once. The
// Bzip2 decoder does so at its first input byte, so the same kind of failure comes out of write().
std::unique_ptr<StreamDecoder> make_decoder(Compression compression, ChunkSink sink) {
    switch (compression) {
        case Compression::Gzip:
            return std::make_unique<GzipDecoder>(std::move(sink));
        case Compression::Bzip2:
            return std::make_unique<Bzip2Decoder>(std::move(sink));
        case Compression::Lzma:
            return std::make_unique<LzmaDecoder>(std::move(sink));
        case Compression::None:
            break;
    }
    throw std::invalid_argument("No decoder for data that is not compressed.");
}

}  // namespace orvane
