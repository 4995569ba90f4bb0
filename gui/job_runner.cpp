#include "gui/job_runner.h"

#include "support/thread_priority.h"

namespace orvane {

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

JobRunner::~JobRunner() {
    // The task then waits for the job as it goes.
    if (worker_) worker_->cancel();
}

bool JobRunner::start(std::unique_ptr<Worker> worker) {
    if (task_.is_running() || !worker) return false;
    worker_ = std::move(worker);
    // The worker's last word is taken on the job's thread, where it is said. A cancelled job says
    // nothing and stays Cancelled. The cancel that counts is the worker's: a cancelled job still
    // ends, and its end is told.
    auto outcome = std::make_shared<JobOutcome>();
    connect(
        worker_.get(), &Worker::finished, worker_.get(),
        [outcome](const QString& result) {
            *outcome = {JobOutcome::Kind::Finished, result};
        },
        Qt::DirectConnection);
    connect(
        worker_.get(), &Worker::error, worker_.get(),
        [outcome](const QString& message) {
            *outcome = {JobOutcome::Kind::Failed, message};
        },
        Qt::DirectConnection);
    // The worker's reports are queued to this thread before the job's end, so they arrive first.
    // The job and every thread it starts run below the window's priority, so the window keeps
    // answering while the job keeps every CPU busy (QThread's priorities do not reach the normal
    // scheduler here). Each run has a thread of its own, so nothing else inherits the lower one.
    return task_.start(
        [job = worker_.get(), outcome] {
            lower_this_threads_priority();
            job->run();
            return *outcome;
        },
        [this](JobOutcome ended_as) {
            // The job has returned, so the worker can go; the receivers of `ended` may start the
            // next job at once.
            worker_.reset();
            emit ended(ended_as);
        });
}

void JobRunner::cancel() {
    if (worker_) worker_->cancel();
}

}  // namespace orvane
