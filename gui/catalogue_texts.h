#pragma once

#include <span>

namespace orvane {

// The English texts of the catalogue that the window shows (all but the command line's), as they
// are marked for translation.
std::span<const char* const> catalogue_window_texts();

}  // namespace orvane
