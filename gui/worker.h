#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "engine/batch.h"

namespace orvane {

// A batch job as the pages hand it over: the parameters and the reporter in, the outcome out.
using BatchJob = std::function<BatchOutcome(const BatchParams&, BatchReporter&)>;

// Runs one batch job on the thread it lives on and turns the job's reports into signals. One
// worker serves one job.
class Worker : public QObject, public BatchReporter {
    Q_OBJECT

public:
    Worker(BatchJob fn, BatchParams params, JobKind kind, QObject* parent = nullptr);

    // Runs the job and ends with exactly one of finished and error, or with neither after a
    // cancellation. Nothing escapes. The worker's copy of the password or key-file path, and of a
    // key file's password, is wiped as soon as the job returns.
    void run();
    // Asks the job to stop; safe from any thread. The job checks before each file and between
    // the chunks of a file.
    void cancel();
    JobKind kind() const { return kind_; }

    bool is_cancelled() override;
    void on_no_files() override {}
    // The input vanished between the page's check and the job's listing: a failed item.
    void on_input_missing(const std::string& path) override;
    void on_batch_started(int) override {}
    void on_file_started(int index, int total_files, const std::string& file_path) override;
    void on_file_status(const std::string& text) override;
    void on_checksum_verified(const std::string&) override {}
    void on_checksum_mismatch(const std::string& name) override;
    void on_file_succeeded(const std::string&) override {}
    void on_file_failed(const std::string& name, const std::string& text) override;
    void on_file_skipped(const std::string& name) override;
    std::string authentication_failure_text() override;
    void on_progress(int percent) override;
    void on_batch_finished(int, int) override {}
    void on_file_bytes(std::uint64_t done, std::uint64_t total) override;

signals:
    void finished(const QString& result);
    void error(const QString& message);
    void progress(int percent);
    void file_progress(int current_file_index, int total_files, const QString& file_path);
    void current_file_status(const QString& text);
    void file_error(const QString& text);
    // A decrypted file did not match its fingerprint (after its status line says so). The file
    // counts as failed: the finished text leaves it out of the successful ones.
    void checksum_mismatch(const QString& text);
    // Bytes of the current file streamed so far, while a file streams.
    void file_bytes(qint64 done, qint64 total);

private:
    // The outcome as the window tells it: a decryption's count leaves out mismatched files; a
    // verification's counts the pairs that opened and those that did not.
    std::string result_text(const BatchOutcome& outcome) const;

    BatchJob fn_;
    BatchParams params_;
    const JobKind kind_;
    std::atomic<bool> is_cancelled_{false};
};

}  // namespace orvane
