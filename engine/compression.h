#pragma once

#include <string>
#include <vector>

namespace orvane {

// The compression choices both faces offer, in the order the command line lists them: the three
// algorithms, then NO_COMPRESSION.
inline constexpr const char* NO_COMPRESSION = "No Compression";
const std::vector<std::string>& compression_choices();

}  // namespace orvane
