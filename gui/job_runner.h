#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "gui/background_task.h"
#include "gui/worker.h"

namespace orvane {

// How a job's run ended: its result text, its failure's message, or a cancellation.
struct JobOutcome {
    enum class Kind { Finished, Failed, Cancelled };
    Kind kind = Kind::Cancelled;
    QString text;
};

// Runs one job at a time on a thread of its own. The worker's reports reach their receivers
// through queued signals; the run's end is told once, by `ended`, after the job has returned.
class JobRunner : public QObject {
    Q_OBJECT

public:
    explicit JobRunner(QObject* parent = nullptr);
    // A runner going away while its job runs cancels the job and waits for it.
    ~JobRunner() override;

    // Starts the worker's job off this thread. While a job runs, another start is refused: false,
    // and the worker is dropped without running. Connect the worker's reports before starting.
    bool start(std::unique_ptr<Worker> worker);
    // Asks the running job to stop; `ended` follows once it has.
    void cancel();
    // From a start until its `ended`.
    bool is_running() const { return task_.is_running(); }
    // The running job's worker; null while none runs.
    Worker* worker() const { return worker_.get(); }

signals:
    void ended(const JobOutcome& outcome);

private:
    std::unique_ptr<Worker> worker_;
    // After the worker: it goes first, waiting for the job, while the worker is still there.
    BackgroundTask task_;
};

}  // namespace orvane
