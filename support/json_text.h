#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace orvane {

// The layout of every JSON file the program writes: four-blank indentation, ", " free member
// lines, pure ASCII (\u escapes), no line break after the last brace.
template <class Json>
std::string to_ascii_json_text(const Json& value) {
    return value.dump(4, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace orvane
