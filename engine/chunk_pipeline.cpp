/*
 * Passes a file's content through a transform chunk by chunk and writes the result when there is
 * an output. A small file is handled in a plain loop; a larger one is shared between a reader
 * thread, the calling thread and, with an output, a writer thread. A fixed set of buffers circles
 * through three queues, from free to read to done and back, and since each queue has a single
 * consumer the chunks keep the file's order.
 */
#include "engine/chunk_pipeline.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvane {

namespace {

// A queue whose pop() waits for an item and answers nothing once the queue is closed and empty.
template <class T>
class ClosableQueue {
public:
    void push(T item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
    }
    std::optional<T> pop() {
        std::unique_lock lock(mutex_);
        // The condition also covers a push or close that came before the wait, and spurious
        // wakeups. Items still queued at a close are handed out first.
        ready_.wait(lock, [&] { return !items_.empty() || closed_; });
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    // Drops what is queued and closes: used when the pipeline stops early.
    void abort() {
        {
            std::lock_guard lock(mutex_);
            items_.clear();
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> items_;
    bool closed_ = false;
};

struct Chunk {
    std::vector<unsigned char> data;
    std::size_t size = 0;
};

}  // namespace

void ChunkPipeline::run(const Transform& transform) {
    // A file that fits in one chunk is done on the calling thread, in a buffer of its own size:
    // starting threads and filling megabyte buffers would cost many times the work itself.
    const std::uint64_t expected = input_.size();
    if (expected < chunk_size_) {
        // The extra byte keeps the buffer from having no room when the file is empty. The loop
        // ends on a read of 0 bytes, not at the expected size.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(expected) + 1);
        while (const std::size_t size = input_.read(buffer.data(), buffer.size())) {
            transform(buffer.data(), size);
            if (output_) output_->write(buffer.data(), size);
        }
        return;
    }

    // The queues carry pointers into this pool, so it must not be resized while the threads run.
    // It bounds the chunk memory to buffers_ times chunk_size_; with no buffer at all the reader
    // would wait forever.
    std::vector<Chunk> pool(buffers_);
    ClosableQueue<Chunk*> free_chunks, read_chunks, done_chunks;
    for (auto& chunk : pool) {
        chunk.data.resize(chunk_size_);
        free_chunks.push(&chunk);
    }
    std::exception_ptr read_error, write_error;

    auto stop_all = [&] {
        free_chunks.abort();
        read_chunks.abort();
        done_chunks.abort();
    };

    std::thread reader([&] {
        while (const auto chunk = free_chunks.pop()) {
            try {
                (*chunk)->size = input_.read((*chunk)->data.data(), chunk_size_);
            } catch (...) {
                read_error = std::current_exception();
                // Closing instead of aborting lets the chunks already read be transformed and
                // written before the error is rethrown.
                read_chunks.close();
                return;
            }
            read_chunks.push(*chunk);
            if ((*chunk)->size == 0) break;  // the end of the file
        }
        read_chunks.close();
    });

    std::thread writer;
    if (output_) {
        writer = std::thread([&] {
            while (const auto chunk = done_chunks.pop()) {
                try {
                    output_->write((*chunk)->data.data(), (*chunk)->size);
                } catch (...) {
                    write_error = std::current_exception();
                    // Once the writer is gone no buffer returns to free_chunks, so without this
                    // the reader, and then the calling thread, could wait forever.
                    stop_all();
                    return;
                }
                free_chunks.push(*chunk);
            }
        });
    }

    std::exception_ptr failure;
    try {
        while (const auto chunk = read_chunks.pop()) {
            if ((*chunk)->size == 0) break;
            transform((*chunk)->data.data(), (*chunk)->size);
            (output_ ? done_chunks : free_chunks).push(*chunk);
        }
    } catch (...) {
        failure = std::current_exception();
        stop_all();
    }
    // Closing lets the writer finish what is queued before it is joined; aborting free_chunks then
    // wakes a reader still waiting for a buffer. The stored errors are looked at only after both
    // joins, which make the threads' writes to them visible here.
    done_chunks.close();
    if (writer.joinable()) writer.join();
    free_chunks.abort();
    reader.join();

    if (failure) std::rethrow_exception(failure);
    if (read_error) std::rethrow_exception(read_error);
    if (write_error) std::rethrow_exception(write_error);
}

}  // namespace orvane
