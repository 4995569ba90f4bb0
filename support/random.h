#pragma once

#include <cstddef>

namespace orvane {

// Fills `out` from the cryptographically secure generator; throws CryptoError when it fails.
void fill_random(unsigned char* out, std::size_t size);

}  // namespace orvane
