#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// A failure of the cryptographic library, with its description.
struct CryptoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Both functions empty the calling thread's OpenSSL error queue, so a later failure is never
// described with an earlier one's text.

// Every queued description, oldest first, joined by "; "; `fallback` when nothing is queued.
std::string openssl_error_text(std::string_view fallback);

// "<context>: <description>" with the last queued description (the most specific one); `context`
// alone when nothing is queued.
std::string openssl_failure(std::string_view context);

}  // namespace orvane
