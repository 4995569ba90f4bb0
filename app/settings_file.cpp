/*
 * Turns the preferences into a JSON file and back, answering failures with a log record and a
 * fallback value. Loading takes one of three ways: defaults for an absent file, the parsed object,
 * or an error record, a kept copy and defaults. Members are taken as they stand in the file,
 * without filling in absent ones from the defaults.
 */
#include "app/settings_file.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "app/logger.h"
#include "engine/atomic_file.h"
#include "engine/file_io.h"
#include "engine/json_text.h"

namespace orvane {

namespace {

AppSettings read_settings_file(const std::filesystem::path& file) {
    AppSettings settings = AppSettings::parse(read_whole_file(file));
    // Every reader looks members up by name; any other top level would break them all.
    if (!settings.is_object()) throw std::runtime_error("the settings are not a JSON object");
    return settings;
}

}  // namespace

AppSettings default_settings() {
    AppSettings settings = AppSettings::object();
    settings["theme"] = "black_and_white";
    settings["enabled_plugins"] = AppSettings::object();
    settings["default_shredding_passes"] = 0;
    settings["font"] = "Segoe UI";
    settings["animation_speed"] = 5;
    settings["max_log_size_mb"] = 5;
    settings["enable_log_rotation"] = true;
    settings["default_output_folder"] = "";
    // JSON null keeps the member present while naming no algorithm.
    settings["default_encryption_algorithm"] = nullptr;
    settings["confirm_on_exit"] = false;
    return settings;
}

AppSettings load_settings(const std::filesystem::path& file) {
    std::error_code error;
    // Only a file that is surely absent means a first start; anything else is reported below.
    if (!std::filesystem::exists(file, error) && !error) return default_settings();
    try {
        return read_settings_file(file);
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to load settings: ") + e.what());
    }
    // The copy has to be made before the defaults go out, since the next save replaces the file.
    keep_unreadable_file(file);
    return default_settings();
}

bool save_settings(const AppSettings& settings, const std::filesystem::path& file) {
    try {
        // The text is complete before the write begins, so a failure to build it leaves the file
        // untouched.
        write_file_atomically(file, to_ascii_json_text(settings));
        return true;
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save settings: ") + e.what());
        return false;
    }
}

}  // namespace orvane
