#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// Which of the window's arguments (after the program's name, Qt's own options taken out) names a
// file or folder to open: a single argument not starting with '-' that exists, or that does not
// exist but looks like a path (it holds a '/' or a '.'). A lone bare word that is no file, such
// as a mistyped command word, opens the window as before and is not taken for a path. Relative
// paths are made absolute against the working folder.
std::optional<std::filesystem::path> path_to_open(const std::vector<std::string>& arguments);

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
