#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/usable_cpus.h"

namespace orvane {

// Computes task(0) .. task(count - 1) ahead of time on worker threads and hands the results out
// strictly in index order. Work runs at most `lookahead` items past the one last taken, so unused
// results stay few; results never taken are destroyed (and, for secrets, wiped) when the
// prefetcher is. With no workers, take() computes on the caller's thread.
template <class Result>
class OrderedPrefetcher {
public:
    using Task = std::function<Result(std::size_t)>;

    OrderedPrefetcher(std::size_t count, Task task, unsigned workers, std::size_t lookahead)
        : count_(count), task_(std::move(task)), lookahead_(lookahead < 1 ? 1 : lookahead) {
        for (unsigned i = 0; i < workers && i < count; ++i)
            threads_.emplace_back([this] { work(); });
    }

    ~OrderedPrefetcher() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_workers_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    OrderedPrefetcher(const OrderedPrefetcher&) = delete;
    OrderedPrefetcher& operator=(const OrderedPrefetcher&) = delete;

    // Blocks until the result of `index` is ready; rethrows the task's exception. While it
    // waits, `while_waiting` (when given) is called a few times a second on the caller's thread:
    // it may throw to give up waiting, and its exception comes out of take().
    Result take(std::size_t index, const std::function<void()>& while_waiting = {}) {
        if (threads_.empty()) return task_(index);
        std::unique_lock lock(mutex_);
        // Taking in order opens the window by one item: one worker is enough to wake (one that
        // finds more room goes on without waiting).
        if (index > taken_) {
            taken_ = index;
            wake_workers_.notify_one();
        }
        const auto ready = [&] { return results_.count(index) > 0; };
        if (!while_waiting) {
            result_ready_.wait(lock, ready);
        } else {
            while (!result_ready_.wait_for(lock, kWaitingCallInterval, ready)) {
                lock.unlock();
                while_waiting();
                lock.lock();
            }
        }
        auto node = results_.extract(index);
        lock.unlock();
        Slot& slot = node.mapped();
        if (slot.error) std::rethrow_exception(slot.error);
        return std::move(*slot.value);
    }

private:
    struct Slot {
        std::optional<Result> value;
        std::exception_ptr error;
    };

    void work() {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex_);
                wake_workers_.wait(lock, [&] {
                    return stopping_ || (next_ < count_ && next_ < taken_ + lookahead_);
                });
                if (stopping_) return;
                index = next_++;
            }
            Slot slot;
            try {
                slot.value.emplace(task_(index));
            } catch (...) {
                slot.error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                results_.emplace(index, std::move(slot));
            }
            // Only the one thread that takes results ever waits for one.
            result_ready_.notify_one();
        }
    }

    static constexpr std::chrono::milliseconds kWaitingCallInterval{50};
    const std::size_t count_;
    const Task task_;
    const std::size_t lookahead_;
    std::mutex mutex_;
    std::condition_variable wake_workers_;
    std::condition_variable result_ready_;
    std::map<std::size_t, Slot> results_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// How far key derivation may run ahead of the file being written: enough to ride out a slow
// flush to the device, few enough that unused keys stay a handful.
inline constexpr std::size_t kKeysAhead = 16;

// How many derivations to run side by side: one per CPU we may use.
inline unsigned derivation_workers() { return usable_cpus(); }

// How many files under one chunk are read and sealed (or opened) ahead of their turn, and by how
// many workers: enough to keep the job's thread, which puts each in place, busy; few enough that
// what they hold stays a few MiB.
inline constexpr std::size_t kSmallFilesAhead = 8;
inline unsigned small_file_workers() {
    constexpr unsigned kMostSmallFileWorkers = 4;
    const unsigned workers = derivation_workers();
    return workers < kMostSmallFileWorkers ? workers : kMostSmallFileWorkers;
}

}  // namespace orvane
