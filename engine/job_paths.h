#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch.h"

namespace orvane {

// The folder below `output_path` that mirrors where `file_path` lies below `input_path`
// (the output folder itself when the input is the file).
std::filesystem::path mirrored_output_folder(const std::string& input_path,
                                             const std::string& file_path,
                                             const std::string& output_path);

std::string file_name_of(const std::string& path);

// Where the pair of one file goes.
struct PairPaths {
    std::filesystem::path output_folder;
    std::filesystem::path payload;
    std::filesystem::path sidecar;
};

PairPaths pair_paths_for(const BatchParams& params, const std::string& file_path);

// Where the decrypted file of one payload (`<name>.enc`) goes.
std::filesystem::path decrypted_path_for(const BatchParams& params,
                                         const std::string& payload_path);

// Whether writing `target` would replace something: anything but a folder stands there (a
// folder is never replaced; the job fails on it).
bool output_taken(const std::filesystem::path& target);

// The file of a pair that writing it would replace: the payload when one stands there, else the
// sidecar; nothing when neither does.
std::optional<std::filesystem::path> taken_pair_file(const PairPaths& paths);

// The outputs a job with these parameters would replace, one for each of its files whose output
// (for an encryption: the payload, else the sidecar) already stands there, in the job's own file
// order. Files the job would fail or skip without writing (an output that is one of its inputs, a
// payload without its sidecar) are left out, and a verification replaces nothing.
std::vector<std::filesystem::path> existing_outputs(const BatchParams& params, JobKind kind);

// Creates a folder with its missing parents and returns the folders it created, outermost first.
std::vector<std::filesystem::path> create_folders(const std::filesystem::path& folder);

// Removes the given folders, innermost first, as long as they are empty.
void remove_empty_folders(const std::vector<std::filesystem::path>& created);

}  // namespace orvane
