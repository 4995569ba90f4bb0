/*
 * Replaces the logger's rotating file output with one built from the settings, or leaves none when
 * rotation is turned off.
 */
#include "foundation/logging_setup.h"

#include <cmath>
#include <memory>

#include "foundation/constants.h"
#include "foundation/logger.h"
#include "foundation/preferences.h"

namespace orvane {

void configure_logging(const AppSettings& settings) {
    logger().remove_rotating_file_outputs();

    const PreferencesView preferences(settings);
    if (!preferences.enable_log_rotation()) {
        logger().info("Log rotation disabled.");
        return;
    }
    // Megabytes become whole bytes, rounded down: 1.5 gives 1572864. With zero or less the file
    // never rotates.
    const auto limit =
        static_cast<std::int64_t>(std::floor(preferences.max_log_size_mb() * 1024 * 1024));
    logger().add_output(std::make_shared<RotatingFileOutput>(app_paths().log_file, limit, 5));
    logger().info("Log rotation enabled: Max size " + preferences.max_log_size_text() + "MB.");
}

}  // namespace orvane
