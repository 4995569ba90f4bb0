#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

namespace background_task_detail {

// What a task's work returns, whether or not it takes the cancel flag.
template <class Work, bool = std::is_invocable_v<Work&, const std::atomic<bool>&>>
struct WorkResult {
    using type = std::decay_t<std::invoke_result_t<Work&, const std::atomic<bool>&>>;
};
template <class Work>
struct WorkResult<Work, false> {
    using type = std::decay_t<std::invoke_result_t<Work&>>;
};

}  // namespace background_task_detail

// Work done on the window's behalf off the window's thread, one run at a time: start() runs the
// work on a thread of its own and hands its result to `done` on the thread the task lives on,
// through that thread's event queue. cancel() sets the flag the work may read and drops the
// result: `done` is never called for a cancelled run. A task never outlives its owner: its
// destruction cancels the running work and waits for it, and a result on its way is dropped, so no
// `done` reaches an object that is gone.
//
// The work must not throw; it turns its own failures into its result.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // Read by the work to stop early; safe from any thread.
    using CancelFlag = std::atomic<bool>;

    explicit BackgroundTask(QObject* parent = nullptr);
    ~BackgroundTask() override;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs `work()` or `work(const CancelFlag&)` off this thread and then `done(result)` on it.
    // While a run is going on, another start is refused: false, and neither is called. `done` may
    // start the next run, or destroy the task.
    template <class Work, class Done>
    bool start(Work work, Done done) {
        if (is_running()) return false;
        launch(std::make_unique<TypedRun<Work, Done>>(std::move(work), std::move(done)));
        return true;
    }

    // Asks the running work to stop and drops its result; the task is idle at once and may start
    // again while the cancelled work still winds down.
    void cancel();
    // Cancels, then waits until no work of this task runs any more, cancelled runs included.
    void cancel_and_wait();
    // From a start until its result has been handed over, or until a cancel.
    bool is_running() const { return current_ != 0; }

private:
    // One run, its result type hidden: the work on the run's thread, the result on the task's.
    struct Run {
        virtual ~Run() = default;
        virtual void work() = 0;
        virtual void deliver() = 0;

        std::uint64_t id = 0;
        CancelFlag cancelled{false};
        std::thread thread;
    };

    template <class Work, class Done>
    struct TypedRun final : Run {
        TypedRun(Work w, Done d) : work_fn(std::move(w)), done(std::move(d)) {}

        void work() override {
            if constexpr (std::is_invocable_v<Work&, const CancelFlag&>) {
                result.emplace((*work_fn)(std::as_const(this->cancelled)));
            } else {
                result.emplace((*work_fn)());
            }
            // What the work holds (a password, say) goes with it, on its own thread.
            work_fn.reset();
        }
        void deliver() override { done(std::move(*result)); }

        using Result = typename background_task_detail::WorkResult<Work>::type;

        std::optional<Work> work_fn;
        Done done;
        std::optional<Result> result;
    };

    void launch(std::unique_ptr<Run> run);
    // On the task's thread, once the run's work has returned.
    void finish(std::uint64_t id);

    // Every run whose thread has not been joined yet, cancelled ones included.
    std::vector<std::unique_ptr<Run>> runs_;
    std::uint64_t current_ = 0;  // the run whose result is still wanted; 0 for none
    std::uint64_t last_id_ = 0;
};

}  // namespace orvane
