/*
 * Measures how fast a stream moves and words the speed and the time left for display.
 * TimeLeftReadout feeds each progress report to its TransferRate, asks it for the rate and joins
 * the two formatted texts. The rate is the bytes gained between the oldest sample kept and the
 * newest one, divided by the time between them. start_file() must come before each new file, or
 * samples of the previous one would distort its rate.
 */
#include "engine/transfer_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane {

void TransferRate::reset() {
    samples_.clear();
    newest_.reset();
}

void TransferRate::add(std::uint64_t done, Clock::time_point now) {
    const Sample sample{now, done};
    newest_ = sample;
    // A sixteenth of the 2 s window is 125 ms, so reports closer together than that only replace
    // newest_.
    if (samples_.empty() || now - samples_.back().at >= WINDOW / 16) samples_.push_back(sample);
    // The oldest sample kept is the last one at or before the window's start, so the rate spans
    // the whole window once the stream has run that long.
    while (samples_.size() >= 2 && samples_[1].at <= now - WINDOW) samples_.pop_front();
}

std::optional<double> TransferRate::bytes_per_second() const {
    if (!newest_ || samples_.empty()) return std::nullopt;
    const Sample& oldest = samples_.front();
    const auto span = newest_->at - oldest.at;
    // The byte comparison also guards the unsigned subtraction below, which would wrap if the
    // count had gone back.
    if (span < MIN_SPAN || newest_->done <= oldest.done) return std::nullopt;
    return static_cast<double>(newest_->done - oldest.done) /
           std::chrono::duration<double>(span).count();
}

std::optional<double> TransferRate::seconds_left(std::uint64_t total) const {
    const auto rate = bytes_per_second();
    if (!rate) return std::nullopt;
    // Checked before the subtraction, which would wrap once done passes total.
    if (newest_->done >= total) return 0.0;
    return static_cast<double>(total - newest_->done) / *rate;
}

std::string format_speed(double bytes_per_second) {
    static constexpr const char* UNITS[] = {"B/s", "KiB/s", "MiB/s", "GiB/s"};
    constexpr int LAST = 3;
    double value = std::max(bytes_per_second, 0.0);
    int unit = 0;
    while (unit < LAST && value >= 1024) {
        value /= 1024;
        ++unit;
    }
    char text[48];
    // The cap keeps the value within what llround can return.
    const long long whole = std::llround(std::min(value, 1e12));
    if (unit < LAST && whole >= 1024) {
        // 1023.7 KiB/s reads as 1.0 MiB/s, not as 1024 KiB/s.
        std::snprintf(text, sizeof text, "%.1f %s", value / 1024, UNITS[unit + 1]);
    } else if (unit > 0 && value < 9.95) {
        // From 9.95 on, one decimal would print 10.0; the whole-number branch prints 10 instead.
        std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    } else {
        std::snprintf(text, sizeof text, "%lld %s", whole, UNITS[unit]);
    }
    return text;
}

std::string format_time_left(double seconds) {
    // A stream crawling at a few bytes a second would otherwise overflow the rounding.
    const double capped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 1e9;
    const long long whole_seconds = std::max(1LL, std::llround(capped));
    if (whole_seconds < 60) return "about " + std::to_string(whole_seconds) + " s left";
    // Rounds to the nearest minute before choosing the form: 3569 s gives 59 min, 3570 s gives 60
    // and so "about 1 h left", and 7500 s gives 125, "about 2 h 5 min left".
    const long long minutes = std::llround(static_cast<double>(whole_seconds) / 60);
    if (minutes < 60) return "about " + std::to_string(minutes) + " min left";
    const std::string hours = "about " + std::to_string(minutes / 60) + " h";
    if (minutes % 60 == 0) return hours + " left";
    return hours + " " + std::to_string(minutes % 60) + " min left";
}

void TimeLeftReadout::start_file() {
    rate_.reset();
    text_.clear();
    shown_at_.reset();
}

bool TimeLeftReadout::update(std::uint64_t done, std::uint64_t total, Clock::time_point now) {
    if (total <= TIME_LEFT_MIN_FILE_SIZE) return false;
    rate_.add(done, now);
    std::string next;
    // At the end of the file next stays empty and the REFRESH wait is skipped, so the readout
    // clears at once.
    if (done < total) {
        if (shown_at_ && now - *shown_at_ < REFRESH) return false;
        const auto rate = rate_.bytes_per_second();
        // seconds_left() starts from the same rate, so it has a value whenever rate has one.
        if (rate) next = format_speed(*rate) + ", " + format_time_left(*rate_.seconds_left(total));
    }
    if (next == text_) return false;
    text_ = std::move(next);
    shown_at_ = now;
    return true;
}

}  // namespace orvane
