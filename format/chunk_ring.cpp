/*
 * Passes a stream through a transform on several threads and delivers the results in order. The
 * producer fills a record, publish() hands it to the workers, and write_all() gives finished
 * records to the sink, after which their slots are filled again. The counters filling_,
 * published_, taken_ and written_ only grow, and record() maps them onto the ring by remainder.
 * The mutex guards the record states, the failure and the counters the threads share, while a
 * record's bytes are touched without it, by the one stage that holds the record. The first failure
 * stops every thread and is rethrown to the producer.
 */
#include "format/chunk_ring.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

// Records in flight: enough for every worker to have one while the producer fills the next and
// the writer writes an earlier one, within a budget that keeps large records from taking much
// memory.
std::size_t record_count(unsigned workers, std::size_t room) {
    constexpr std::size_t kBudget = 24u << 20;
    // With 4 workers, 10 records are wanted. A room of 1 MiB allows 24, so 10 are used; a room of
    // 8 MiB allows only 3, and the floor of workers + 2 raises that to 6, beyond the budget.
    const std::size_t wanted = 2 * std::size_t{workers} + 2;
    return std::max<std::size_t>(workers + 2, std::min(wanted, kBudget / room));
}

}  // namespace

ChunkRing::ChunkRing(std::size_t record_size, std::size_t room, unsigned workers, Work work,
                     ByteSink sink)
    : record_size_(record_size),
      room_(room),
      workers_(std::max(workers, 1u)),
      work_(std::move(work)),
      sink_(std::move(sink)),
      records_(record_count(workers_, room)) {
    // Only the first buffer is allocated here; acquire() adds the others when they are first
    // needed, so a short stream pays for one.
    records_[0].data.reset(new unsigned char[room_]);
}

ChunkRing::~ChunkRing() { stop_threads(); }

void ChunkRing::append(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        std::size_t room = 0;
        unsigned char* buffer = room_for_more(room);
        const std::size_t take = std::min(room, size);
        std::memcpy(buffer, data, take);
        commit(take);
        data += take;
        size -= take;
    }
}

void ChunkRing::append_from(const ByteSource& source) {
    for (;;) {
        std::size_t room = 0;
        unsigned char* buffer = room_for_more(room);
        const std::size_t filled = source(buffer, room);
        if (filled == 0) return;
        commit(filled);
    }
}

// Does not move filling_; commit() does that once bytes have arrived. Each call must therefore be
// followed by commit() with the number of bytes placed in the buffer.
unsigned char* ChunkRing::room_for_more(std::size_t& room) {
    Record& current = record(filling_);
    if (current.size < record_size_) {
        room = record_size_ - current.size;
        return current.data.get() + current.size;
    }
    // The current record is full: further data goes to the next one, and only once some came is
    // the current one known not to be the last.
    room = record_size_;
    return acquire(filling_ + 1).data.get();
}

// If the current record was full, the new bytes already lie in the next one, so the full record is
// published as not the last and filling_ moves on before the bytes are counted.
void ChunkRing::commit(std::size_t filled) {
    if (filled == 0) return;
    if (record(filling_).size == record_size_) {
        publish(false);
        ++filling_;
    }
    record(filling_).size += filled;
}

ChunkRing::Record& ChunkRing::acquire(std::uint64_t index) {
    {
        std::unique_lock lock(mutex_);
        // A slot is free again once the record that used it before has been written. In a ring of
        // 6, record 6 shares slot 0 with record 0 and waits until written_ is at least 1.
        producer_wakes_.wait(lock, [&] { return failure_ || index < written_ + records_.size(); });
    }
    rethrow_failure();
    Record& next = record(index);
    if (!next.data) next.data.reset(new unsigned char[room_]);
    next.size = 0;
    return next;
}

void ChunkRing::publish(bool last) {
    rethrow_failure();
    // The first publish happens when a second record has received data, or not at all, which is
    // why a stream of one record starts no thread.
    if (threads_.empty()) start_threads();
    {
        std::lock_guard lock(mutex_);
        Record& current = record(filling_);
        current.last = last;
        current.state = State::Ready;
        ++published_;
    }
    worker_wakes_.notify_one();
}

void ChunkRing::start_threads() {
    for (unsigned i = 0; i < workers_; ++i) threads_.emplace_back([this] { work_all(); });
    threads_.emplace_back([this] { write_all(); });
}

void ChunkRing::finish() {
    if (finished_) return;
    finished_ = true;
    // An empty stream also comes this way: the transform is called once with size 0 and last set.
    if (threads_.empty()) {
        // The whole stream is one record: no thread would pay for itself.
        Record& only = record(0);
        only.size = work_(0, true, only.data.get(), only.size);
        sink_(only.data.get(), only.size);
        return;
    }
    // The record held back is now known to be the last, even if it is exactly full.
    publish(true);
    {
        std::unique_lock lock(mutex_);
        producer_wakes_.wait(lock, [&] { return failure_ || written_ == published_; });
    }
    stop_threads();
    rethrow_failure();
}

void ChunkRing::work_all() {
    for (;;) {
        std::uint64_t index = 0;
        {
            std::unique_lock lock(mutex_);
            worker_wakes_.wait(lock, [&] { return failure_ || stopping_ || taken_ < published_; });
            if (failure_ || stopping_) return;
            // Claiming the index under the lock gives each record to one worker; the transform
            // then runs unlocked, so workers overlap.
            index = taken_++;
        }
        Record& taken = record(index);
        try {
            taken.size = work_(index, taken.last, taken.data.get(), taken.size);
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        {
            std::lock_guard lock(mutex_);
            taken.state = State::Done;
        }
        // Workers may finish out of order. If record 3 is done before record 2, the writer wakes,
        // finds record 2 not done and waits again.
        writer_wakes_.notify_one();
    }
}

void ChunkRing::write_all() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            writer_wakes_.wait(lock, [&] {
                return failure_ || stopping_ ||
                       (written_ < published_ && record(written_).state == State::Done);
            });
            if (failure_ || stopping_) return;
        }
        // Only this thread moves `written_`, so the record stays put while it is written.
        Record& next = record(written_);
        try {
            sink_(next.data.get(), next.size);
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        {
            std::lock_guard lock(mutex_);
            next.state = State::Free;
            // Moves on only after the sink has returned, since this lets the producer overwrite
            // the slot.
            ++written_;
        }
        producer_wakes_.notify_one();
    }
}

void ChunkRing::fail(std::exception_ptr failure) {
    {
        std::lock_guard lock(mutex_);
        // Later failures are dropped, so the producer sees the one recorded first.
        if (!failure_) failure_ = std::move(failure);
    }
    wake_everyone();
}

void ChunkRing::wake_everyone() {
    producer_wakes_.notify_all();
    worker_wakes_.notify_all();
    writer_wakes_.notify_all();
}

// Drops records not yet begun, but the joins wait for a transform or sink call that is still
// running. A second call, as from the destructor after finish(), finds no threads to join.
void ChunkRing::stop_threads() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_everyone();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
}

void ChunkRing::rethrow_failure() {
    // The pointer is copied under the lock because a worker or the writer may be setting it; the
    // throw happens after the lock is released.
    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        failure = failure_;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orvane
