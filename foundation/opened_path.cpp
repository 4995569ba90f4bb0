/*
 * Works out from the command-line arguments which path to open and on which page, and sorts a path
 * into missing, folder, encrypted file or other file.
 */
#include "foundation/opened_path.h"

#include <system_error>

#include "support/pair_names.h"

namespace orvane {

namespace {

std::filesystem::path absolute_path(const std::string& argument) {
    std::error_code error;
    // If the absolute form can't be had, the argument is used as given.
    std::filesystem::path path = std::filesystem::absolute(argument, error);
    if (error) path = argument;
    path = path.lexically_normal();
    // "folder/" names the folder itself.
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

}  // namespace

std::optional<PathToOpen> path_to_open(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && !arguments[1].empty()) {
        const std::string& page = arguments[0];
        if (page == "--encrypt" || page == "--decrypt") {
            return PathToOpen{absolute_path(arguments[1]),
                              page == "--encrypt" ? OpenOn::Encrypt : OpenOn::Decrypt};
        }
    }
    // A lone "--encrypt" gets past this check but is then rejected for its leading dash.
    if (arguments.size() != 1) return std::nullopt;
    const std::string& argument = arguments.front();
    if (argument.empty() || argument.front() == '-') return std::nullopt;
    std::error_code error;
    const bool exists = std::filesystem::exists(argument, error);
    // A bare word such as "start" counts as a path only if it exists, while "notes.txt" is
    // accepted even when missing.
    if (!exists && argument.find_first_of("/.") == std::string::npos) return std::nullopt;
    return PathToOpen{absolute_path(argument), OpenOn::ByKind};
}

OpenedPathKind opened_path_kind(const std::filesystem::path& path) {
    std::error_code error;
    // Follows symbolic links, so a dangling link is Missing.
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return OpenedPathKind::Missing;
    if (std::filesystem::is_directory(status)) return OpenedPathKind::Folder;
    return is_payload_name(path.native()) ? OpenedPathKind::EncryptedFile : OpenedPathKind::File;
}

}  // namespace orvane
