#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

// Writes bytes onward, in order (a staged file, a checksum, nothing).
using ByteSink = std::function<void(const unsigned char* data, std::size_t size)>;

// Fills a buffer with up to `room` bytes of a stream; answers how many, 0 at its end.
using ByteSource = std::function<std::size_t(unsigned char* buffer, std::size_t room)>;

// Cuts a stream into records of a fixed size and runs them through a transform on several worker
// threads at once, while a writer thread hands the transformed records to the sink in their
// order. The stream's producer fills the records in place and goes on with the next one while
// earlier ones are worked on and written, so the three stages overlap and memory stays at a few
// records whatever the stream's length. A full record is held back until more data shows that it
// is not the stream's last: the transform is told which record is the last.
//
// A stream of one record never starts a thread: it is worked and written on the caller's.
class ChunkRing {
public:
    // Transforms record `index` in place; `size` bytes are filled and `room` may be used. Answers
    // how many bytes of the result go to the sink.
    using Work = std::function<std::size_t(std::uint64_t index, bool last, unsigned char* data,
                                           std::size_t size)>;

    // `room` >= `record_size`: what a record may grow to (a tag appended, say).
    ChunkRing(std::size_t record_size, std::size_t room, unsigned workers, Work work,
              ByteSink sink);
    // Stops the threads of a stream that was abandoned (on a failure upstream).
    ~ChunkRing();
    ChunkRing(const ChunkRing&) = delete;
    ChunkRing& operator=(const ChunkRing&) = delete;

    void append(const unsigned char* data, std::size_t size);
    // Reads the rest of the stream straight into the records, saving a copy.
    void append_from(const ByteSource& source);
    // Hands in the last record (empty when no byte came at all) and returns once every record
    // went to the sink. Throws the first failure of the transform or the sink, whichever stage
    // it came from; append() and append_from() throw it too as soon as it is known.
    void finish();

private:
    enum class State { Free, Ready, Done };
    struct Record {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
        State state = State::Free;
        bool last = false;
    };

    // The free buffer the producer fills next, once the current record is full.
    unsigned char* room_for_more(std::size_t& room);
    void commit(std::size_t filled);
    Record& record(std::uint64_t index) { return records_[index % records_.size()]; }
    Record& acquire(std::uint64_t index);
    void publish(bool last);
    void start_threads();
    void work_all();
    void write_all();
    void fail(std::exception_ptr failure);
    void wake_everyone();
    void stop_threads();
    void rethrow_failure();

    const std::size_t record_size_;
    const std::size_t room_;
    const unsigned workers_;
    Work work_;
    ByteSink sink_;
    std::vector<Record> records_;

    // One condition per kind of waiter, so that each change wakes only the thread it concerns.
    std::mutex mutex_;
    std::condition_variable producer_wakes_;  // a record was written
    std::condition_variable worker_wakes_;    // a record was published
    std::condition_variable writer_wakes_;    // a record was worked
    std::uint64_t filling_ = 0;               // the record the producer fills
    std::uint64_t published_ = 0;             // records handed to the workers
    std::uint64_t taken_ = 0;                 // records a worker has begun
    std::uint64_t written_ = 0;               // records the sink has had
    bool finished_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace orvane
