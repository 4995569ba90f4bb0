#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/file_descriptor.h"

namespace orvane {

std::string read_whole_file(const std::filesystem::path& path);

// Reads a file sequentially in chunks.
class FileReader {
public:
    // A folder is refused here, with the text reading it would give.
    explicit FileReader(const std::filesystem::path& path);

    // Fills up to `size` bytes; returns 0 at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t size) { return file_.read(buffer, size); }
    std::uint64_t size() const { return file_.size(); }

private:
    FileDescriptor file_;
};

// A file written under a temporary name in its target's folder and renamed over the target only
// by commit(), after its bytes reached the device. Destroyed uncommitted, it removes itself, so a
// failure never leaves a torn or partial file under the target's name.
class StagedFile {
public:
    explicit StagedFile(std::filesystem::path target, mode_t mode = 0666);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(const unsigned char* data, std::size_t size);
    void write(std::string_view text) {
        write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    // The mode the file takes once its data reached the device: set on the open descriptor
    // (fchmod) by sync(), before it is closed and takes the target's name, so a file private
    // while written is never open to others before it is complete. Where the file system keeps
    // no modes (FAT refuses), the file keeps the one it was created with.
    void set_final_mode(mode_t mode) {
        final_mode_ = mode;
        has_final_mode_ = true;
    }
    // Flushes the data to the device and closes the file; the temporary name stays.
    void sync();
    // Renames the synced file over the target. The folder itself is synced by the caller
    // (sync_directory) once every rename of a step is done.
    void commit();
    void discard();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary_path() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileDescriptor file_;
    mode_t final_mode_ = 0;
    bool has_final_mode_ = false;
    bool synced_ = false;
    bool committed_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_to_ = 0;
};

// Makes the renames inside a folder durable.
void sync_directory(const std::filesystem::path& folder);

}  // namespace orvane
