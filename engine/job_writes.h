#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvane {

class StagedFile;

// How a job makes what it writes durable, and what it learns of its output folders once.
//
// A job that removes no original forces nothing to the disk file by file: every pair or
// decrypted file is renamed into place as written, and finish() syncs each file system the job
// wrote to, once, before the job reports its summary. A power cut before that may undo some of
// them; nothing was deleted, so the same command run again redoes them.
//
// A job that removes originals makes each pair durable (its files, its folder and every folder
// made for it) before it is read back and its original goes, and finish() then makes the
// removals durable.
class JobWrites {
public:
    explicit JobWrites(bool durable_per_file) : per_file_(durable_per_file) {}

    // Prepares a staged file of the job: deferred to finish() unless each file is made durable.
    void stage(StagedFile& file) const;

    // Creates `folder` (and its missing parents) unless the job already has it, and returns the
    // folders it created, outermost first.
    std::vector<std::filesystem::path> make_folder(const std::filesystem::path& folder);
    // Forgets a folder removed again, so a later file makes it anew.
    void forget_folder(const std::filesystem::path& folder);

    // Makes the renames in `folder` durable when each file is made durable, and notes the folder's
    // file system for finish() in any case.
    void renamed_in(const std::filesystem::path& folder);
    // Notes the file system of a folder the job changed (an original removed from it) for finish().
    void changed(const std::filesystem::path& folder);

    // Throws JobFailure when `name` is longer than the folder's file system allows for one name;
    // asked once per folder.
    void check_name_fits(const std::filesystem::path& folder, const std::string& name);

    // One sync of every file system the job wrote to; throws std::runtime_error with the text to
    // show when one failed.
    void finish();

private:
    bool per_file_;
    std::unordered_set<std::string> folders_made_;
    std::unordered_set<std::string> folders_noted_;
    std::unordered_map<std::string, long> name_limits_;
    // One folder on each file system written to, by device.
    std::map<dev_t, std::filesystem::path> file_systems_;
};

}  // namespace orvane
