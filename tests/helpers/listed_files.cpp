/*
 * Reduces a job's input listing to the paths that carry no problem text, keeping the listing's
 * order.
 */
#include "listed_files.h"

#include "engine/batch.h"

namespace orvane::testing {

std::vector<std::string> files_in_path(const std::string& path) {
    std::vector<std::string> files;
    for (auto& input : list_job_inputs(path)) {
        if (input.problem.empty()) files.push_back(std::move(input.path));
    }
    return files;
}

}  // namespace orvane::testing
