#pragma once

#include "foundation/app_settings.h"

namespace orvane {

// (Re)builds the rotating log file output from max_log_size_mb and enable_log_rotation.
void configure_logging(const AppSettings& settings);

}  // namespace orvane
