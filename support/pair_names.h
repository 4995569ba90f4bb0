#pragma once

#include <string>
#include <string_view>

namespace orvane {

// How the two files of a pair are named: the payload `<name>.enc`, and beside it its sidecar
// `<name>.enc.meta`. Paths go in and come out as text, so folders travel along unchanged.

inline constexpr std::string_view kPayloadSuffix = ".enc";
inline constexpr std::string_view kSidecarSuffix = ".meta";

// Whether a name (or path) is a payload's: it ends in ".enc". Case counts.
inline bool is_payload_name(std::string_view name) { return name.ends_with(kPayloadSuffix); }

// The payload a file is encrypted into.
inline std::string payload_name_for(std::string_view name) {
    return std::string(name) + std::string(kPayloadSuffix);
}

// The sidecar that goes with a payload.
inline std::string sidecar_name_for(std::string_view payload) {
    return std::string(payload) + std::string(kSidecarSuffix);
}

// The name a payload decrypts to: its own without ".enc". Only for a payload's name.
inline std::string decrypted_name_for(std::string_view payload) {
    return std::string(payload.substr(0, payload.size() - kPayloadSuffix.size()));
}

}  // namespace orvane
