#pragma once

#include <chrono>
#include <cstdint>

#include "engine/batch.h"

namespace orvane {

// Thrown between chunks when the reporter asks the job to stop; the job catches it, so the file
// in progress is reported neither as done nor as failed and its temporary outputs go away.
struct JobCancelled {};

// Follows one file as it streams: counts its bytes, reports them to the reporter at a bounded
// rate and stops the stream when the job is cancelled. Called on the job's thread, once per chunk.
class StreamWatch {
public:
    // Without `report_bytes` the bytes are counted but not reported: a second pass over a file
    // whose bytes were already shown (the check before an original goes).
    StreamWatch(BatchReporter& reporter, std::uint64_t total, bool report_bytes = true)
        : reporter_(reporter), total_(total), report_bytes_(report_bytes) {}

    void advance(std::uint64_t bytes) { move_to(done_ + bytes); }

    // Sets the count to `done` bytes, for a stage that counts its bytes where it has worked them
    // through instead of where it read them (the compressor). The count never goes back, and a
    // count that has not moved is not reported again.
    void reach(std::uint64_t done) {
        if (done > done_) {
            move_to(done);
        } else {
            check_cancelled();
        }
    }

    // For a stage that is not counted in bytes (the read-back check): only the cancellation.
    void check_cancelled() const {
        if (reporter_.is_cancelled()) throw JobCancelled{};
    }

private:
    void move_to(std::uint64_t done) {
        check_cancelled();
        done_ = done;
        if (!report_bytes_) return;
        const auto now = std::chrono::steady_clock::now();
        if (done_ >= total_ || now - last_report_ >= kReportInterval) {
            last_report_ = now;
            reporter_.on_file_bytes(done_, total_ < done_ ? done_ : total_);
        }
    }

    static constexpr std::chrono::milliseconds kReportInterval{40};
    BatchReporter& reporter_;
    std::uint64_t total_;
    bool report_bytes_;
    std::uint64_t done_ = 0;
    std::chrono::steady_clock::time_point last_report_{};
};

}  // namespace orvane
