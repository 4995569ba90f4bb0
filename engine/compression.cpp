#include "engine/compression.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/logger.h"
#include "engine/codecs.h"

namespace orvane {
namespace {

constexpr std::size_t COPY_CHUNK_SIZE = 256 * 1024;

struct FileError : std::runtime_error {
    FileError(int err, const std::string& path)
        : std::runtime_error(std::error_code(err, std::generic_category()).message() + ": '" +
                             path + "'") {}
};

// A file descriptor that closes itself; close() reports the error a late write may show.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }

    void open(const std::string& path, int flags) {
        path_ = path;
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        if (fd_ < 0) throw FileError(errno, path_);
    }

    // Returns 0 at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw FileError(errno, path_);
        }
    }

    void write(const unsigned char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw FileError(errno, path_);
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) throw FileError(errno, path_);
    }

private:
    int fd_ = -1;
    std::string path_;
};

// Feeds the whole input through `write` in fixed-size chunks.
template <class Write>
void copy_chunks(FileHandle& input, Write&& write) {
    std::vector<unsigned char> buffer(COPY_CHUNK_SIZE);
    for (;;) {
        const std::size_t n = input.read(buffer.data(), buffer.size());
        if (n == 0) return;
        write(buffer.data(), n);
    }
}

}  // namespace

const std::vector<std::string>& compression_choices() {
    static const std::vector<std::string> choices = {"Gzip", "Bzip2", "LZMA", NO_COMPRESSION};
    return choices;
}

bool compress_file(const std::string& input_filepath, const std::string& output_filepath,
                   const std::string& algorithm, int level) {
    try {
        if (!is_supported_compression(algorithm)) {
            throw CodecError("Unsupported compression algorithm: " + algorithm);
        }
        FileHandle input;
        input.open(input_filepath, O_RDONLY);
        FileHandle output;
        GzipHeaderInfo header;
        header.file_name = std::filesystem::path(output_filepath).filename().string();
        // Made before the output exists, so a refused level leaves any earlier output untouched.
        auto encoder = make_encoder(
            algorithm, level,
            [&output](const unsigned char* data, std::size_t size) { output.write(data, size); },
            header);
        output.open(output_filepath, O_WRONLY | O_CREAT | O_TRUNC);
        copy_chunks(input, [&](const unsigned char* data, std::size_t size) {
            encoder->write(data, size);
        });
        encoder->finish();
        output.close();
        input.close();
    } catch (const std::exception& e) {
        logger().error("Error compressing file " + input_filepath + ": " + e.what());
        return false;
    } catch (...) {
        logger().error("Error compressing file " + input_filepath + ": unknown error");
        return false;
    }
    logger().info("Compressed " + input_filepath + " to " + output_filepath + " using " +
                  algorithm);
    return true;
}

bool decompress_file(const std::string& input_filepath, const std::string& output_filepath,
                     const std::string& algorithm) {
    try {
        if (!is_supported_compression(algorithm)) {
            throw CodecError("Unsupported decompression algorithm: " + algorithm);
        }
        FileHandle input;
        input.open(input_filepath, O_RDONLY);
        FileHandle output;
        output.open(output_filepath, O_WRONLY | O_CREAT | O_TRUNC);
        auto decoder = make_decoder(
            algorithm,
            [&output](const unsigned char* data, std::size_t size) { output.write(data, size); });
        copy_chunks(input, [&](const unsigned char* data, std::size_t size) {
            decoder->write(data, size);
        });
        decoder->finish();
        output.close();
        input.close();
    } catch (const std::exception& e) {
        logger().error("Error decompressing file " + input_filepath + ": " + e.what());
        return false;
    } catch (...) {
        logger().error("Error decompressing file " + input_filepath + ": unknown error");
        return false;
    }
    logger().info("Decompressed " + input_filepath + " to " + output_filepath + " using " +
                  algorithm);
    return true;
}

}  // namespace orvane
