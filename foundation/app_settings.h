#pragma once

#include <nlohmann/json.hpp>

namespace orvane {

// The user's preferences: one JSON object that keeps its members in insertion order.
using AppSettings = nlohmann::ordered_json;

}  // namespace orvane
