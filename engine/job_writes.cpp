#include "engine/job_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <stdexcept>

#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

fs::path folder_or_here(const fs::path& folder) { return folder.empty() ? fs::path(".") : folder; }

}  // namespace

void JobWrites::stage(StagedFile& file) const {
    if (!per_file_) file.defer_sync();
}

std::vector<fs::path> JobWrites::make_folder(const fs::path& folder) {
    const std::string key = folder_or_here(folder).string();
    if (folders_made_.count(key)) return {};
    std::vector<fs::path> created = create_folders(folder, per_file_);
    folders_made_.insert(key);
    // A folder alone needs no sync at the job's end: the file put in it notes the file system
    // (every folder made lies on that one), and one that stayed empty, as when the job is
    // cancelled during its first file, is nothing to keep. A cancel then does not wait for the
    // disk to take in what other programs wrote to it.
    return created;
}

void JobWrites::forget_folder(const fs::path& folder) {
    folders_made_.erase(folder_or_here(folder).string());
}

void JobWrites::renamed_in(const fs::path& folder) {
    if (per_file_) sync_directory(folder_or_here(folder));
    changed(folder);
}

void JobWrites::changed(const fs::path& folder) {
    const fs::path here = folder_or_here(folder);
    if (!folders_noted_.insert(here.string()).second) return;
    struct stat info {};
    // A folder that cannot be looked at now was written to all the same: a sync of the file
    // system of the job's working folder stands in for it.
    if (::stat(here.c_str(), &info) != 0) {
        file_systems_.try_emplace(static_cast<dev_t>(-1), ".");
        return;
    }
    file_systems_.try_emplace(info.st_dev, here);
}

void JobWrites::check_name_fits(const fs::path& folder, const std::string& name) {
    const fs::path here = folder_or_here(folder);
    auto [entry, first] = name_limits_.try_emplace(here.string(), 0);
    if (first) {
        // Asks the file system (statfs), once for each folder the job writes to.
        long limit = ::pathconf(here.c_str(), _PC_NAME_MAX);
        entry->second = limit <= 0 ? NAME_MAX : limit;
    }
    if (name.size() > static_cast<std::size_t>(entry->second)) {
        throw JobFailure("The name '" + name + "' is too long for the output folder (at most " +
                             std::to_string(entry->second) + " bytes); nothing was written.",
                         FileReason::NameTooLong);
    }
}

void JobWrites::finish() {
    std::string failures;
    for (const auto& [device, folder] : file_systems_) {
        try {
            sync_file_system(folder);
        } catch (const FileError& e) {
            failures += failures.empty() ? "" : "; ";
            failures += e.what();
        }
    }
    file_systems_.clear();
    folders_noted_.clear();
    if (failures.empty()) return;
    throw std::runtime_error(
        "The files this job wrote could not be forced to the disk (" + failures +
        "); a power cut may still undo them. Run the same command again once the disk is "
        "sound.");
}

}  // namespace orvane
