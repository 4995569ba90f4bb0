#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// How hard a password is to guess, in the four bands both faces show.
enum class PasswordStrength { Poor, Weak, Good, Excellent };

struct PasswordEstimate {
    double bits = 0.0;  // the estimator's entropy, in bits
    PasswordStrength strength = PasswordStrength::Poor;
};

// Only the first characters of a password are estimated: the estimator's work grows with the
// length, and by this many characters any password that is not one long repetition is Excellent
// already. A pasted page of text must not hold up the window.
inline constexpr std::size_t STRENGTH_ESTIMATE_MAX_CHARS = 100;

// Estimates a password given as UTF-8 text. The estimator sees a wiped copy of at most
// STRENGTH_ESTIMATE_MAX_CHARS characters.
PasswordEstimate estimate_password_strength(std::string_view password);

// "Poor" under 40 bits, "Weak" under 65, "Good" under 100, "Excellent" from 100.
PasswordStrength strength_of_bits(double bits);
const char* strength_word(PasswordStrength strength);

}  // namespace orvane
