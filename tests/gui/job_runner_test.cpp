/*
 * Runs small stand-alone jobs through JobRunner and checks how they start, end, get cancelled and
 * are scheduled. A job is a plain function wrapped in a Worker and handed to the runner, which
 * runs it on another thread and tells its end through the `ended` signal. EndedLog collects those
 * signals, and the tests wait with qWaitFor because it keeps the event loop turning, so that
 * signals from the job's thread can be delivered. Values a job shares with its test while it may
 * still be running are atomic.
 */
#include "gui/job_runner.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui_fixture.h"
#include "support/ordered_prefetcher.h"
#include "support/thread_priority.h"

namespace orvane {
namespace {

constexpr int JOB_TIMEOUT_MS = 10000;

// The parameters stay empty because the jobs here do not read them. JobKind::Encryption is what
// makes the success text say "encrypted".
std::unique_ptr<Worker> worker_for(BatchJob job) {
    return std::make_unique<Worker>(std::move(job), BatchParams{}, JobKind::Encryption);
}

// A job that went through `count` files.
BatchOutcome succeeded(int count) {
    BatchOutcome outcome;
    outcome.total_files = count;
    outcome.succeeded = count;
    return outcome;
}

// A job that reports a little progress and then waits until it is cancelled.
BatchOutcome wait_for_cancel(const BatchParams&, BatchReporter& reporter) {
    // Reported once, before the wait, so a test can check that a report made ahead of the cancel
    // still arrives.
    reporter.on_progress(10);
    while (!reporter.is_cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Returns an ordinary success even though it was cancelled; the runner is still expected to
    // tell the end as Cancelled.
    return succeeded(1);
}

// Records each end a runner tells, across however many runs it makes. The connection captures
// `this`, so the log has to stay where it was built.
struct EndedLog {
    std::vector<JobOutcome> outcomes;
    // Whether the runner was idle, its worker gone, when each end was told.
    std::vector<bool> idle_at_end;

    explicit EndedLog(JobRunner& runner) {
        QObject::connect(&runner, &JobRunner::ended, &runner,
                         [this, &runner](const JobOutcome& outcome) {
                             outcomes.push_back(outcome);
                             // Sampled inside the signal handler, since checking after the wait
                             // would not show whether the runner was already idle when it told the
                             // end.
                             idle_at_end.push_back(!runner.is_running() && !runner.worker());
                         });
    }
};

TEST(JobRunner, TellsEachWayAJobEndsOnceAfterItsThreadHasEnded) {
    using Kind = JobOutcome::Kind;
    // One way to end a job, with the kind and text expected: a count of 3 gives "3 file(s)
    // encrypted successfully!", an exception gives its what() text, and a cancel gives no text.
    struct Case {
        const char* name;
        BatchJob job;
        bool cancel;
        Kind kind;
        QString text;
    };
    const std::vector<Case> cases = {
        {"finished", [](const BatchParams&, BatchReporter&) { return succeeded(3); }, false,
         Kind::Finished, "3 file(s) encrypted successfully!"},
        {"failed",
         [](const BatchParams&, BatchReporter&) -> BatchOutcome {
             throw std::runtime_error("disk full");
         },
         false, Kind::Failed, "disk full"},
        {"cancelled", wait_for_cancel, true, Kind::Cancelled, ""},
    };
    for (const auto& c : cases) {
        JobRunner runner;
        EndedLog ended(runner);
        ASSERT_TRUE(runner.start(worker_for(c.job))) << c.name;
        EXPECT_TRUE(runner.is_running()) << c.name;
        if (c.cancel) runner.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.outcomes.empty(); }, JOB_TIMEOUT_MS))
            << c.name;
        // Nothing more comes for the same run.
        QTest::qWait(50);
        // The extra 50 ms of event handling above gives a repeated end the chance to show up as a
        // second entry.
        ASSERT_EQ(ended.outcomes.size(), 1u) << c.name;
        EXPECT_EQ(ended.outcomes[0].kind, c.kind) << c.name;
        EXPECT_EQ(ended.outcomes[0].text, c.text) << c.name;
        EXPECT_TRUE(ended.idle_at_end[0]) << c.name;
    }
}

