#include "gui/job_runner.h"

#include "support/thread_priority.h"

namespace orvane {

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

JobRunner::~JobRunner() {
    if (!thread_) return;
    worker_->cancel();
    thread_->wait();
    delete thread_;
}

bool JobRunner::start(std::unique_ptr<Worker> worker) {
    if (thread_ || !worker) return false;
    worker_ = std::move(worker);
    outcome_ = JobOutcome{};
    // The worker's last word arrives before the thread's end: both are queued to this thread
    // from the job's thread, in that order. A cancelled job says nothing and stays Cancelled.
    connect(worker_.get(), &Worker::finished, this, [this](const QString& result) {
        outcome_ = {JobOutcome::Kind::Finished, result};
    });
    connect(worker_.get(), &Worker::error, this, [this](const QString& message) {
        outcome_ = {JobOutcome::Kind::Failed, message};
    });
    // The job and every thread it starts run below the window's priority, so the window keeps
    // answering while the job keeps every CPU busy. (QThread's priorities do not reach the
    // normal scheduler here.)
    thread_ = QThread::create([job = worker_.get()] {
        lower_this_threads_priority();
        job->run();
    });
    connect(thread_, &QThread::finished, this, &JobRunner::on_thread_finished);
    thread_->start();
    return true;
}

void JobRunner::cancel() {
    if (worker_) worker_->cancel();
}

void JobRunner::on_thread_finished() {
    // The thread has ended, so it and the worker can go; the receivers of `ended` may start the
    // next job at once.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    worker_.reset();
    const JobOutcome outcome = std::move(outcome_);
    emit ended(outcome);
}

}  // namespace orvane
