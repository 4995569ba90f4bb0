#include "engine/password_strength.h"

#include <zxcvbn.h>

#include "support/secret.h"

namespace orvane {

namespace {

// The byte length of the first `max_chars` characters of UTF-8 text; a cut never splits a
// character.
std::size_t prefix_length(std::string_view text, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts_char && chars++ == max_chars) return i;
    }
    return text.size();
}

}  // namespace

PasswordStrength strength_of_bits(double bits) {
    if (bits < 40.0) return PasswordStrength::Poor;
    if (bits < 65.0) return PasswordStrength::Weak;
    if (bits < 100.0) return PasswordStrength::Good;
    return PasswordStrength::Excellent;
}

const char* strength_word(PasswordStrength strength) {
    switch (strength) {
        case PasswordStrength::Poor:
            return "Poor";
        case PasswordStrength::Weak:
            return "Weak";
        case PasswordStrength::Good:
            return "Good";
        case PasswordStrength::Excellent:
            break;
    }
    return "Excellent";
}

PasswordEstimate estimate_password_strength(std::string_view password) {
    // The estimator wants a terminated string; a NUL inside the password ends what it sees.
    const SecretString estimated(
        password.substr(0, prefix_length(password, STRENGTH_ESTIMATE_MAX_CHARS)));
    PasswordEstimate estimate;
    estimate.bits = ZxcvbnMatch(estimated.c_str(), nullptr, nullptr);
    estimate.strength = strength_of_bits(estimate.bits);
    return estimate;
}

}  // namespace orvane
