#pragma once
// A job's face that shows nothing: the fuzz targets look only at what the job does.

#include <string>

#include "engine/batch.h"

namespace orvane::fuzz {

class NullReporter : public BatchReporter {
public:
    bool is_cancelled() override { return false; }
    void on_no_files() override {}
    void on_batch_started(int) override {}
    void on_file_started(int, int, const std::string&) override {}
    void on_file_status(const std::string&) override {}
    void on_checksum_verified(const std::string&) override {}
    void on_checksum_mismatch(const std::string&) override {}
    void on_file_succeeded(const std::string&) override {}
    void on_file_failed(const std::string&, const std::string&) override {}
    void on_file_skipped(const std::string&) override {}
    std::string authentication_failure_text() override { return "authentication failed"; }
    void on_progress(int) override {}
    void on_batch_finished(int, int) override {}
};

}  // namespace orvane::fuzz
