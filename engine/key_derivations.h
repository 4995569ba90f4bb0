#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/secret.h"

namespace orvane {

// What the key derivations in flight of one job may hold together: 1 GiB, the most one Argon2id
// derivation may ask for, so one alone always fits.
inline constexpr std::uint64_t kDerivationMemoryBudgetKib = 1048576;

class KeyDerivations;

namespace key_derivations_detail {
struct Shared;
struct Entry;
}  // namespace key_derivations_detail

// A key on its way: asked for, derived (or being derived, or waiting for room) on a thread of
// its own.
class PendingKey {
public:
    // Waits for the key; throws what its derivation threw, or JobCancelled once the derivations
    // have been abandoned. While it waits, `while_waiting` (when given) is called a few times a
    // second on the caller's thread and may throw to stop waiting; the derivation goes on alone.
    SecretBytes wait(const std::function<void()>& while_waiting = {}) const;

private:
    friend class KeyDerivations;
    using Shared = key_derivations_detail::Shared;
    using Entry = key_derivations_detail::Entry;
    PendingKey(std::shared_ptr<Shared> shared, std::shared_ptr<Entry> entry)
        : shared_(std::move(shared)), entry_(std::move(entry)) {}
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Entry> entry_;
};

// The key derivations of one job. Each runs on a thread of its own, so whoever waits for one can
// walk away: a cancelled job never waits for a derivation of a gigabyte and sixteen passes. An
// abandoned derivation finishes alone, frees its memory, and its key is wiped unseen. Together
// the derivations in flight stay within a memory budget and a number; one that would pass them
// waits, in the order asked, until the others have made room. Safe to use from several threads.
class KeyDerivations {
public:
    using Derive = std::function<SecretBytes()>;

    // At most `most_in_flight` derivations run side by side (one per core by default: more would
    // only make the key of the file in turn come later).
    explicit KeyDerivations(std::uint64_t memory_budget_kib = kDerivationMemoryBudgetKib,
                            unsigned most_in_flight = 0);
    // Abandons whatever is still in flight.
    ~KeyDerivations();
    KeyDerivations(const KeyDerivations&) = delete;
    KeyDerivations& operator=(const KeyDerivations&) = delete;

    // Asks for a key that `derive` gives using `memory_kib` of memory; `derive` must own
    // everything it reads, since it may outlive the job. A request with the `id` of an earlier
    // one shares its key and derives nothing; an empty `id` shares with none. Never blocks.
    PendingKey request(const std::string& id, std::uint64_t memory_kib, Derive derive);

    // From now on nothing starts and nobody waits; the derivations in flight run out on their
    // own threads and their keys are wiped as they come.
    void abandon();

private:
    std::shared_ptr<key_derivations_detail::Shared> shared_;
};

}  // namespace orvane
