/*
 * Applies the log members of the settings to the logger's rotating file output. The rotating
 * outputs are removed first and at most one new one is added, so a repeated call replaces the file
 * output instead of writing each record twice. With rotation off, no rotating output is left.
 */
#include "app/logging_setup.h"

#include <cmath>
#include <memory>

#include "app/constants.h"
#include "app/logger.h"

namespace orvane {

namespace {

// The pointer refers into `settings`, so it is valid while that object lives unchanged; null means
// absent, unlike a member that holds JSON null.
const AppSettings* member(const AppSettings& settings, const char* key) {
    if (!settings.is_object()) return nullptr;
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &*it;
}

bool is_truthy(const AppSettings& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_null()) return false;
    return !value.empty();  // text, arrays and objects: empty is false
}

std::string number_text(const AppSettings& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void configure_logging(const AppSettings& settings) {
    logger().remove_rotating_file_outputs();

    const AppSettings* size_member = member(settings, "max_log_size_mb");
    const AppSettings* rotation_member = member(settings, "enable_log_rotation");
    const AppSettings size_value = size_member ? *size_member : AppSettings(5);
    // A missing member means on; a present one counts by its truth (false, null, 0, "" are off).
    const bool rotation = !rotation_member || is_truthy(*rotation_member);

    if (!rotation) {
        logger().info("Log rotation disabled.");
        return;
    }
    double megabytes = 5;
    if (size_value.is_number()) megabytes = size_value.get<double>();
    // The setting may be fractional: 0.5 gives 0.5 * 1024 * 1024 = 524288 bytes.
    const auto limit = static_cast<std::int64_t>(std::floor(megabytes * 1024 * 1024));
    logger().add_output(std::make_shared<RotatingFileOutput>(app_paths().log_file, limit, 5));
    logger().info("Log rotation enabled: Max size " + number_text(size_value) + "MB.");
}

}  // namespace orvane
