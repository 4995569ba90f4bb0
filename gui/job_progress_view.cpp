/*
 * Holds back a job's reports until a single-shot timer fires, then writes the newest of each kind
 * to the bars and the status line. Each report method stores its value and calls schedule();
 * show_pending() moves what is stored into the widgets and empties it. The status text and the
 * readout last shown are kept apart, since either can change alone.
 */
#include "gui/job_progress_view.h"

#include <algorithm>
#include <cstdint>

#include "engine/batch.h"
#include "gui/core_text.h"
#include "gui/qt_text.h"

namespace orvane {

JobProgressView::JobProgressView(QProgressBar* job_bar, QProgressBar* file_bar, QLabel* status_line)
    : job_bar_(job_bar), file_bar_(file_bar), status_line_(status_line) {
    timer_.setSingleShot(true);
    timer_.setInterval(REPORT_INTERVAL_MS);
    QObject::connect(&timer_, &QTimer::timeout, [this] { show_pending(); });
}

void JobProgressView::file_started(const QString& status, int percent) {
    pending_status_ = status;
    pending_progress_ = percent;
    pending_file_percent_ = 0;
    time_left_.start_file();
    // An empty readout, unlike an unset one, makes show_pending() drop the previous file's from
    // the line.
    pending_readout_ = QString();
    schedule();
}

void JobProgressView::progress(int percent) {
    pending_progress_ = percent;
    schedule();
}

void JobProgressView::status(const QString& text) {
    pending_status_ = text;
    schedule();
}

void JobProgressView::file_bytes(qint64 done, qint64 total) {
    pending_file_percent_ = file_bytes_percent(done, total);
    if (time_left_.update(static_cast<std::uint64_t>(std::max<qint64>(done, 0)),
                          static_cast<std::uint64_t>(std::max<qint64>(total, 0)), clock_())) {
        pending_readout_ = core_text(time_left_.text());
    }
    schedule();
}

void JobProgressView::schedule() {
    // A running timer is left alone: restarting it on each report would put off the display for as
    // long as reports keep coming.
    if (!timer_.isActive()) timer_.start();
}

void JobProgressView::show_pending() {
    timer_.stop();
    if (pending_progress_) job_bar_->setValue(*pending_progress_);
    if (pending_file_percent_) file_bar_->setValue(*pending_file_percent_);
    if (pending_status_) status_text_ = *pending_status_;
    if (pending_readout_) readout_ = *pending_readout_;
    if (pending_status_ || pending_readout_) {
        status_line_->setText(readout_.isEmpty()
                                  ? status_text_
                                  : status_text_ + QStringLiteral(" \u2014 ") + readout_);
    }
    pending_progress_.reset();
    pending_file_percent_.reset();
    pending_status_.reset();
    pending_readout_.reset();
}

void JobProgressView::end_run() {
    // Shown before the readout is cleared, so the last line stays on screen as it was.
    show_pending();
    time_left_.start_file();
    readout_.clear();
}

}  // namespace orvane
