#include <dirent.h>
#include <sys/stat.h>

#include "engine/batch.h"

namespace orvane {

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void walk(const std::string& folder, std::vector<std::string>& files) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;  // unreadable subfolders are passed over
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = join(folder, name);
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            // Links to folders are neither entered nor listed.
            struct stat link_info {};
            if (::lstat(path.c_str(), &link_info) == 0 && !S_ISLNK(link_info.st_mode)) {
                subfolders.push_back(path);
            }
        } else {
            files.push_back(path);  // files, links to files and dangling links
        }
    }
    ::closedir(dir);
    for (const auto& subfolder : subfolders) walk(subfolder, files);
}

}  // namespace

std::vector<std::string> _get_files_in_path(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    if (S_ISREG(info.st_mode)) return {path};
    if (!S_ISDIR(info.st_mode)) return {};
    std::vector<std::string> files;
    walk(path, files);
    return files;
}

}  // namespace orvane
