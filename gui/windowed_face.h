#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "gui/main_window.h"

namespace orvane {

// The font family named in the settings file ("Segoe UI" when it names none). A file that cannot
// be read is logged and counts as naming none.
QString read_startup_font(const std::filesystem::path& settings_file = app_paths().settings_file);

// Sets the application font to `family` at the system's default size.
void set_application_font(const QString& family);

// A file or folder named on the window's command line, and the page it goes to.
struct PathToOpen {
    std::filesystem::path path;
    OpenOn page = OpenOn::ByKind;
    bool operator==(const PathToOpen&) const = default;
};

// What the window's arguments (after the program's name, Qt's own options taken out) ask to open:
// - "--encrypt PATH" or "--decrypt PATH": that page with PATH in its input field, whatever PATH
//   names (the service menus of file managers start the window so); PATH is taken as it is, also
//   when it starts with '-'.
// - a single argument not starting with '-' that exists, or that does not exist but looks like a
//   path (it holds a '/' or a '.'): the page its kind calls for. A lone bare word that is no file,
//   such as a mistyped command word, opens the window as before and is not taken for a path.
// Relative paths are made absolute against the working folder. The path only ever fills a field.
std::optional<PathToOpen> path_to_open(const std::vector<std::string>& arguments);

// Runs the window: application object, start-up font, logo check, main window, event loop.
// A file or folder named on the command line (path_to_open) is opened in it. Answers the event
// loop's exit status.
int run_windowed_face(int& argc, char** argv);

}  // namespace orvane
