#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "engine/transfer_rate.h"

namespace orvane {

// Shows a job's running reports on a page's two bars and its status line. The reports (overall
// progress, the file being worked on, its status line and its bytes) arrive up to several times a
// file; only the newest of each is kept and shown when the display timer next fires, so a job of
// many small files cannot swamp the window. While a large file streams, the status line also tells
// its speed and the time left.
class JobProgressView {
public:
    using Clock = std::function<TransferRate::Clock::time_point()>;

    // How often the pending reports are shown while a job runs.
    static constexpr int REPORT_INTERVAL_MS = 30;

    JobProgressView(QProgressBar* job_bar, QProgressBar* file_bar, QLabel* status_line);
    JobProgressView(const JobProgressView&) = delete;
    JobProgressView& operator=(const JobProgressView&) = delete;

    // A new file starts: `status` names it, the job's bar moves to `percent`, the file's bar
    // empties and the readout starts over.
    void file_started(const QString& status, int percent);
    void progress(int percent);
    void status(const QString& text);
    void file_bytes(qint64 done, qint64 total);

    // Shows the newest pending reports now and clears them.
    void show_pending();
    // The run has ended: what is pending is shown, and the next file starts without a readout.
    void end_run();

    // The clock by which the speed of a large file is read.
    void set_clock(Clock clock) { clock_ = std::move(clock); }

private:
    void schedule();

    QProgressBar* job_bar_;
    QProgressBar* file_bar_;
    QLabel* status_line_;
    QTimer timer_;
    std::optional<int> pending_progress_;
    std::optional<int> pending_file_percent_;
    std::optional<QString> pending_status_;
    // The status line is the job's newest status text, followed by the readout of a large file.
    TimeLeftReadout time_left_;
    std::optional<QString> pending_readout_;
    QString status_text_;
    QString readout_;
    Clock clock_ = [] { return TransferRate::Clock::now(); };
};

}  // namespace orvane
