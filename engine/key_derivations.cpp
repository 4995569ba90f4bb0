#include "engine/key_derivations.h"

#include <openssl/crypto.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/stream_watch.h"
#include "support/usable_cpus.h"

namespace orvane {

namespace {

constexpr std::chrono::milliseconds kWaitingCallInterval{50};

}  // namespace

namespace key_derivations_detail {

struct Entry {
    std::uint64_t memory_kib = 0;
    KeyDerivations::Derive derive;  // until it starts
    bool done = false;
    std::optional<SecretBytes> key;
    std::exception_ptr error;
};

// Owned together by the job, the pending keys and every derivation thread, so a thread that
// outlives its job still has somewhere to put its result down.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t budget_kib = 0;
    std::uint64_t in_flight_kib = 0;
    unsigned most_in_flight = 1;
    unsigned in_flight = 0;
    bool abandoned = false;
    std::deque<std::shared_ptr<Entry>> queued;
    std::map<std::string, std::shared_ptr<Entry>> by_id;
};

}  // namespace key_derivations_detail

namespace {

using key_derivations_detail::Entry;
using key_derivations_detail::Shared;

void start_what_fits(const std::shared_ptr<Shared>& shared);

// The thread of one derivation: when it ends, the room it took goes to the next one waiting.
void run_derivation(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Entry>& entry,
                    const KeyDerivations::Derive& derive) {
    std::optional<SecretBytes> key;
    std::exception_ptr error;
    try {
        key = derive();
    } catch (...) {
        error = std::current_exception();
    }
    // The thread's own OpenSSL state (its error queue) goes now, before the result is put down:
    // the job may end, and the process exit, the moment it is, while this thread is still on its
    // way out, and what it held would then never be freed.
    OPENSSL_thread_stop();
    {
        const std::lock_guard lock(shared->mutex);
        shared->in_flight_kib -= entry->memory_kib;
        --shared->in_flight;
        entry->done = true;
        // Unless nobody will ask for it any more: then it is wiped here, with `key`.
        if (!shared->abandoned) {
            entry->key = std::move(key);
            entry->error = error;
        }
        start_what_fits(shared);
    }
    shared->changed.notify_all();
}

// Starts the derivations at the head of the queue while they fit beside those in flight (one
// larger than the whole budget only when none is in flight). Called with the mutex held.
void start_what_fits(const std::shared_ptr<Shared>& shared) {
    while (!shared->abandoned && !shared->queued.empty()) {
        const std::shared_ptr<Entry> entry = shared->queued.front();
        if (shared->in_flight >= shared->most_in_flight ||
            (shared->in_flight_kib != 0 &&
             shared->in_flight_kib + entry->memory_kib > shared->budget_kib)) {
            return;
        }
        shared->queued.pop_front();
        shared->in_flight_kib += entry->memory_kib;
        ++shared->in_flight;
        try {
            std::thread(run_derivation, shared, entry, std::move(entry->derive)).detach();
        } catch (...) {
            shared->in_flight_kib -= entry->memory_kib;
            --shared->in_flight;
            entry->done = true;
            entry->error = std::current_exception();
        }
    }
}

}  // namespace

SecretBytes PendingKey::wait(const std::function<void()>& while_waiting) const {
    std::unique_lock lock(shared_->mutex);
    const auto over = [&] { return entry_->done || shared_->abandoned; };
    if (!while_waiting) {
        shared_->changed.wait(lock, over);
    } else {
        while (!shared_->changed.wait_for(lock, kWaitingCallInterval, over)) {
            lock.unlock();
            while_waiting();
            lock.lock();
        }
    }
    if (!entry_->done || (!entry_->key && !entry_->error)) throw JobCancelled{};
    if (entry_->error) std::rethrow_exception(entry_->error);
    return *entry_->key;
}

KeyDerivations::KeyDerivations(std::uint64_t memory_budget_kib, unsigned most_in_flight)
    : shared_(std::make_shared<Shared>()) {
    shared_->budget_kib = memory_budget_kib;
    if (most_in_flight == 0) most_in_flight = usable_cpus();
    shared_->most_in_flight = most_in_flight == 0 ? 1 : most_in_flight;
}

KeyDerivations::~KeyDerivations() { abandon(); }

void KeyDerivations::abandon() {
    std::deque<std::shared_ptr<Entry>> queued;
    std::map<std::string, std::shared_ptr<Entry>> by_id;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        queued.swap(shared_->queued);
        by_id.swap(shared_->by_id);
    }
    shared_->changed.notify_all();
}

PendingKey KeyDerivations::request(const std::string& id, std::uint64_t memory_kib, Derive derive) {
    const std::lock_guard lock(shared_->mutex);
    if (!id.empty()) {
        if (const auto found = shared_->by_id.find(id); found != shared_->by_id.end()) {
            return PendingKey(shared_, found->second);
        }
    }
    auto entry = std::make_shared<Entry>();
    entry->memory_kib = memory_kib;
    entry->derive = std::move(derive);
    if (!shared_->abandoned) {
        if (!id.empty()) shared_->by_id.emplace(id, entry);
        shared_->queued.push_back(entry);
        start_what_fits(shared_);
    }
    shared_->changed.notify_all();
    return PendingKey(shared_, entry);
}

}  // namespace orvane
