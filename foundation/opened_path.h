#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The page a path given from outside goes to: the one its kind calls for, or a named one.
enum class OpenOn { ByKind, Encrypt, Decrypt };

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

// What a path given to the window (named on the command line or dropped on a field) leads to,
// links followed.
enum class OpenedPathKind {
    Missing,
    Folder,
    EncryptedFile,  // anything but a folder whose name ends in ".enc"
    File,
};
OpenedPathKind opened_path_kind(const std::filesystem::path& path);

}  // namespace orvane
