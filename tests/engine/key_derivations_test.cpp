#include "engine/key_derivations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/stream_watch.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Derivations that hold until the gate opens, counting how many have started. Shared with the
// derivations' threads, which may outlive a test's job.
class Gate : public std::enable_shared_from_this<Gate> {
public:
    KeyDerivations::Derive derivation(unsigned char value) {
        return [self = shared_from_this(), value] {
            std::unique_lock lock(self->mutex_);
            ++self->started_;
            self->changed_.notify_all();
            self->changed_.wait(lock, [&] { return self->open_; });
            if (value == 0) throw std::runtime_error("derivation failed");
            return SecretBytes(1, value);
        };
    }

    // Waits (a few seconds at most) until `count` derivations have started, then a little
    // longer, so one that should not have started has had the time to.
    bool started(int count) {
        std::unique_lock lock(mutex_);
        const bool reached = changed_.wait_for(lock, 10s, [&] { return started_ >= count; });
        lock.unlock();
        std::this_thread::sleep_for(100ms);
        return reached;
    }

    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    int started_count() {
        const std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int started_ = 0;
};

TEST(KeyDerivations, DerivationsInFlightStayWithinTheMemoryBudgetAndTheirNumber) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> memory_kib;
        int at_first;  // how many start at once within a budget of 100 and four derivations
    };
    const Case cases[] = {
        {"two that fit together", {40, 60}, 2},
        {"two that do not", {60, 60}, 1},
        {"three small ones", {30, 30, 30}, 3},
        {"more than four small ones", {10, 10, 10, 10, 10, 10}, 4},
        {"one larger than the whole budget runs alone", {150, 10}, 1},
        {"a small one waits its turn behind one that does not fit", {60, 50, 10}, 1},
    };
    for (const auto& c : cases) {
        const auto gate = std::make_shared<Gate>();
        KeyDerivations derivations(100, 4);
        std::vector<PendingKey> keys;
        for (std::size_t i = 0; i < c.memory_kib.size(); ++i) {
            keys.push_back(derivations.request(
                "", c.memory_kib[i], gate->derivation(static_cast<unsigned char>(i + 1))));
        }
        ASSERT_TRUE(gate->started(1)) << c.what;
        EXPECT_EQ(gate->started_count(), c.at_first) << c.what;
        gate->open();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].wait(), SecretBytes(1, static_cast<unsigned char>(i + 1))) << c.what;
        }
        EXPECT_EQ(gate->started_count(), static_cast<int>(c.memory_kib.size())) << c.what;
    }
}

TEST(KeyDerivations, ARequestWithTheIdOfAnEarlierOneSharesItsKey) {
    const auto gate = std::make_shared<Gate>();
    KeyDerivations derivations(100, 4);
    const PendingKey first = derivations.request("salt/a", 10, gate->derivation(7));
    const PendingKey again = derivations.request("salt/a", 10, gate->derivation(8));
    const PendingKey other = derivations.request("salt/b", 10, gate->derivation(9));
    const PendingKey unnamed = derivations.request("", 10, gate->derivation(7));
    const PendingKey unnamed_again = derivations.request("", 10, gate->derivation(7));
    gate->open();
    EXPECT_EQ(first.wait(), SecretBytes(1, 7));
    EXPECT_EQ(again.wait(), SecretBytes(1, 7));
    EXPECT_EQ(other.wait(), SecretBytes(1, 9));
    EXPECT_EQ(unnamed.wait(), SecretBytes(1, 7));
    EXPECT_EQ(unnamed_again.wait(), SecretBytes(1, 7));
    EXPECT_EQ(gate->started_count(), 4);

    // A derivation that fails fails every request that shares it.
    const PendingKey failing = derivations.request("salt/c", 10, gate->derivation(0));
    const PendingKey failing_again = derivations.request("salt/c", 10, gate->derivation(1));
    for (const PendingKey* key : {&failing, &failing_again}) {
        try {
            key->wait();
            ADD_FAILURE() << "a failed derivation gave a key";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "derivation failed");
        }
    }
}

// Nobody waits for a derivation once its job has walked away, and none starts after: the one in
// flight runs out on its own thread, after the job and its derivations are gone.
TEST(KeyDerivations, AbandonedDerivationsKeepNobodyWaiting) {
    const auto gate = std::make_shared<Gate>();
    std::future<void> running_waiter;
    std::future<void> queued_waiter;
    {
        KeyDerivations derivations(100, 4);
        const PendingKey running = derivations.request("", 80, gate->derivation(1));
        const PendingKey queued = derivations.request("", 80, gate->derivation(2));
        ASSERT_TRUE(gate->started(1));

        // A wait given a way out stops when that says so.
        int calls = 0;
        EXPECT_THROW(running.wait([&calls] {
            if (++calls == 3) throw JobCancelled{};
        }),
                     JobCancelled);
        EXPECT_EQ(calls, 3);

        running_waiter = std::async(std::launch::async, [running] { running.wait(); });
        queued_waiter = std::async(std::launch::async, [queued] { queued.wait(); });
        EXPECT_EQ(running_waiter.wait_for(200ms), std::future_status::timeout);
        derivations.abandon();
        ASSERT_EQ(running_waiter.wait_for(5s), std::future_status::ready);
        ASSERT_EQ(queued_waiter.wait_for(5s), std::future_status::ready);
        EXPECT_THROW(running_waiter.get(), JobCancelled);
        EXPECT_THROW(queued_waiter.get(), JobCancelled);
        EXPECT_THROW(derivations.request("", 1, gate->derivation(3)).wait(), JobCancelled);
    }
    gate->open();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(gate->started_count(), 1);
}

}  // namespace
}  // namespace orvane
