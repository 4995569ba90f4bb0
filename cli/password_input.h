#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "cli/arg_parser.h"
#include "support/secret.h"

namespace orvane {

// A password typed twice that differed; its text is "Passwords do not match.".
struct PasswordMismatch : std::runtime_error {
    PasswordMismatch() : std::runtime_error("Passwords do not match.") {}
};

// A password file or descriptor that could not be read; the text says which and why.
struct PasswordSourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value "-" means: read the password from standard input (one line, its line break removed),
// prompting "Password: " on standard error without echo when standard input is a terminal, and
// with `confirm` asking a second time ("Confirm password: ") and throwing PasswordMismatch when
// the two differ. Any other value is the password itself. Keeps passwords off the process list.
SecretString resolve_password_argument(const std::string& value, bool confirm = false);

// The first line of a file, without its line ending. A file that group or others may read gets
// one warning naming it (log and standard error). Throws PasswordSourceError.
SecretString read_password_file(const std::string& path);

// What an open descriptor holds up to its first line ending, without it; the descriptor is closed
// afterwards. Throws PasswordSourceError.
SecretString read_password_fd(long long fd);

// The password a command was given through --password, --password-file or --password-fd (the
// grammar lets at most one through); nothing when none of them was. Only a password typed at a
// terminal is confirmed.
std::optional<SecretString> password_from_options(const ParsedArgs& args, bool confirm);

// The password of the key file `key_file` through --key-password-file or --key-password-fd, read
// as those of the password are. Without either, and only when standard input is a terminal and
// the key file turns out to be protected, it is asked for without echo ("Password for
// {basename}: "). Empty when none was given or asked for.
SecretString key_password_from_options(const ParsedArgs& args, const std::string& key_file);

}  // namespace orvane
