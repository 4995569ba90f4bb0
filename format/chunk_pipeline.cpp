#include "format/chunk_pipeline.h"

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

// The three stages of a large file, each on its own thread: chunks go from the free queue to the
// reader, from the reader to the transform, from the transform to the writer (or straight back
// to the free queue without an output), and from the writer back to the free queue.
class PipelineStages {
public:
    PipelineStages(FileReader& input, StagedFile* output, std::size_t chunk_size,
                   std::size_t buffers)
        : input_(input), output_(output), chunk_size_(chunk_size), pool_(buffers) {
        for (auto& chunk : pool_) {
            chunk.data.resize(chunk_size_);
            free_chunks_.push(&chunk);
        }
    }

    void run(const ChunkPipeline::Transform& transform) {
        std::thread reader([this] { read_all(); });
        std::thread writer;
        if (output_) writer = std::thread([this] { write_all(); });
        const std::exception_ptr failure = transform_all(transform);
        done_chunks_.close();
        if (writer.joinable()) writer.join();
        free_chunks_.abort();
        reader.join();

        if (failure) std::rethrow_exception(failure);
        if (read_error_) std::rethrow_exception(read_error_);
        if (write_error_) std::rethrow_exception(write_error_);
    }

private:
    void read_all() {
        while (const auto chunk = free_chunks_.pop()) {
            try {
                (*chunk)->size = input_.read((*chunk)->data.data(), chunk_size_);
            } catch (...) {
                read_error_ = std::current_exception();
                read_chunks_.close();
                return;
            }
            read_chunks_.push(*chunk);
            if ((*chunk)->size == 0) break;  // the end of the file
        }
        read_chunks_.close();
    }

    void write_all() {
        while (const auto chunk = done_chunks_.pop()) {
            try {
                output_->write((*chunk)->data.data(), (*chunk)->size);
            } catch (...) {
                write_error_ = std::current_exception();
                stop_all();
                return;
            }
            free_chunks_.push(*chunk);
        }
    }

    // Answers the transform's failure, after which the other stages are stopped.
    std::exception_ptr transform_all(const ChunkPipeline::Transform& transform) {
        try {
            while (const auto chunk = read_chunks_.pop()) {
                if ((*chunk)->size == 0) break;
                transform((*chunk)->data.data(), (*chunk)->size);
                (output_ ? done_chunks_ : free_chunks_).push(*chunk);
            }
        } catch (...) {
            stop_all();
            return std::current_exception();
        }
        return nullptr;
    }

    void stop_all() {
        free_chunks_.abort();
        read_chunks_.abort();
        done_chunks_.abort();
    }

    FileReader& input_;
    StagedFile* output_;
    const std::size_t chunk_size_;
    std::vector<Chunk> pool_;
    ClosableQueue<Chunk*> free_chunks_, read_chunks_, done_chunks_;
    std::exception_ptr read_error_, write_error_;
};

}  // namespace

void ChunkPipeline::run(const Transform& transform) {
    // A file that fits in one chunk is done on the calling thread, in a buffer of its own size:
    // starting threads and filling megabyte buffers would cost many times the work itself.
    const std::uint64_t expected = input_.size();
    if (expected >= chunk_size_) {
        PipelineStages(input_, output_, chunk_size_, buffers_).run(transform);
        return;
    }
    std::vector<unsigned char> buffer(static_cast<std::size_t>(expected) + 1);
    while (const std::size_t size = input_.read(buffer.data(), buffer.size())) {
        transform(buffer.data(), size);
        if (output_) output_->write(buffer.data(), size);
    }
}

}  // namespace orvane
