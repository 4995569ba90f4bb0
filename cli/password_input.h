#pragma once

#include <optional>
#include <string>

#include "engine/secret.h"

namespace orvane {

// The value "-" means: read the password from standard input (one line, its line break removed),
// prompting "Password: " on standard error without echo when standard input is a terminal. Any
// other value is the password itself. Keeps passwords off the process list.
SecretString resolve_password_argument(const std::string& value);

}  // namespace orvane
