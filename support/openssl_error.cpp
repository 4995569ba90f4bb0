/*
 * Turns OpenSSL's queued errors into message text. Both public functions drain the queue through
 * take_queued_errors(), so a second call for the same failure finds nothing left to describe.
 */
#include "support/openssl_error.h"

#include <openssl/err.h>

#include <vector>

namespace orvane {
namespace {

std::vector<std::string> take_queued_errors() {
    std::vector<std::string> descriptions;
    // ERR_get_error() removes the oldest entry and returns 0 once the queue is empty, which ends
    // the loop and leaves the list in oldest-first order.
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        descriptions.emplace_back(buffer);
    }
    return descriptions;
}

}  // namespace

std::string openssl_error_text(std::string_view fallback) {
    const std::vector<std::string> descriptions = take_queued_errors();
    if (descriptions.empty()) return std::string(fallback);
    std::string text;
    for (const std::string& description : descriptions) {
        if (!text.empty()) text += "; ";
        text += description;
    }
    return text;
}

std::string openssl_failure(std::string_view context) {
    const std::vector<std::string> descriptions = take_queued_errors();
    std::string text(context);
    if (!descriptions.empty()) text += ": " + descriptions.back();
    return text;
}

}  // namespace orvane
