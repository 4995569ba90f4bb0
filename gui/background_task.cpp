#include "gui/background_task.h"

#include <QMetaObject>
#include <algorithm>

namespace orvane {

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask() { cancel_and_wait(); }

void BackgroundTask::launch(std::unique_ptr<Run> run) {
    Run* const started = run.get();
    started->id = ++last_id_;
    current_ = started->id;
    runs_.push_back(std::move(run));
    // The run's thread posts its end to this object; the event is dropped with the object, and
    // the object waits for every run before it goes, so the post never meets a destroyed task.
    started->thread = std::thread([this, started] {
        started->work();
        QMetaObject::invokeMethod(
            this, [this, id = started->id] { finish(id); }, Qt::QueuedConnection);
    });
}

void BackgroundTask::finish(std::uint64_t id) {
    const auto found =
        std::find_if(runs_.begin(), runs_.end(),
                     [id](const std::unique_ptr<Run>& run) { return run->id == id; });
    if (found == runs_.end()) return;  // waited for already
    std::unique_ptr<Run> run = std::move(*found);
    runs_.erase(found);
    // Its work has returned; only the end of the thread is left.
    run->thread.join();
    if (current_ != id) return;  // cancelled: nobody wants the result
    current_ = 0;
    // Last: `done` may start the next run or destroy the task.
    run->deliver();
}

void BackgroundTask::cancel() {
    for (const auto& run : runs_) {
        if (run->id == current_) run->cancelled = true;
    }
    current_ = 0;
}

void BackgroundTask::cancel_and_wait() {
    current_ = 0;
    for (const auto& run : runs_) run->cancelled = true;
    for (const auto& run : runs_) run->thread.join();
    // Their posted ends find nothing and are ignored.
    runs_.clear();
}

}  // namespace orvane
