#pragma once

// The Decrypt page reads a dropped payload's sidecar as JSON until it moves to
// read_sidecar_file() (engine/sidecar.h); then this header goes. Nothing else may use it.

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/sidecar.h"

namespace orvane {

using SidecarJson = nlohmann::json;

// The sidecar at `path` as a JSON object, read under the limits of read_sidecar_file().
SidecarJson read_sidecar(const std::filesystem::path& path);

}  // namespace orvane
