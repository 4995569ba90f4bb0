#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "support/secret.h"

namespace orvane {

// A password typed twice that differed; its text is "Passwords do not match.".
struct PasswordMismatch : std::runtime_error {
    PasswordMismatch() : std::runtime_error("Passwords do not match.") {}
};

// The value "-" means: read the password from standard input (one line, its line break removed),
// prompting "Password: " on standard error without echo when standard input is a terminal, and
// with `confirm` asking a second time ("Confirm password: ") and throwing PasswordMismatch when
// the two differ. Any other value is the password itself. Keeps passwords off the process list.
SecretString resolve_password_argument(const std::string& value, bool confirm = false);

}  // namespace orvane
