#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace orvane {

// Files larger than this get a speed and time-left readout while they stream; smaller ones go
// by too fast for one to help.
inline constexpr std::uint64_t TIME_LEFT_MIN_FILE_SIZE = 64ull << 20;

// The speed of one file's stream, smoothed over a short window so that one slow or fast chunk
// does not make the figures jump. Time comes from the caller, so it follows whatever clock the
// face uses.
class TransferRate {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration WINDOW = std::chrono::seconds(2);
    // Below this much time between the oldest and newest sample the rate is not told yet.
    static constexpr Clock::duration MIN_SPAN = std::chrono::milliseconds(250);

    void reset();
    // The stream has reached `done` bytes at `now`. Times never go backward.
    void add(std::uint64_t done, Clock::time_point now);
    // Bytes per second over the last WINDOW; nothing until the samples span MIN_SPAN, or when no
    // byte moved in the window.
    std::optional<double> bytes_per_second() const;
    // Seconds until `total` bytes at the current rate.
    std::optional<double> seconds_left(std::uint64_t total) const;

private:
    struct Sample {
        Clock::time_point at;
        std::uint64_t done;
    };
    // Samples a sixteenth of the window apart at least, so the queue stays short however often
    // the stream reports; the newest is kept apart and replaces itself.
    std::deque<Sample> samples_;
    std::optional<Sample> newest_;
};

// "412 MiB/s": binary units from B/s to GiB/s, one decimal below 10 of a unit, whole numbers
// from there.
std::string format_speed(double bytes_per_second);
// "about 3 s left", "about 4 min left", "about 2 h 5 min left"; never below one second.
std::string format_time_left(double seconds);

// What a face shows beside a large file while it streams: "412 MiB/s, about 3 s left". The text
// changes at most every REFRESH, so it can be read while it moves, and is empty for files of
// TIME_LEFT_MIN_FILE_SIZE or less, before the rate is known and once the file has been read
// through.
class TimeLeftReadout {
public:
    using Clock = TransferRate::Clock;
    static constexpr Clock::duration REFRESH = std::chrono::milliseconds(250);

    // A new file starts: the text empties and the rate starts over.
    void start_file();
    // The file's bytes so far; answers whether text() changed.
    bool update(std::uint64_t done, std::uint64_t total, Clock::time_point now);
    const std::string& text() const { return text_; }

private:
    TransferRate rate_;
    std::string text_;
    std::optional<Clock::time_point> shown_at_;
};

}  // namespace orvane
