#pragma once

#include <filesystem>
#include <string>

namespace orvane {

inline constexpr const char* APP_NAME = "Orvane Encryptor Suite";
inline constexpr const char* APP_VERSION = "2.1.1";
inline constexpr const char* DEVELOPER_NAME = "Orvane Labs";
inline constexpr const char* DEVELOPER_EMAIL = "support@orvane.example";
inline constexpr const char* GITHUB_URL = "https://orvane.example/encryptor-suite";
inline constexpr const char* PLUGINS_DIR = "plugins";
inline constexpr const char* ASSETS_DIR = "assets";
inline constexpr const char* ICON_FILENAME = "icon.png";
inline constexpr const char* ORVANE_LOGO_FILENAME = "orvane_logo.png";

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
};

// Resolves the paths from XDG_DATA_HOME or the home folder (HOME, else the password database).
AppPaths resolve_app_paths();

// The paths of this process, resolved on first use and fixed afterwards.
const AppPaths& app_paths();

// Creates LOG_DIR and KEYS_DIR with their parents; throws std::filesystem::filesystem_error.
void create_app_folders(const AppPaths& paths);

}  // namespace orvane