TEST(JobRunner, RefusesASecondStartWhileAJobRunsAndTakesTheNextOneAfter) {
    JobRunner runner;
    EndedLog ended(runner);
    // Counted on the job's thread and read on the test's. It tells a refused job, which must leave
    // it at 0, from one that ran.
    std::atomic<int> second_runs{0};
    const BatchJob counted = [&second_runs](const BatchParams&, BatchReporter&) {
        ++second_runs;
        return succeeded(2);
    };

    // The progress connection is made before the worker is moved into the runner, while the test
    // still owns it. With the runner as context object, the lambda runs on the runner's thread, so
    // the plain vector needs no lock.
    auto first = worker_for(wait_for_cancel);
    std::vector<int> progress;
    QObject::connect(first.get(), &Worker::progress, &runner,
                     [&progress](int percent) { progress.push_back(percent); });
    ASSERT_TRUE(runner.start(std::move(first)));
    EXPECT_FALSE(runner.start(worker_for(counted)));
    EXPECT_FALSE(runner.start(nullptr));

    runner.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.outcomes.empty(); }, JOB_TIMEOUT_MS));
    // The job's reports reach their receiver before its end.
    EXPECT_EQ(progress, std::vector<int>{10});
    EXPECT_EQ(ended.outcomes[0].kind, JobOutcome::Kind::Cancelled);
    EXPECT_EQ(second_runs.load(), 0);

    ASSERT_TRUE(runner.start(worker_for(counted)));
    // The log keeps the first run's entry, so the second end is awaited as a size of 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.outcomes.size() == 2; }, JOB_TIMEOUT_MS));
    EXPECT_EQ(second_runs.load(), 1);
    EXPECT_EQ(ended.outcomes[1].text, "2 file(s) encrypted successfully!");
}

TEST(JobRunner, GoingAwayWhileAJobRunsStopsTheJobAndWaitsForIt) {
    // Declared outside the block so that it outlives the runner and the job that writes to it.
    std::atomic<bool> returned{false};
    {
        JobRunner runner;
        // Nothing here calls cancel(), and the job loops until it is cancelled, so leaving the
        // block returns only if the runner's destructor cancels it. The flag is set last, which
        // shows the destructor also waited.
        ASSERT_TRUE(runner.start(worker_for([&returned](const BatchParams& p, BatchReporter& r) {
            BatchOutcome result = wait_for_cancel(p, r);
            returned = true;
            return result;
        })));
    }
    EXPECT_TRUE(returned.load());
}

TEST(JobRunner, RunsTheJobAndTheThreadsItStartsBelowTheWindowsPriority) {
    const int window_nice = this_threads_nice();
    // A higher nice value means a lower priority, and 19 is the end of the scale, so from there no
    // drop could be seen.
    if (window_nice >= 19) GTEST_SKIP() << "the window already runs at the lowest priority";
    // Starts at the window's own value, so the greater-than check fails if the job never stored
    // its own.
    std::atomic<int> job_nice{window_nice};
    std::vector<int> pool_nice;
    JobRunner runner;
    EndedLog ended(runner);
    ASSERT_TRUE(runner.start(worker_for([&](const BatchParams&, BatchReporter&) {
        job_nice = this_threads_nice();
        // A pool the engine starts for a job, as key derivation ahead does.
        OrderedPrefetcher<int> pool(
            4, [](std::size_t) { return this_threads_nice(); }, 2, 4);
        // Each result is the nice value of the pool thread that computed it, not of the job's
        // thread that takes it.
        for (std::size_t i = 0; i < 4; ++i) pool_nice.push_back(pool.take(i));
        return succeeded(1);
    })));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.outcomes.empty(); }, JOB_TIMEOUT_MS));
    // Checked first, so that a job that threw is reported with its message instead of as a
    // puzzling priority mismatch.
    ASSERT_EQ(ended.outcomes[0].kind, JobOutcome::Kind::Finished)
        << ended.outcomes[0].text.toStdString();

    EXPECT_GT(job_nice.load(), window_nice);
    EXPECT_EQ(pool_nice, std::vector<int>(4, job_nice.load()));
    // Only the job's thread went down, not the process.
    EXPECT_EQ(this_threads_nice(), window_nice);
}

}  // namespace
}  // namespace orvane
