/*
 * Works out where a job's outputs go, which of them already exist, and creates or removes the
 * folders that hold them. JobRoots maps an input path to an output path by text alone: the path is
 * made absolute, taken relative to the input root and placed under the output root.
 * existing_outputs runs that mapping over the whole input list without writing anything. The list
 * returned by create_folders is meant for remove_empty_folders, which relies on its
 * outermost-first order.
 */
#include "engine/job_paths.h"

#include "engine/job_guards.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"
#include "support/pair_names.h"

namespace orvane {

namespace fs = std::filesystem;

// working_folder_ must stay the first member declared, because absolute() reads it while
// input_root_ is being initialised. The output path is kept as given, so a relative one yields
// relative results.
JobRoots::JobRoots(const std::string& input_path, const std::string& output_path)
    : working_folder_(fs::current_path()),
      input_root_(absolute(input_path)),
      output_path_(output_path) {}

// Dots are removed as text and links are not followed, unlike in JobInputs::place.
fs::path JobRoots::absolute(const fs::path& path) const {
    return (path.is_absolute() ? path : working_folder_ / path).lexically_normal();
}

// With input root /in and output "out", /in/a/b.txt is "a/b.txt" relative to the root and goes to
// out/a. When the file is the input root itself, the relative path is "." and the output root is
// used.
fs::path JobRoots::mirrored_output_folder(const std::string& file_path) const {
    const fs::path relative = absolute(file_path).lexically_relative(input_root_);
    fs::path folder = relative.parent_path();
    if (relative.empty() || relative == ".") folder.clear();
    return folder.empty() ? output_path_ : output_path_ / folder;
}

PairPaths JobRoots::pair_paths_for(const std::string& file_path) const {
    PairPaths paths;
    paths.output_folder = mirrored_output_folder(file_path);
    const std::string name = file_name_of(file_path);
    paths.payload = paths.output_folder / payload_name_for(name);
    // The sidecar is named after the payload, not the original, so it can be found again from the
    // payload alone.
    paths.sidecar = paths.output_folder / sidecar_name_for(payload_name_for(name));
    return paths;
}

fs::path JobRoots::decrypted_path_for(const std::string& payload_path) const {
    return mirrored_output_folder(payload_path) / decrypted_name_for(file_name_of(payload_path));
}

// A path that ends in a slash gives an empty name.
std::string file_name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool output_taken(const fs::path& target) {
    std::error_code ignored;
    // The link itself is examined, so a dangling link counts as taken: a rename onto it would
    // replace it.
    const fs::file_status status = fs::symlink_status(target, ignored);
    return fs::exists(status) && !fs::is_directory(status);
}

std::optional<fs::path> taken_pair_file(const PairPaths& paths) {
    if (output_taken(paths.payload)) return paths.payload;
    if (output_taken(paths.sidecar)) return paths.sidecar;
    return std::nullopt;
}

std::vector<fs::path> existing_outputs(const BatchParams& params, JobKind kind) {
    std::vector<fs::path> existing;
    if (params.verify_only) return existing;
    const std::vector<ListedInput> listed = list_job_inputs(params.input_path);
    JobInputs inputs;
    // All inputs must be in the set before the first output is checked, since an output may
    // coincide with an input listed later.
    for (const auto& input : listed) inputs.add(input.path);
    const JobRoots roots(params.input_path, params.output_path);
    const auto is_input = [&inputs](const fs::path& target) { return inputs.contains(target); };
    for (const auto& input : listed) {
        if (!input.problem.empty()) continue;
        if (kind == JobKind::Encryption) {
            const PairPaths paths = roots.pair_paths_for(input.path);
            if (is_input(paths.payload) || is_input(paths.sidecar)) continue;
            if (auto taken = taken_pair_file(paths)) existing.push_back(std::move(*taken));
        } else {
            // Decryption needs both files, so a payload without its sidecar has no output to
            // report.
            if (!is_payload_name(input.path) ||
                !fs::exists(fs::path(sidecar_name_for(input.path)))) {
                continue;
            }
            fs::path target = roots.decrypted_path_for(input.path);
            if (!is_input(target) && output_taken(target)) existing.push_back(std::move(target));
        }
    }
    return existing;
}

// Climbs from the folder to the nearest ancestor that exists, putting each missing one in front:
// if /a exists, /a/b/c gives /a/b, then /a/b/c. The list has to be made before the folders are, as
// afterwards nothing would be missing.
std::vector<fs::path> create_folders(const fs::path& folder, bool sync_parents) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        std::error_code ignored;
        if (fs::exists(p, ignored)) break;
        missing.insert(missing.begin(), p);
        // The root is its own parent, so without this the climb would not end there.
        if (p == p.parent_path()) break;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw_file_error(error.value(), folder);
    // A new folder's entry lives in its parent: sync each parent, top down, so that a pair made
    // durable in the new folder cannot vanish with it after a power cut.
    if (!sync_parents) return missing;
    for (const fs::path& created : missing) {
        const fs::path parent = created.has_parent_path() ? created.parent_path() : fs::path(".");
        sync_directory(parent);
    }
    return missing;
}

void remove_empty_folders(const std::vector<fs::path>& created) {
    // Walks from the innermost folder out, since a parent cannot be empty while its child stands.
    // remove refuses a folder with content, and the first one that is not removed, for whatever
    // reason, ends the loop.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        std::error_code ignored;
        if (!fs::remove(*it, ignored)) return;
    }
}

}  // namespace orvane
