#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// The folder below `output_path` that mirrors where `file_path` lies below `input_path`
// (the output folder itself when the input is the file).
std::filesystem::path mirrored_output_folder(const std::string& input_path,
                                             const std::string& file_path,
                                             const std::string& output_path);

std::string file_name_of(const std::string& path);

// Creates a folder with its missing parents and returns the folders it created, outermost first.
std::vector<std::filesystem::path> create_folders(const std::filesystem::path& folder);

// Removes the given folders, innermost first, as long as they are empty.
void remove_empty_folders(const std::vector<std::filesystem::path>& created);

}  // namespace orvane
