#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <regex>

#include "engine/batch.h"

namespace orvane {

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names our own writers use for files on their way in or out: ".<name>.part-XXXXXX" (staged
// outputs) and ".<name>.shred-XXXXXX" (originals being shredded). A job never takes them as input.
enum class Temporary { None, Staged, Shredding };

Temporary own_temporary_kind(const std::string& name) {
    static const std::regex pattern(R"(\..+\.(part|shred)-[A-Za-z0-9]{6})");
    if (name.size() <= 14 || name.front() != '.' || !std::regex_match(name, pattern)) {
        return Temporary::None;
    }
    return name[name.size() - 8] == 'd' ? Temporary::Shredding : Temporary::Staged;
}

std::string problem_text(int error_number, const std::string& path) {
    return std::string(std::strerror(error_number)) + ": '" + path + "'";
}

void walk(const std::string& folder, std::vector<ListedInput>& inputs,
          std::vector<std::string>* shred_leftovers) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // A folder that cannot be read is a failure, never a silent gap in the job.
        inputs.push_back(
            {folder, "The folder cannot be read: " + problem_text(errno, folder), true});
        return;
    }
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = join(folder, name);
        struct stat link_info {};
        if (::lstat(path.c_str(), &link_info) != 0) continue;  // gone since the listing
        if (S_ISDIR(link_info.st_mode)) {
            subfolders.push_back(path);
            continue;
        }
        struct stat info {};
        const bool resolves = ::stat(path.c_str(), &info) == 0;
        if (resolves && S_ISDIR(info.st_mode)) continue;  // links to folders are not entered
        if (const Temporary kind = own_temporary_kind(name); kind != Temporary::None) {
            if (kind == Temporary::Shredding && shred_leftovers) shred_leftovers->push_back(path);
            continue;
        }
        if (resolves && !S_ISREG(info.st_mode)) {
            inputs.push_back({path, "Not a regular file: '" + path + "'", false});
        } else {
            inputs.push_back({path, {}, false});  // files, links to files and dangling links
        }
    }
    ::closedir(dir);
    for (const auto& subfolder : subfolders) walk(subfolder, inputs, shred_leftovers);
}

// The originals an interrupted shredding left beside a file input: "." + its name + ".shred-"
// and six letters, in the same folder (the name cut as move_aside_for_shredding cuts it).
void collect_leftovers_beside(const std::string& path, std::vector<std::string>& leftovers) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return;
    const std::string folder = slash == std::string::npos ? std::string()
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    const std::string prefix = "." + name.substr(0, 200) + ".shred-";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate.size() != prefix.size() + 6 ||
            candidate.compare(0, prefix.size(), prefix) != 0 ||
            own_temporary_kind(candidate) != Temporary::Shredding) {
            continue;
        }
        const std::string candidate_path = join(folder, candidate);
        struct stat info {};
        if (::lstat(candidate_path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            leftovers.push_back(candidate_path);
        }
    }
    ::closedir(dir);
}

}  // namespace

std::vector<ListedInput> list_job_inputs(const std::string& path,
                                         std::vector<std::string>* shred_leftovers) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (shred_leftovers && !(exists && S_ISDIR(info.st_mode))) {
        collect_leftovers_beside(path, *shred_leftovers);
    }
    if (!exists) return {};
    if (S_ISREG(info.st_mode)) return {{path, {}, false}};
    if (!S_ISDIR(info.st_mode)) return {{path, "Not a regular file: '" + path + "'", false}};
    std::vector<ListedInput> inputs;
    walk(path, inputs, shred_leftovers);
    return inputs;
}

bool input_exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace orvane
