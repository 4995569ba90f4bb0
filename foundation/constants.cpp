/*
 * Works out the per-user folders and files from the environment, and the program's own files from
 * where the running executable lies. resolve_app_paths only builds paths, app_paths keeps its
 * first result for the whole process, and create_app_folders is the step that makes the folders,
 * so it has to run before anything is stored in them.
 */
#include "foundation/constants.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace orvane {

namespace {

// The folder's names already tell which files a user encrypts: only its owner may look inside.
// A folder left open by an older version is closed too.
void make_private_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return;
    // errno is saved because the stat call below may overwrite it, and the exception must report
    // why mkdir failed.
    const int error = errno;
    struct stat info {};
    if (error != EEXIST || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw std::filesystem::filesystem_error("cannot create the folder", folder,
                                                std::error_code(error, std::generic_category()));
    }
    // 077 picks the rights of group and others: 0755 leaves 055, so the owner's folder is narrowed
    // to 0700. A folder of another user is left as it is.
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) {
        ::chmod(folder.c_str(), info.st_mode & 0700);
    }
}

std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

AppPaths resolve_app_paths() {
    AppPaths paths;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    paths.app_data_base_dir =
        (xdg && *xdg) ? std::filesystem::path(xdg) : home_folder() / ".local" / "share";
    paths.app_specific_dir = paths.app_data_base_dir / APP_NAME;
    paths.log_dir = paths.app_specific_dir / "logs";
    paths.settings_dir = paths.app_specific_dir;
    paths.keys_dir = paths.app_specific_dir / "keys";
    paths.log_file = paths.log_dir / "orvane_encryptor_suite.log";
    paths.settings_file = paths.settings_dir / "settings.json";
    paths.key_store_file = paths.keys_dir / "key_store.json";
    paths.user_plugins_dir = paths.app_specific_dir / PLUGINS_DIR;
    return paths;
}

const AppPaths& app_paths() {
    static const AppPaths paths = resolve_app_paths();
    return paths;
}

void create_app_folders(const AppPaths& paths) {
    // mkdir makes one level only, so the parents have to exist first; they keep the usual mode
    // because other programs share them.
    std::filesystem::create_directories(paths.app_data_base_dir);
    make_private_folder(paths.app_specific_dir);
    for (const auto* folder : {&paths.log_dir, &paths.keys_dir, &paths.user_plugins_dir}) {
        if (*folder != paths.app_specific_dir) make_private_folder(*folder);
    }
}

std::filesystem::path executable_dir() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : self.parent_path();
    }();
    return folder;
}

std::vector<std::filesystem::path> plugin_search_dirs() {
    std::vector<std::filesystem::path> dirs;
    // An empty folder would turn into the relative path "plugins", which is looked up in the
    // working folder.
    if (const auto folder = executable_dir(); !folder.empty()) dirs.push_back(folder / PLUGINS_DIR);
    dirs.push_back(app_paths().user_plugins_dir);
    return dirs;
}

std::filesystem::path icon_path() { return executable_dir() / ICON_FILENAME; }

std::filesystem::path logo_path() { return executable_dir() / ASSETS_DIR / ORVANE_LOGO_FILENAME; }

std::filesystem::path window_program_path() { return executable_dir() / WINDOW_PROGRAM; }

}  // namespace orvane
