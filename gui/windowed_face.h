#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "foundation/opened_path.h"  // path_to_open

namespace orvane {

// The font family named in the settings file ("Segoe UI" when it names none). A file that cannot
// be read is logged and counts as naming none.
QString read_startup_font(const std::filesystem::path& settings_file = app_paths().settings_file);

// Sets the application font to `family` at the system's default size.
void set_application_font(const QString& family);

// Runs the window: application object, start-up font, logo check, main window, event loop.
// A file or folder named on the command line (path_to_open) is opened in it. Answers the event
// loop's exit status.
int run_windowed_face(int& argc, char** argv);

}  // namespace orvane
