#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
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
    std::uint64_t size() const { return size_; }

private:
    FileDescriptor file_;
    std::uint64_t size_ = 0;
};

// A file written under a temporary name in its target's folder and renamed over the target only
// by commit(), after its bytes reached the device. Destroyed uncommitted, it removes itself, so a
// failure never leaves a torn or partial file under the target's name.
//
// Staged unnamed, the file has no name at all until commit() links it in place (O_TMPFILE):
// nothing of it shows in the folder before, and one dropped or left by a killed process vanishes
// with its descriptor. Where the file system has no unnamed files it is staged under a temporary
// name as usual.
class StagedFile {
public:
    enum class Staging { Named, Unnamed };

    explicit StagedFile(std::filesystem::path target, mode_t mode = 0666,
                        Staging staging = Staging::Named);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(const unsigned char* data, std::size_t size);
    void write(std::string_view text) {
        write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    // Has sync() give the file `mode` (not masked by the umask) once its bytes reached the device:
    // through its descriptor, never by its name, which someone else who can write in the folder
    // could have put another file under. A file system without modes keeps the one it was
    // created with.
    void set_final_mode(mode_t mode) { final_mode_ = mode; }
    // Flushes the data to the device and closes the file; the temporary name stays.
    void sync();
    // Has sync() and commit() leave the flush to one sync of the whole file system later (see
    // sync_file_system): for a job that makes everything it wrote durable at its end, before it
    // reports, and deletes nothing meanwhile. The final mode then comes once the file has its
    // name, so the temporary is never more open than it was created.
    void defer_sync() { deferred_ = true; }
    // Renames the synced file over the target (links an unnamed one there, or over what stands
    // there). The folder itself is synced by the caller (sync_directory) once every rename of a
    // step is done.
    void commit();
    // Like commit(), but never over something that stands at the target: fails with EEXIST then,
    // so of two writers racing for one name exactly one wins, and the name never shows a torn file.
    void commit_new();
    void discard();

    const std::filesystem::path& target() const { return target_; }
    // Empty for a file staged unnamed.
    const std::filesystem::path& temporary_path() const { return temporary_; }
    bool unnamed() const { return unnamed_; }

private:
    // Opens the file under a fresh temporary name in `folder`.
    void open_named(const std::filesystem::path& folder, mode_t mode);
    // Gives the unnamed file the name `name`; fails with EEXIST when something stands there.
    int link_unnamed_as(const std::filesystem::path& name) const;
    // Puts the unnamed file at the target, over whatever stands there.
    void link_unnamed_over_target();
    // Gives the file its final mode, through its descriptor, and closes it.
    void close_named();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileDescriptor file_;
    bool unnamed_ = false;
    std::optional<mode_t> final_mode_;
    bool synced_ = false;
    bool deferred_ = false;
    bool committed_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_to_ = 0;
};

// Makes the renames inside a folder durable.
void sync_directory(const std::filesystem::path& folder);

// Makes everything written to the file system that holds `folder` durable (syncfs); throws
// FileError when it could not.
void sync_file_system(const std::filesystem::path& folder);

}  // namespace orvane
