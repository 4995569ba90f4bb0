#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

struct z_stream_s;

namespace orvane {

// What wraps the deflate data: a gzip member header and trailer, or the zlib ones.
enum class DeflateWrapper { Gzip, Zlib };

// Why reading deflate data stopped. The words for it are the caller's; `zlib_message` is the
// library's own description, empty when it gave none.
class InflateError : public std::runtime_error {
public:
    enum class Kind {
        CannotStart,  // the library would not set up a stream
        OutOfMemory,
        Damaged,  // not in the format, or damaged
        Stalled,  // the library took no input and gave no output
        Failed,   // the library refused to start the next member
    };
    InflateError(Kind kind, std::string zlib_message);
    Kind kind() const { return kind_; }
    const std::string& zlib_message() const { return zlib_message_; }

private:
    Kind kind_;
    std::string zlib_message_;
};

// Reads gzip members (or zlib streams) written back to back, as the data arrives. Zero bytes
// after a member are padding and skipped, as gzip -d skips them (tape archives and some writers
// pad their files); no member can begin with a zero byte, so nothing readable is lost. Data that
// begins with one is refused like any other foreign data.
class Inflater {
public:
    using Sink = std::function<void(const unsigned char*, std::size_t)>;

    // The output goes to a sink in pieces of at most this many bytes.
    static constexpr std::size_t kOutputPiece = 64 * 1024;

    explicit Inflater(DeflateWrapper wrapper);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Asked before every step of the library (one output piece at most); it stops the reading by
    // throwing, and the exception travels out of write().
    void set_step_check(std::function<void()> check) { step_check_ = std::move(check); }

    // Throws InflateError as soon as the data shows itself damaged or foreign.
    void write(const unsigned char* data, std::size_t size, const Sink& sink);

    // True while the data so far ends inside a member.
    bool inside_member() const { return state_ == State::InMember; }
    // True once the data so far holds at least one whole member and ends after one.
    bool ended_after_member() const { return state_ == State::BetweenMembers; }

private:
    enum class State { Start, InMember, BetweenMembers };

    void write_slice(const unsigned char* data, std::size_t size, const Sink& sink);
    void inflate_available(const Sink& sink);

    std::unique_ptr<z_stream_s> stream_;
    std::unique_ptr<unsigned char[]> out_;
    std::function<void()> step_check_;
    State state_ = State::Start;
};

}  // namespace orvane
