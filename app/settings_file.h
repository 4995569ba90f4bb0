#pragma once

#include <filesystem>

#include "app/app_settings.h"
#include "app/constants.h"

namespace orvane {

// The ten preferences of a first start, in the order they are written.
AppSettings default_settings();

// Reads the settings file. An absent file gives the defaults; a file that cannot be read or
// parsed, or whose top level is not an object, gives the defaults after an ERROR record, and a
// copy of it is kept beside it as "<file>.bak". Never throws.
AppSettings load_settings(const std::filesystem::path& file = app_paths().settings_file);

// Replaces the settings file with the whole object (four-blank indentation, pure ASCII). A failure
// is logged at ERROR and answered with false; the file is then left as it was. Never throws.
bool save_settings(const AppSettings& settings,
                   const std::filesystem::path& file = app_paths().settings_file);

}  // namespace orvane
