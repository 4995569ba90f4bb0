#include "engine/job_paths.h"

#include "support/file_descriptor.h"
#include "support/file_io.h"

namespace orvane {

namespace fs = std::filesystem;

fs::path mirrored_output_folder(const std::string& input_path, const std::string& file_path,
                                const std::string& output_path) {
    const fs::path relative =
        fs::absolute(fs::path(file_path))
            .lexically_normal()
            .lexically_relative(fs::absolute(fs::path(input_path)).lexically_normal());
    fs::path folder = relative.parent_path();
    if (relative.empty() || relative == ".") folder.clear();
    return folder.empty() ? fs::path(output_path) : fs::path(output_path) / folder;
}

std::string file_name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<fs::path> create_folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        std::error_code ignored;
        if (fs::exists(p, ignored)) break;
        missing.insert(missing.begin(), p);
        if (p == p.parent_path()) break;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw_file_error(error.value(), folder);
    // A new folder's entry lives in its parent: sync each parent, top down, so that a pair made
    // durable in the new folder cannot vanish with it after a power cut.
    for (const fs::path& created : missing) {
        const fs::path parent = created.has_parent_path() ? created.parent_path() : fs::path(".");
        sync_directory(parent);
    }
    return missing;
}

void remove_empty_folders(const std::vector<fs::path>& created) {
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        std::error_code ignored;
        if (!fs::remove(*it, ignored)) return;
    }
}

}  // namespace orvane
