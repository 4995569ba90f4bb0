#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/arg_parser.h"

namespace orvane {

// The usage line of a parser, wrapped at 78 columns: "usage: ...\n".
std::string usage_text(const ArgParser& parser);

// The whole help page: usage, description, commands and options, help texts aligned in one column.
std::string help_text(const ArgParser& parser);

// `parts` with `separator` between them.
std::string join_texts(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace orvane
