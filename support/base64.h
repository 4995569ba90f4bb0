#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/secret.h"

namespace orvane {

struct Base64Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Base64Alphabet { Standard, UrlSafe };

// Encodes with "=" padding and without line breaks.
std::string base64_encode(const unsigned char* data, std::size_t size,
                          Base64Alphabet alphabet = Base64Alphabet::Standard);
template <class Container>
std::string base64_encode(const Container& data,
                          Base64Alphabet alphabet = Base64Alphabet::Standard) {
    return base64_encode(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                         alphabet);
}

// Decodes leniently: characters outside the alphabet are skipped, and decoding stops at the
// padding that completes a group. Throws Base64Error when the data characters cannot form whole
// groups ("Incorrect padding").
SecretBytes base64_decode(std::string_view text,
                          Base64Alphabet alphabet = Base64Alphabet::Standard);

// Decodes strictly: whole groups of four, only characters of the alphabet, "=" only as the last
// one or two characters, and no stray bits in the last group. Any other text (line breaks, the
// other alphabet's characters, data after the padding) yields nothing.
std::optional<SecretBytes> base64_decode_strict(std::string_view text,
                                                Base64Alphabet alphabet = Base64Alphabet::Standard);

}  // namespace orvane
