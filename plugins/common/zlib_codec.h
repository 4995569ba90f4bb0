#pragma once

// gzip (RFC 1952) and zlib (RFC 1950) in memory, for the plugin modules. Header-only like the rest
// of plugins/common.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/inflater.h"

namespace orvane::plugin_support {

enum class ZlibFormat { Gzip, Zlib };

// The format a compression name selects, or nothing for any other name.
inline std::optional<ZlibFormat> zlib_format(const std::string& name) {
    if (name == "gzip") return ZlibFormat::Gzip;
    if (name == "zlib") return ZlibFormat::Zlib;
    return std::nullopt;
}

inline const char* format_name(ZlibFormat format) {
    return format == ZlibFormat::Gzip ? "gzip" : "zlib";
}

// The level the plugins compress at: 9 for gzip, zlib's default 6 for zlib.
inline int compression_level(ZlibFormat format) { return format == ZlibFormat::Gzip ? 9 : 6; }

inline int window_bits(ZlibFormat format) { return format == ZlibFormat::Gzip ? 15 + 16 : 15; }

// zlib takes lengths as 32-bit numbers; bigger buffers go in slices of this size.
inline constexpr std::size_t ZLIB_SLICE = std::size_t{1} << 30;

// Compresses `data` into one complete gzip member or zlib stream.
inline std::vector<unsigned char> compress(ZlibFormat format, int level, const unsigned char* data,
                                           std::size_t size) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, window_bits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error(std::string("Could not start ") + format_name(format) +
                                 " compression");
    }
    std::vector<unsigned char> out;
    unsigned char buffer[65536];
    std::size_t offset = 0;
    int rc = Z_OK;
    do {
        const std::size_t slice = std::min(size - offset, ZLIB_SLICE);
        zs.next_in = const_cast<Bytef*>(data + offset);
        zs.avail_in = static_cast<uInt>(slice);
        offset += slice;
        const int flush = offset == size ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                throw std::runtime_error(std::string(format_name(format)) + " compression failed");
            }
            out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (offset < size);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error(std::string(format_name(format)) + " compression failed");
    }
    return out;
}

// Decompresses a sequence of gzip members or zlib streams written back to back, as the data
// arrives, handing every decompressed piece to a sink.
class Inflater {
public:
    explicit Inflater(ZlibFormat format) try
        : format_(format),
          reader_(format == ZlibFormat::Gzip ? DeflateWrapper::Gzip : DeflateWrapper::Zlib) {
    } catch (const InflateError&) {
        throw std::runtime_error(std::string("Could not start ") + format_name(format) +
                                 " decompression");
    }

    template <class Sink>
    void feed(const unsigned char* data, std::size_t size, Sink&& sink) {
        try {
            reader_.write(data, size, sink);
        } catch (const InflateError& e) {
            fail(e.zlib_message().empty() ? "invalid data" : e.zlib_message());
        }
    }

    // Fails when the data ended inside a member.
    void finish() {
        if (reader_.inside_member()) fail("incomplete or truncated stream");
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw std::runtime_error(std::string("Error while decompressing data with ") +
                                 format_name(format_) + ": " + reason);
    }

    ZlibFormat format_;
    orvane::Inflater reader_;
};

inline std::vector<unsigned char> decompress(ZlibFormat format, const unsigned char* data,
                                             std::size_t size) {
    std::vector<unsigned char> out;
    Inflater inflater(format);
    inflater.feed(data, size, [&out](const unsigned char* piece, std::size_t n) {
        out.insert(out.end(), piece, piece + n);
    });
    inflater.finish();
    return out;
}

}  // namespace orvane::plugin_support
