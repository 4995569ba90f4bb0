/*
 * Renders a parser's usage line and help page as plain text. usage_text tries everything on one
 * line first and falls back to wrapped_usage_lines, which packs whole parts through usage_lines.
 * help_text puts that usage at the top, then runs the commands and options through help_entry with
 * one column worked out beforehand by help_position. The functions keep no state: they read the
 * parser and return strings, and widths are counted in bytes.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

// Help layout: an 80-column terminal less a margin of two, help texts starting at column 24
// at most.
constexpr std::size_t kWidth = 78;
// The cap also keeps kWidth - help_position in help_entry from wrapping below zero, as both are
// unsigned: 78 - 24 leaves at least 54 columns for help texts.
constexpr std::size_t kMaxHelpPosition = 24;
constexpr std::string_view kUsagePrefix = "usage: ";

// Fills each line greedily. Blanks, tabs and line breaks all separate words and runs of them
// collapse to one blank, so the layout of the input is lost. Empty or blank text gives no lines at
// all, which help_entry tests for.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto start = text.find_first_not_of(" \t\n", pos);
        if (start == std::string_view::npos) {
            break;
        }
        auto stop = text.find_first_of(" \t\n", start);
        if (stop == std::string_view::npos) {
            stop = text.size();
        }
        const std::string_view word = text.substr(start, stop - start);
        // The 1 is the blank before the word. A word longer than width is not split: it gets a
        // line of its own that runs over, and the test for an empty line keeps a blank line from
        // being pushed ahead of it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
        pos = stop;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Fills usage lines with whole parts; the first line of a block with a prefix starts without the
// indent, since the prefix and the program name stand there.
std::vector<std::string> usage_lines(const std::vector<std::string>& parts,
                                     const std::string& indent, const std::string* prefix) {
    std::vector<std::string> lines;
    std::vector<std::string> line;
    // Starts one short because each part adds its size plus one for a blank, and the first part
    // has no blank before it. With "usage: " (7) and a program name of 4, the count goes 6 + 5 =
    // 11, the true width.
    std::size_t line_length = (prefix != nullptr ? prefix->size() : indent.size()) - 1;
    for (const auto& part : parts) {
        if (line_length + 1 + part.size() > kWidth && !line.empty()) {
            lines.push_back(indent + join_texts(line, " "));
            line.clear();
            line_length = indent.size() - 1;
        }
        line.push_back(part);
        line_length += part.size() + 1;
    }
    if (!line.empty()) {
        lines.push_back(indent + join_texts(line, " "));
    }
    if (prefix != nullptr && !lines.empty()) {
        lines.front().erase(0, indent.size());
    }
    return lines;
}

std::string help_entry(const std::string& invocation, const std::string& help, std::size_t indent,
                       std::size_t help_position) {
    const std::string lead(indent, ' ');
    const auto lines = wrap_words(help, std::max<std::size_t>(kWidth - help_position, 11));
    if (lines.empty()) {
        return lead + invocation + "\n";
    }
    // help_position() counts the indent and a gap of two for each entry, so this does not go below
    // zero. At position 24 and indent 2 it is 20: "-h, --help" (10) is padded and shares its line
    // with the help, while "-i INPUT, --input INPUT" (23) stands alone and its help begins on the
    // next line.
    const std::size_t invocation_width = help_position - indent - 2;
    std::string entry;
    std::size_t first_help_line = 0;
    if (invocation.size() <= invocation_width) {
        entry = lead + invocation + std::string(invocation_width - invocation.size(), ' ') + "  " +
                lines.front() + "\n";
        first_help_line = 1;
    } else {
        entry = lead + invocation + "\n";
    }
    for (std::size_t i = first_help_line; i < lines.size(); ++i) {
        entry += std::string(help_position, ' ') + lines[i] + "\n";
    }
    return entry;
}

// Names the value by the first of these that is set: metavar, the choices as "{a,b}", or dest in
// capitals.
std::string value_metavar(const OptionDefinition& definition) {
    if (!definition.metavar.empty()) {
        return definition.metavar;
    }
    if (!definition.choices.empty()) {
        return "{" + join_texts(definition.choices, ",") + "}";
    }
    std::string upper = definition.dest;
    // toupper is undefined for negative values other than EOF, and a plain char can hold them;
    // hence the unsigned char parameter.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// "-i INPUT": the first flag, with the value it takes.
std::string usage_part(const OptionDefinition& definition) {
    std::string part = definition.flags.front();
    if (takes_value(definition.kind)) {
        part += " " + value_metavar(definition);
    }
    return part;
}

// "-i INPUT, --input INPUT": every flag, as the help lists it.
std::string invocation(const OptionDefinition& definition) {
    if (!takes_value(definition.kind)) {
        return join_texts(definition.flags, ", ");
    }
    std::vector<std::string> forms;
    for (const auto& flag : definition.flags) {
        forms.push_back(flag + " " + value_metavar(definition));
    }
    return join_texts(forms, ", ");
}

std::string commands_metavar(const ArgParser& parser) {
    std::vector<std::string> names;
    for (const auto& command : parser.commands()) {
        names.push_back(command.name);
    }
    return "{" + join_texts(names, ",") + "}";
}

// The options in declaration order: "[-x]" for an optional one, "-x" for a required one, and an
// exclusive group once, where its first member stands, as "(-a | -b)" or "[-a | -b]".
std::vector<std::string> option_usage_parts(const ArgParser& parser) {
    const auto& options = parser.options();
    const auto& groups = parser.exclusive_groups();
    std::vector<std::string> parts;
    for (std::size_t k = 0; k < options.size(); ++k) {
        // Group members are positions in options(), so the index k is looked up and not the option
        // itself.
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const ExclusiveGroup& g) {
            return std::find(g.members.begin(), g.members.end(), k) != g.members.end();
        });
        if (group == groups.end()) {
            const std::string part = usage_part(options[k]);
            parts.push_back(options[k].required ? part : "[" + part + "]");
            continue;
        }
        // The whole group is written at its front member and the others add nothing: with members
        // 1 and 3, k = 1 gives "[-a | -b]" and k = 3 is skipped.
        if (group->members.front() != k) {
            continue;
        }
        std::vector<std::string> members;
        for (const auto member : group->members) {
            members.push_back(usage_part(options[member]));
        }
        const std::string body = join_texts(members, " | ");
        parts.push_back(group->required ? "(" + body + ")" : "[" + body + "]");
    }
    return parts;
}

// A usage too long for one line: continued under the first part after the program name, or
// under the program name itself when that is long. The positional parts start a line of their
// own once the options took more than one.
std::vector<std::string> wrapped_usage_lines(const std::string& prog,
                                             const std::vector<std::string>& option_parts,
                                             const std::vector<std::string>& positional_parts) {
    const std::string prefix(kUsagePrefix);
    std::vector<std::string> lines;
    // Three quarters of the width in whole numbers: 78 * 3 = 234, so prefix and name may take up
    // to 58 columns, which is a name of 51 characters. Beyond that, parts aligned after the name
    // would have too little room.
    if ((prefix.size() + prog.size()) * 4 <= kWidth * 3) {
        const std::string indent(prefix.size() + prog.size() + 1, ' ');
        std::vector<std::string> first = {prog};
        const auto& leading = option_parts.empty() ? positional_parts : option_parts;
        first.insert(first.end(), leading.begin(), leading.end());
        lines = usage_lines(first, indent, &prefix);
        // Positionals start on a fresh line here whenever there are options too, even if the
        // options filled just one line.
        if (!option_parts.empty() && !positional_parts.empty()) {
            const auto rest = usage_lines(positional_parts, indent, nullptr);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
        return lines;
    }
    const std::string indent(prefix.size(), ' ');
    std::vector<std::string> all_parts = option_parts;
    all_parts.insert(all_parts.end(), positional_parts.begin(), positional_parts.end());
    lines = usage_lines(all_parts, indent, nullptr);
    // A single line of parts is kept as it is. More than one means a second pass, with options and
    // positionals laid out separately so that no line mixes them.
    if (lines.size() > 1) {
        lines = usage_lines(option_parts, indent, nullptr);
        const auto rest = usage_lines(positional_parts, indent, nullptr);
        lines.insert(lines.end(), rest.begin(), rest.end());
    }
    lines.insert(lines.begin(), prog);
    return lines;
}

// Help texts start in one column for the whole page: after the longest invocation, but no
// further right than kMaxHelpPosition.
std::size_t help_position(const ArgParser& parser) {
    // Each candidate is the entry's text plus its indent, 2 or 4. These must match the indents
    // help_text passes to help_entry.
    std::size_t longest = 0;
    for (const auto& definition : parser.options()) {
        longest = std::max(longest, invocation(definition).size() + 2);
    }
    if (!parser.commands().empty()) {
        longest = std::max(longest, commands_metavar(parser).size() + 2);
        for (const auto& command : parser.commands()) {
            longest = std::max(longest, command.name.size() + 4);
        }
    }
    // Two more blanks separate the columns. A longest invocation of 10 gives 10 + 2 + 2 = 14; one
    // of 23 gives 27, cut to 24.
    return std::min(longest + 2, kMaxHelpPosition);
}

}  // namespace

std::string join_texts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += parts[i];
    }
    return joined;
}

std::string usage_text(const ArgParser& parser) {
    const std::vector<std::string> option_parts = option_usage_parts(parser);
    std::vector<std::string> positional_parts;
    if (!parser.commands().empty()) {
        positional_parts.push_back(commands_metavar(parser) + " ...");
    }

    std::vector<std::string> all_parts = option_parts;
    all_parts.insert(all_parts.end(), positional_parts.begin(), positional_parts.end());
    std::string usage = parser.prog();
    if (!all_parts.empty()) {
        usage += " " + join_texts(all_parts, " ");
    }
    // The line break is not counted, so a usage of exactly 78 columns still fits.
    if (kUsagePrefix.size() + usage.size() <= kWidth) {
        return std::string(kUsagePrefix) + usage + "\n";
    }
    const auto lines = wrapped_usage_lines(parser.prog(), option_parts, positional_parts);
    return std::string(kUsagePrefix) + join_texts(lines, "\n") + "\n";
}

std::string help_text(const ArgParser& parser) {
    const std::size_t position = help_position(parser);
    std::vector<std::string> blocks;
    blocks.push_back(usage_text(parser));
    if (!parser.description().empty()) {
        blocks.push_back(join_texts(wrap_words(parser.description(), kWidth), "\n") + "\n");
    }
    if (!parser.commands().empty()) {
        std::string block = "positional arguments:\n";
        block += help_entry(commands_metavar(parser), parser.commands_help(), 2, position);
        for (const auto& command : parser.commands()) {
            block += help_entry(command.name, command.help, 4, position);
        }
        blocks.push_back(block);
    }
    std::string block = "options:\n";
    for (const auto& definition : parser.options()) {
        block += help_entry(invocation(definition), definition.help, 2, position);
    }
    blocks.push_back(block);
    // Each block ends with its own line break, so joining with another leaves one blank line
    // between them.
    return join_texts(blocks, "\n");
}

}  // namespace orvane
