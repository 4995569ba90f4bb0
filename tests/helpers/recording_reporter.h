#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/batch.h"

namespace orvane::testing {

// How a job ended, in a few words to compare: "2 ok, 1 failed", "0 ok, input missing",
// "1 ok, cancelled". Counts of zero are left out, but for "ok".
inline std::string summary_of(const BatchOutcome& outcome) {
    std::string text = std::to_string(outcome.succeeded) + " ok";
    const auto add = [&text](std::size_t count, const char* what) {
        if (count > 0) text += ", " + std::to_string(count) + " " + what;
    };
    add(outcome.failed.size(), "failed");
    add(outcome.skipped.size(), "skipped");
    add(outcome.checksum_mismatches.size(), "mismatched");
    if (outcome.input_missing) text += ", input missing";
    if (outcome.cancelled) text += ", cancelled";
    return text;
}

// Keeps every report as a line, in order.
class RecordingReporter : public BatchReporter {
public:
    std::vector<std::string> events;

    // The events that begin with `kind` followed by a blank ("ok", "failed", ...), without it.
    std::vector<std::string> of_kind(const std::string& kind) const {
        std::vector<std::string> found;
        for (const auto& event : events) {
            if (event.rfind(kind + " ", 0) == 0) found.push_back(event.substr(kind.size() + 1));
        }
        return found;
    }
    // Bytes-done reports of the current file, kept apart from the events: their number depends
    // on timing.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bytes;
    // The fixed words of failures and the outputs written, in order.
    std::vector<FileReason> reasons;
    std::vector<std::string> outputs;
    int cancel_after_files = -1;   // finished files before the job is cancelled
    int cancel_after_checks = -1;  // or: questions answered before the job is cancelled

    bool is_cancelled() override {
        if (cancel_after_checks >= 0 && checks_++ >= cancel_after_checks) return true;
        return cancel_after_files >= 0 && finished_ >= cancel_after_files;
    }
    void on_file_bytes(std::uint64_t done, std::uint64_t total) override {
        bytes.emplace_back(done, total);
    }
    void on_no_files() override { events.push_back("no files"); }
    void on_batch_started(int total) override {
        events.push_back("started " + std::to_string(total));
    }
    void on_file_started(int index, int total, const std::string& path) override {
        events.push_back("file " + std::to_string(index) + "/" + std::to_string(total) + " " +
                         std::filesystem::path(path).filename().string());
    }
    void on_file_status(const std::string& text) override { events.push_back("status " + text); }
    void on_checksum_verified(const std::string& name) override {
        events.push_back("verified " + name);
    }
    void on_checksum_mismatch(const std::string& name) override {
        events.push_back("mismatch " + name);
    }
    void on_file_succeeded(const std::string& name) override { events.push_back("ok " + name); }
    void on_file_failed(const std::string& name, const std::string& text) override {
        events.push_back("failed " + name + ": " + text);
    }
    void on_file_skipped(const std::string& name) override { events.push_back("skipped " + name); }
    void on_file_failure_reason(FileReason reason) override { reasons.push_back(reason); }
    void on_file_output(const std::string& path) override { outputs.push_back(path); }
    std::string authentication_failure_text() override { return "AUTH FAILED"; }
    void on_progress(int percent) override {
        ++finished_;
        events.push_back("progress " + std::to_string(percent));
    }
    void on_batch_finished(int ok, int total) override {
        events.push_back("finished " + std::to_string(ok) + "/" + std::to_string(total));
    }

private:
    int finished_ = 0;
    int checks_ = 0;
};

}  // namespace orvane::testing
