#include "gui/background_task.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui_fixture.h"

namespace orvane {
namespace {

constexpr int WAIT_MS = 10000;

using CancelFlag = BackgroundTask::CancelFlag;

void wait_until(const std::atomic<bool>& flag) {
    while (!flag) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BackgroundTask, RunsTheWorkOffThisThreadAndHandsTheResultOverOnIt) {
    BackgroundTask task;
    std::atomic<bool> release{false};
    QThread* work_thread = nullptr;
    QThread* done_thread = nullptr;
    std::vector<std::string> results;
    ASSERT_TRUE(task.start(
        [&] {
            work_thread = QThread::currentThread();
            wait_until(release);
            // Move-only results are handed over whole.
            return std::make_unique<std::string>("made");
        },
        [&](std::unique_ptr<std::string> made) {
            done_thread = QThread::currentThread();
            // Idle by now: the result's receiver may start the next run.
            EXPECT_FALSE(task.is_running());
            results.push_back(*made);
            if (results.size() == 1) {
                EXPECT_TRUE(task.start(
                    [] { return std::make_unique<std::string>("next"); },
                    [&](std::unique_ptr<std::string> next) { results.push_back(*next); }));
            }
        }));
    EXPECT_TRUE(task.is_running());
    // One run at a time: a second start is refused and its work never runs.
    std::atomic<bool> refused_ran{false};
    EXPECT_FALSE(task.start(
        [&] {
            refused_ran = true;
            return 0;
        },
        [](int) {}));
    // Nothing arrives before the work has returned, however long that takes.
    QTest::qWait(30);
    EXPECT_TRUE(results.empty());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, WAIT_MS));
    EXPECT_EQ(results, (std::vector<std::string>{"made", "next"}));
    EXPECT_NE(work_thread, QThread::currentThread());
    EXPECT_EQ(done_thread, QThread::currentThread());
    EXPECT_FALSE(task.is_running());
    EXPECT_FALSE(refused_ran.load());
}

TEST(BackgroundTask, ACancelledRunStopsAtItsFlagAndItsResultIsDropped) {
    BackgroundTask task;
    std::atomic<bool> saw_cancel{false};
    int cancelled_results = 0;
    ASSERT_TRUE(task.start(
        [&](const CancelFlag& cancelled) {
            wait_until(cancelled);
            saw_cancel = true;
            return 1;
        },
        [&](int) { ++cancelled_results; }));
    task.cancel();
    // Idle at once: the next run may start while the cancelled one winds down.
    EXPECT_FALSE(task.is_running());
    int next_result = 0;
    ASSERT_TRUE(task.start([] { return 2; }, [&](int result) { next_result = result; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return next_result != 0 && saw_cancel; }, WAIT_MS));
    // The cancelled run has returned too by now; its result must not come later either.
    QTest::qWait(50);
    EXPECT_EQ(next_result, 2);
    EXPECT_EQ(cancelled_results, 0);
}

// The owner's end: the running work is told to stop and waited for, and no result reaches
// anything afterwards, also one whose work returned just before.
TEST(BackgroundTask, GoingAwayCancelsAndWaitsAndDeliversNothing) {
    std::atomic<bool> returned{false};
    std::atomic<bool> quick_returned{false};
    int delivered = 0;
    {
        auto task = std::make_unique<BackgroundTask>();
        ASSERT_TRUE(task->start(
            [&] {
                quick_returned = true;
                return 0;
            },
            [&](int) { ++delivered; }));
        wait_until(quick_returned);
        // Its result is on its way, in the event queue, when the task goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        task.reset();

        task = std::make_unique<BackgroundTask>();
        ASSERT_TRUE(task->start(
            [&](const CancelFlag& cancelled) {
                wait_until(cancelled);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                returned = true;
                return 0;
            },
            [&](int) { ++delivered; }));
        task.reset();
        EXPECT_TRUE(returned.load());
    }
    QTest::qWait(50);
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace orvane
