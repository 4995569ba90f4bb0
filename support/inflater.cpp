/*
 * Turns compressed data that arrives in arbitrary pieces into plain bytes handed to a sink.
 * write() cuts the input into slices, write_slice() walks the members inside a slice, and
 * inflate_available() runs zlib until a member ends or the input is used up. The zlib stream and
 * state_ persist between calls, so a header, a member or its padding may be split across writes at
 * any point.
 */
#include "support/inflater.h"

#include <zlib.h>

#include <algorithm>

namespace orvane {

namespace {

// zlib counts input in unsigned int: larger writes go in slices of this size.
constexpr std::size_t kInputSlice = std::size_t{1} << 30;

std::string message_of(const z_stream& stream) { return stream.msg ? stream.msg : ""; }

}  // namespace

// The base class is initialised first and copies the text, so moving it into the last member
// afterwards loses nothing.
InflateError::InflateError(Kind kind, std::string zlib_message)
    : std::runtime_error(zlib_message.empty() ? "inflate failed" : zlib_message),
      kind_(kind),
      zlib_message_(std::move(zlib_message)) {}

Inflater::Inflater(DeflateWrapper wrapper)
    : stream_(std::make_unique<z_stream>()), out_(new unsigned char[kOutputPiece]) {
    // 16 + window bits reads the gzip wrapper only, so zlib or raw data is refused as a member.
    const int window_bits = wrapper == DeflateWrapper::Gzip ? 16 + MAX_WBITS : MAX_WBITS;
    if (inflateInit2(stream_.get(), window_bits) != Z_OK) {
        throw InflateError(InflateError::Kind::CannotStart, message_of(*stream_));
    }
}

Inflater::~Inflater() { inflateEnd(stream_.get()); }

void Inflater::write(const unsigned char* data, std::size_t size, const Sink& sink) {
    while (size > 0) {
        const std::size_t slice = std::min(size, kInputSlice);
        write_slice(data, slice, sink);
        data += slice;
        size -= slice;
    }
}

void Inflater::write_slice(const unsigned char* data, std::size_t size, const Sink& sink) {
    z_stream& z = *stream_;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    while (z.avail_in > 0) {
        if (state_ == State::BetweenMembers) {
            while (z.avail_in > 0 && *z.next_in == 0) {
                ++z.next_in;
                --z.avail_in;
            }
            // A slice that ends in padding leaves the state at BetweenMembers; the reset waits
            // until a nonzero byte shows that another member follows.
            if (z.avail_in == 0) return;
            if (inflateReset(&z) != Z_OK) {
                throw InflateError(InflateError::Kind::Failed, message_of(z));
            }
        }
        state_ = State::InMember;
        inflate_available(sink);
    }
}

void Inflater::inflate_available(const Sink& sink) {
    z_stream& z = *stream_;
    for (;;) {
        if (step_check_) step_check_();
        z.next_out = out_.get();
        z.avail_out = static_cast<uInt>(kOutputPiece);
        const uInt in_before = z.avail_in;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = kOutputPiece - z.avail_out;
        // Output goes out before rc is examined, so the sink may already hold bytes of a member
        // that then proves damaged. The buffer is reused on the next step.
        if (produced > 0) sink(out_.get(), produced);
        switch (rc) {
            case Z_STREAM_END:
                state_ = State::BetweenMembers;
                return;
            case Z_OK:
                break;
            case Z_BUF_ERROR:
                // Nothing left to do with the input at hand; more may come.
                if (z.avail_in == 0) return;
                if (produced == 0 && z.avail_in == in_before) {
                    throw InflateError(InflateError::Kind::Stalled, message_of(z));
                }
                break;
            case Z_MEM_ERROR:
                throw InflateError(InflateError::Kind::OutOfMemory, message_of(z));
            default:
                throw InflateError(InflateError::Kind::Damaged, message_of(z));
        }
        // A full output buffer can mean zlib holds more output although the input is used up, so
        // the loop runs again; if nothing was left, that step ends in Z_BUF_ERROR and returns.
        if (z.avail_in == 0 && z.avail_out != 0) return;
    }
}

}  // namespace orvane
