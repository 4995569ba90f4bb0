#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch.h"

namespace orvane {

std::string file_name_of(const std::string& path);

// Where the pair of one file goes.
struct PairPaths {
    std::filesystem::path output_folder;
    std::filesystem::path payload;
    std::filesystem::path sidecar;
};

// A job's input and output roots and the working folder, resolved once per job: each file's
// paths are built from them as text, without asking the system again for every file.
class JobRoots {
public:
    JobRoots(const std::string& input_path, const std::string& output_path);

    // `path` made absolute against the working folder of the job's start, and normalised.
    std::filesystem::path absolute(const std::filesystem::path& path) const;
    // The folder below the output root that mirrors where `file_path` lies below the input
    // root (the output root itself when the input is the file).
    std::filesystem::path mirrored_output_folder(const std::string& file_path) const;
    // Where the pair of one file goes.
    PairPaths pair_paths_for(const std::string& file_path) const;
    // Where the decrypted file of one payload (`<name>.enc`) goes.
    std::filesystem::path decrypted_path_for(const std::string& payload_path) const;

private:
    std::filesystem::path working_folder_;
    std::filesystem::path input_root_;
    std::filesystem::path output_path_;
};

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
// With `sync_parents`, each new folder's entry is made durable in its parent, top down.
std::vector<std::filesystem::path> create_folders(const std::filesystem::path& folder,
                                                  bool sync_parents = true);

// Removes the given folders, innermost first, as long as they are empty.
void remove_empty_folders(const std::vector<std::filesystem::path>& created);

}  // namespace orvane
