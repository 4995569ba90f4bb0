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

// What the window's program says, before exiting with status 2, when there is no display to show
// the window on.
inline constexpr char NO_DISPLAY_TEXT[] =
    "Cannot open the window: no display found. Use a command: encrypt, decrypt, verify, gen-rsa or "
    "recipients (orvane -h lists them).";

// Whether the window can be shown, asked before the application object exists (Qt aborts the
// process when its platform cannot start). A platform that needs no display server (offscreen,
// minimal, ...) named by "-platform" among `arguments` or by QT_QPA_PLATFORM is taken as it is;
// otherwise a Wayland or X display named by WAYLAND_DISPLAY or DISPLAY must accept a connection.
bool display_available(const std::vector<std::string>& arguments);

// Runs the window: application object, start-up font, logo check, main window, event loop.
// A file or folder named on the command line (path_to_open) is opened in it. Answers the event
// loop's exit status.
int run_windowed_face(int& argc, char** argv);

}  // namespace orvane
