#pragma once

#include <string>
#include <vector>

namespace orvane::testing {

// The files a job finds at a path, in the order it takes them up (list_job_inputs without the
// items it reports as failed).
std::vector<std::string> files_in_path(const std::string& path);

}  // namespace orvane::testing
