#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

inline constexpr const char* APP_NAME = "Orvane Encryptor Suite";
// The version comes from the build (project() in CMakeLists.txt), the one place that sets it for
// the program, the package, the man page and the desktop metadata alike.
inline constexpr const char* APP_VERSION = ORVANE_VERSION;
inline constexpr const char* DEVELOPER_NAME = "Orvane Labs";
inline constexpr const char* DEVELOPER_EMAIL = "support@orvane.example";
inline constexpr const char* GITHUB_URL = "https://orvane.example/encryptor-suite";
inline constexpr const char* PLUGINS_DIR = "plugins";
inline constexpr const char* ASSETS_DIR = "assets";
inline constexpr const char* ICON_FILENAME = "icon.png";
inline constexpr const char* ORVANE_LOGO_FILENAME = "orvane_logo.png";
// The window's program, beside the executable: `orvane` hands over to it when no command word is
// given, so a command-line run never loads the window's libraries.
inline constexpr const char* WINDOW_PROGRAM = "orvane_window";

// The per-user folders and files, worked out from the environment.
struct AppPaths {
    std::filesystem::path app_data_base_dir;
    std::filesystem::path app_specific_dir;
    std::filesystem::path log_dir;
    std::filesystem::path settings_dir;
    std::filesystem::path keys_dir;
    std::filesystem::path log_file;
    std::filesystem::path settings_file;
    std::filesystem::path key_store_file;
    std::filesystem::path user_plugins_dir;  // plugins the user installed for themselves
};

// Resolves the paths from XDG_DATA_HOME or the home folder (HOME, else the password database).
AppPaths resolve_app_paths();

// The paths of this process, resolved on first use and fixed afterwards.
const AppPaths& app_paths();

// Creates LOG_DIR, KEYS_DIR and the per-user plugins folder with their parents; the per-user
// folder and these three are made (or narrowed to) mode 0700. Throws
// std::filesystem::filesystem_error.
void create_app_folders(const AppPaths& paths);

// The folder holding the running executable (through /proc/self/exe). Plugins and images are
// looked up there and never in the working folder: whoever controls the folder a user stands in
// must not be able to run code in our process or change what the window shows.
std::filesystem::path executable_dir();

// PLUGINS_DIR beside the executable, then the per-user plugins folder.
std::vector<std::filesystem::path> plugin_search_dirs();

// The window icon (ICON_FILENAME) and the logo (ASSETS_DIR/ORVANE_LOGO_FILENAME) beside the
// executable.
std::filesystem::path icon_path();
std::filesystem::path logo_path();
std::filesystem::path window_program_path();

}  // namespace orvane
