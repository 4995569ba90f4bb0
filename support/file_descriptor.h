#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orvane {

// A failure of the file system, described as "<reason>: '<path>'".
struct FileError : std::runtime_error {
    FileError(int error_number, const std::filesystem::path& path);
    int error_number() const noexcept { return error_number_; }

private:
    int error_number_;
};

[[noreturn]] void throw_file_error(int error_number, const std::filesystem::path& path);

// An open POSIX file descriptor, closed when it goes out of scope. Every failure throws FileError
// naming the path the descriptor was opened under, or the one given to show in its place.
class FileDescriptor {
public:
    FileDescriptor() = default;
    // O_CLOEXEC is always added to `flags`; `mode` applies to a file that O_CREAT creates.
    FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode = 0);
    // The same, with failures naming `shown_path` (a temporary file reported as its target).
    FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode,
                   std::filesystem::path shown_path);
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool is_open() const noexcept { return fd_ >= 0; }
    int get() const noexcept { return fd_; }
    const std::filesystem::path& path() const noexcept { return path_; }

    // One read of at most `size` bytes, repeated when a signal interrupts it; 0 at the end.
    std::size_t read_some(unsigned char* buffer, std::size_t size);
    // Fills `size` bytes; fewer only at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t size);
    // Everything from the current position to the end. Pass a wiping buffer type for secrets:
    // the bytes are read straight into it and never copied elsewhere.
    template <class Buffer = std::vector<unsigned char>>
    Buffer read_to_end();

    void write(const unsigned char* data, std::size_t size);
    void write(std::string_view text) {
        write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    void seek(std::uint64_t offset);
    struct stat status() const;
    std::uint64_t size() const { return static_cast<std::uint64_t>(status().st_size); }
    // Forces the written data to the device.
    void sync();
    // Closes now and reports a failure, which the destructor cannot.
    void close();

private:
    [[noreturn]] void fail(int error_number) const;

    int fd_ = -1;
    std::filesystem::path path_;
};

template <class Buffer>
Buffer FileDescriptor::read_to_end() {
    // The size is only a hint (the file may change, a pipe has none); the byte past it shows
    // whether the end was reached.
    Buffer content(static_cast<std::size_t>(size()) + 1);
    std::size_t filled = 0;
    while ((filled += read(content.data() + filled, content.size() - filled)) == content.size()) {
        content.resize(content.size() * 2);
    }
    content.resize(filled);
    return content;
}

}  // namespace orvane
