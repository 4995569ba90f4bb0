/*
 * Builds the choice list once, on first call, and returns it by reference.
 */
#include "engine/compression.h"

namespace orvane {

const std::vector<std::string>& compression_choices() {
    static const std::vector<std::string> choices = {"Gzip", "Bzip2", "LZMA", NO_COMPRESSION};
    return choices;
}

}  // namespace orvane
