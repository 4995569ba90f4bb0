#pragma once

#include <string_view>
#include <vector>

#include "cli/arg_parser.h"

namespace orvane {

// The name the usage and error texts give the program.
inline constexpr std::string_view CLI_PROGRAM_NAME = "orvane";

// The command words. Any other first argument, or none, starts the window.
inline constexpr std::string_view ENCRYPT_COMMAND = "encrypt";
inline constexpr std::string_view DECRYPT_COMMAND = "decrypt";
inline constexpr std::string_view GEN_RSA_COMMAND = "gen-rsa";
inline constexpr std::string_view VERIFY_COMMAND = "verify";
inline constexpr std::string_view RECIPIENTS_COMMAND = "recipients";

bool is_command_word(std::string_view word);

// The parser of every command and its options; the one place they are declared.
ArgParser build_command_parser(std::string_view prog = CLI_PROGRAM_NAME);

// Parses the arguments after the program name. Never prints and never exits: on help or a usage
// error the outcome holds no args, and the caller prints `out`/`err` and exits with
// `exit_status`.
ParseOutcome parse_command_line(const std::vector<std::string>& args,
                                std::string_view prog = CLI_PROGRAM_NAME);

}  // namespace orvane
