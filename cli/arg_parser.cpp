#include "cli/arg_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace orvane {

namespace {

// Help layout: an 80-column terminal less a margin of two, help texts starting at column 24
// at most.
constexpr std::size_t kWidth = 78;
constexpr std::size_t kMaxHelpPosition = 24;
constexpr std::string_view kUsagePrefix = "usage: ";

// A command line that does not fit; reported by `parser` with its usage.
struct UsageError {
    const ArgParser* parser;
    std::string message;
};

// The help option was met; `parser` prints its help.
struct HelpRequest {
    const ArgParser* parser;
};

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += parts[i];
    }
    return joined;
}

// Quotes a value for an error message the way users of such tools are used to: 'value', or
// "value" when it holds a single quote and no double quote; control characters escaped.
std::string quoted(const std::string& text) {
    const bool has_single = text.find('\'') != std::string::npos;
    const bool has_double = text.find('"') != std::string::npos;
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string result(1, quote);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            result += '\\';
            result += c;
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\r') {
            result += "\\r";
        } else if (c == '\t') {
            result += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0f];
        } else {
            result += c;
        }
    }
    result += quote;
    return result;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "-5", "-0.5", "-.5": arguments that read as negative numbers rather than options.
bool looks_like_negative_number(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') {
        return false;
    }
    const std::string_view body = arg.substr(1);
    const auto dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    if (!std::all_of(whole.begin(), whole.end(), is_digit)) {
        return false;
    }
    if (dot == std::string_view::npos) {
        return !whole.empty();
    }
    const std::string_view fraction = body.substr(dot + 1);
    return !fraction.empty() && std::all_of(fraction.begin(), fraction.end(), is_digit);
}

// A whole number in decimal: surrounding blanks, a sign, and single underscores between digits
// are accepted.
std::optional<long long> parse_integer(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    std::string digits;
    if (text.front() == '-' || text.front() == '+') {
        if (text.front() == '-') {
            digits += '-';
        }
        text.remove_prefix(1);
    }
    bool previous_was_digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            digits += text[i];
            previous_was_digit = true;
        } else if (text[i] == '_' && previous_was_digit && i + 1 < text.size() &&
                   is_digit(text[i + 1])) {
            previous_was_digit = false;
        } else {
            return std::nullopt;
        }
    }
    if (!previous_was_digit) {
        return std::nullopt;
    }
    long long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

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
    std::size_t line_length = (prefix != nullptr ? prefix->size() : indent.size()) - 1;
    for (const auto& part : parts) {
        if (line_length + 1 + part.size() > kWidth && !line.empty()) {
            lines.push_back(indent + join(line, " "));
            line.clear();
            line_length = indent.size() - 1;
        }
        line.push_back(part);
        line_length += part.size() + 1;
    }
    if (!line.empty()) {
        lines.push_back(indent + join(line, " "));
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

bool takes_value(OptionKind kind) {
    return kind == OptionKind::Text || kind == OptionKind::Integer;
}

}  // namespace

// ---- ParsedArgs ---------------------------------------------------------------------------------

bool ParsedArgs::has(const std::string& name) const { return values.count(name) > 0; }

std::optional<std::string> ParsedArgs::text(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) {
        return std::nullopt;
    }
    if (const auto* value = std::get_if<std::string>(&found->second)) {
        return *value;
    }
    throw std::logic_error("option '" + name + "' does not hold text");
}

long long ParsedArgs::integer(const std::string& name) const {
    const auto found = values.find(name);
    if (found != values.end()) {
        if (const auto* value = std::get_if<long long>(&found->second)) {
            return *value;
        }
    }
    throw std::logic_error("option '" + name + "' does not hold an integer");
}

bool ParsedArgs::flag(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) {
        return false;
    }
    if (const auto* value = std::get_if<bool>(&found->second)) {
        return *value;
    }
    throw std::logic_error("option '" + name + "' is not a flag");
}

// ---- ArgParser ----------------------------------------------------------------------------------

struct ArgParser::Command {
    std::string name;
    std::string help;
    std::unique_ptr<ArgParser> parser;
};

struct ArgParser::State {
    std::vector<std::string> extras;  // arguments no parser understood, in order
    const ArgParser* innermost = nullptr;
};

struct ArgParser::Token {
    enum class Kind { Positional, EndOfOptions, Option, Unknown };
    Kind kind = Kind::Positional;
    std::size_t option = 0;
    std::string option_string;
    std::optional<std::string> explicit_arg;  // the part after "=" or after a short option
};

ArgParser::ArgParser(std::string prog, std::string description)
    : prog_(std::move(prog)), description_(std::move(description)) {
    add_option({.flags = {"-h", "--help"},
                .dest = "help",
                .kind = OptionKind::Help,
                .help = "show this help message and exit"});
}

ArgParser::~ArgParser() = default;
ArgParser::ArgParser(ArgParser&&) noexcept = default;
ArgParser& ArgParser::operator=(ArgParser&&) noexcept = default;

std::string ArgParser::add_option(OptionDefinition definition) {
    if (definition.flags.empty()) {
        throw std::invalid_argument("an option needs at least one flag");
    }
    for (const auto& flag : definition.flags) {
        if (flag.size() < 2 || flag[0] != '-' || flag == "--") {
            throw std::invalid_argument("not an option flag: " + flag);
        }
        if (find_exact(flag)) {
            throw std::invalid_argument("option flag defined twice: " + flag);
        }
    }
    if (definition.dest.empty()) {
        const auto long_flag = std::find_if(definition.flags.begin(), definition.flags.end(),
                                            [](const std::string& f) { return f[1] == '-'; });
        const std::string& source =
            long_flag != definition.flags.end() ? *long_flag : definition.flags.front();
        definition.dest = source.substr(source.find_first_not_of('-'));
        std::replace(definition.dest.begin(), definition.dest.end(), '-', '_');
    }
    if (!definition.required && !definition.default_value && definition.kind == OptionKind::Flag) {
        definition.default_value = false;
    }
    options_.push_back(std::move(definition));
    return options_.back().dest;
}

void ArgParser::add_exclusive_group(const std::vector<std::string>& dests, bool required) {
    Group group;
    group.required = required;
    for (const auto& dest : dests) {
        const auto found =
            std::find_if(options_.begin(), options_.end(),
                         [&](const OptionDefinition& defined) { return defined.dest == dest; });
        if (found == options_.end()) {
            throw std::invalid_argument("no option named " + dest);
        }
        group.members.push_back(static_cast<std::size_t>(found - options_.begin()));
    }
    groups_.push_back(std::move(group));
}

void ArgParser::set_commands(std::string dest, std::string help) {
    commands_dest_ = std::move(dest);
    commands_help_ = std::move(help);
}

ArgParser& ArgParser::add_command(const std::string& name, std::string help) {
    commands_.push_back({name, std::move(help), std::make_unique<ArgParser>(prog_ + " " + name)});
    return *commands_.back().parser;
}

std::optional<std::size_t> ArgParser::find_exact(std::string_view option_string) const {
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const auto& flags = options_[k].flags;
        if (std::find(flags.begin(), flags.end(), option_string) != flags.end()) {
            return k;
        }
    }
    return std::nullopt;
}

ArgParser::Token ArgParser::classify(const std::string& arg) const {
    using Kind = Token::Kind;
    if (arg.empty() || arg[0] != '-') {
        return {};
    }
    if (const auto exact = find_exact(arg)) {
        return {Kind::Option, *exact, arg, std::nullopt};
    }
    if (arg.size() == 1) {
        return {};
    }
    const auto equals = arg.find('=');
    if (equals != std::string::npos) {
        const std::string name = arg.substr(0, equals);
        if (const auto exact = find_exact(name)) {
            return {Kind::Option, *exact, name, arg.substr(equals + 1)};
        }
    }

    std::vector<Token> matches;
    if (arg[1] == '-') {
        // Long options may be shortened to any prefix that names only one of them.
        const std::string prefix = arg.substr(0, equals);
        std::optional<std::string> explicit_arg;
        if (equals != std::string::npos) {
            explicit_arg = arg.substr(equals + 1);
        }
        for (std::size_t k = 0; k < options_.size(); ++k) {
            for (const auto& flag : options_[k].flags) {
                if (flag.starts_with(prefix)) {
                    matches.push_back({Kind::Option, k, flag, explicit_arg});
                }
            }
        }
    } else {
        // A short option may carry its value attached: "-ovalue".
        const std::string short_flag = arg.substr(0, 2);
        for (std::size_t k = 0; k < options_.size(); ++k) {
            for (const auto& flag : options_[k].flags) {
                if (flag == short_flag) {
                    matches.push_back({Kind::Option, k, flag, arg.substr(2)});
                } else if (flag.starts_with(arg)) {
                    matches.push_back({Kind::Option, k, flag, std::nullopt});
                }
            }
        }
    }
    if (matches.size() > 1) {
        std::vector<std::string> names;
        for (const auto& match : matches) {
            names.push_back(match.option_string);
        }
        throw UsageError{this, "ambiguous option: " + arg + " could match " + join(names, ", ")};
    }
    if (matches.size() == 1) {
        return matches.front();
    }

    if (looks_like_negative_number(arg)) {
        const bool has_numeric_options =
            std::any_of(options_.begin(), options_.end(), [](const OptionDefinition& defined) {
                return std::any_of(defined.flags.begin(), defined.flags.end(),
                                   looks_like_negative_number);
            });
        if (!has_numeric_options) {
            return {};
        }
    }
    if (arg.find(' ') != std::string::npos) {
        return {};
    }
    return {Kind::Unknown, 0, arg, std::nullopt};
}

std::string ArgParser::option_name(std::size_t option) const {
    return join(options_[option].flags, "/");
}

void ArgParser::take_value(std::size_t option, const std::string& raw, ParsedArgs& out) const {
    const OptionDefinition& definition = options_[option];
    ParsedValue value;
    if (definition.kind == OptionKind::Integer) {
        const auto number = parse_integer(raw);
        if (!number) {
            throw UsageError{
                this, "argument " + option_name(option) + ": invalid int value: " + quoted(raw)};
        }
        value = *number;
    } else {
        value = raw;
    }
    if (!definition.choices.empty() &&
        std::find(definition.choices.begin(), definition.choices.end(), raw) ==
            definition.choices.end()) {
        std::vector<std::string> allowed;
        for (const auto& choice : definition.choices) {
            allowed.push_back(quoted(choice));
        }
        throw UsageError{this, "argument " + option_name(option) + ": invalid choice: " +
                                   quoted(raw) + " (choose from " + join(allowed, ", ") + ")"};
    }
    out.values[definition.dest] = std::move(value);
}

void ArgParser::parse_into(const std::vector<std::string>& args, ParsedArgs& out,
                           State& state) const {
    using Kind = Token::Kind;
    state.innermost = this;

    // Every argument is classified first, so an ambiguous option is reported before anything else.
    std::vector<Token> tokens;
    bool options_ended = false;
    for (const auto& arg : args) {
        if (options_ended) {
            tokens.push_back({});
        } else if (arg == "--") {
            tokens.push_back({Kind::EndOfOptions, 0, {}, std::nullopt});
            options_ended = true;
        } else {
            tokens.push_back(classify(arg));
        }
    }

    std::vector<bool> seen(options_.size(), false);
    const auto record = [&](std::size_t option, const std::optional<std::string>& raw) {
        const OptionDefinition& definition = options_[option];
        if (definition.kind == OptionKind::Help) {
            throw HelpRequest{this};
        }
        if (definition.kind == OptionKind::Flag) {
            out.values[definition.dest] = true;
        } else {
            take_value(option, *raw, out);
        }
        for (const auto& group : groups_) {
            if (std::find(group.members.begin(), group.members.end(), option) ==
                group.members.end()) {
                continue;
            }
            for (const auto other : group.members) {
                if (other != option && seen[other]) {
                    throw UsageError{this, "argument " + option_name(option) +
                                               ": not allowed with argument " + option_name(other)};
                }
            }
        }
        seen[option] = true;
    };

    std::size_t i = 0;
    while (i < tokens.size()) {
        const Token& token = tokens[i];
        if (token.kind == Kind::EndOfOptions) {
            ++i;
            continue;
        }
        if (token.kind == Kind::Unknown) {
            state.extras.push_back(args[i]);
            ++i;
            continue;
        }
        if (token.kind == Kind::Positional) {
            if (commands_.empty() || !out.action.empty()) {
                state.extras.push_back(args[i]);
                ++i;
                continue;
            }
            const auto command = std::find_if(commands_.begin(), commands_.end(),
                                              [&](const Command& c) { return c.name == args[i]; });
            if (command == commands_.end()) {
                std::vector<std::string> names;
                for (const auto& c : commands_) {
                    names.push_back(quoted(c.name));
                }
                throw UsageError{this, "argument " + commands_dest_ +
                                           ": invalid choice: " + quoted(args[i]) +
                                           " (choose from " + join(names, ", ") + ")"};
            }
            out.action = command->name;
            command->parser->parse_into(
                {args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()}, out, state);
            break;
        }

        // An option: collect what it stands for (a run of grouped short flags stands for several)
        // and carry them out in order once the whole argument is understood.
        std::vector<std::pair<std::size_t, std::optional<std::string>>> actions;
        std::size_t option = token.option;
        std::string option_string = token.option_string;
        std::optional<std::string> explicit_arg = token.explicit_arg;
        std::size_t next = i + 1;
        while (true) {
            const bool wants_value = takes_value(options_[option].kind);
            if (!explicit_arg) {
                if (wants_value) {
                    if (next >= tokens.size() || tokens[next].kind != Kind::Positional) {
                        throw UsageError{
                            this, "argument " + option_name(option) + ": expected one argument"};
                    }
                    actions.emplace_back(option, args[next]);
                    ++next;
                } else {
                    actions.emplace_back(option, std::nullopt);
                }
                break;
            }
            if (wants_value) {
                actions.emplace_back(option, explicit_arg);
                break;
            }
            const bool is_short = option_string[1] != '-';
            std::optional<std::size_t> following;
            if (is_short && !explicit_arg->empty()) {
                following = find_exact(std::string{'-', explicit_arg->front()});
            }
            if (!following) {
                throw UsageError{this, "argument " + option_name(option) +
                                           ": ignored explicit argument " + quoted(*explicit_arg)};
            }
            actions.emplace_back(option, std::nullopt);
            option = *following;
            option_string = std::string{'-', explicit_arg->front()};
            explicit_arg = explicit_arg->size() > 1
                               ? std::optional<std::string>(explicit_arg->substr(1))
                               : std::nullopt;
        }
        for (const auto& [action_option, raw] : actions) {
            record(action_option, raw);
        }
        i = next;
    }

    std::vector<std::string> missing;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        if (options_[k].required && !seen[k]) {
            missing.push_back(option_name(k));
        }
    }
    if (!missing.empty()) {
        throw UsageError{this, "the following arguments are required: " + join(missing, ", ")};
    }
    for (const auto& group : groups_) {
        const bool any_seen = std::any_of(group.members.begin(), group.members.end(),
                                          [&](std::size_t k) { return seen[k]; });
        if (group.required && !any_seen) {
            std::vector<std::string> names;
            for (const auto k : group.members) {
                names.push_back(option_name(k));
            }
            throw UsageError{this, "one of the arguments " + join(names, " ") + " is required"};
        }
    }
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const OptionDefinition& definition = options_[k];
        if (!seen[k] && definition.default_value && !out.values.contains(definition.dest)) {
            out.values[definition.dest] = *definition.default_value;
        }
    }
}

ParseOutcome ArgParser::parse(const std::vector<std::string>& args) const {
    State state;
    ParsedArgs parsed;
    try {
        parse_into(args, parsed, state);
        if (!state.extras.empty()) {
            throw UsageError{state.innermost, "unrecognized arguments: " + join(state.extras, " ")};
        }
    } catch (const HelpRequest& request) {
        return {std::nullopt, 0, request.parser->format_help(), {}};
    } catch (const UsageError& error) {
        return {std::nullopt,
                2,
                {},
                error.parser->format_usage() + error.parser->prog() + ": error: " + error.message +
                    "\n"};
    }
    return {std::move(parsed), 0, {}, {}};
}

// ---- usage and help -----------------------------------------------------------------------------

std::string ArgParser::value_metavar(std::size_t option) const {
    const OptionDefinition& definition = options_[option];
    if (!definition.metavar.empty()) {
        return definition.metavar;
    }
    if (!definition.choices.empty()) {
        return "{" + join(definition.choices, ",") + "}";
    }
    std::string upper = definition.dest;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string ArgParser::usage_part(std::size_t option) const {
    const OptionDefinition& definition = options_[option];
    std::string part = definition.flags.front();
    if (takes_value(definition.kind)) {
        part += " " + value_metavar(option);
    }
    return part;
}

std::string ArgParser::invocation(std::size_t option) const {
    const OptionDefinition& definition = options_[option];
    if (!takes_value(definition.kind)) {
        return join(definition.flags, ", ");
    }
    std::vector<std::string> forms;
    for (const auto& flag : definition.flags) {
        forms.push_back(flag + " " + value_metavar(option));
    }
    return join(forms, ", ");
}

std::string ArgParser::commands_metavar() const {
    std::vector<std::string> names;
    for (const auto& command : commands_) {
        names.push_back(command.name);
    }
    return "{" + join(names, ",") + "}";
}

std::string ArgParser::format_usage() const {
    std::vector<std::string> option_parts;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
            return std::find(g.members.begin(), g.members.end(), k) != g.members.end();
        });
        if (group == groups_.end()) {
            const bool required = options_[k].required;
            option_parts.push_back(required ? usage_part(k) : "[" + usage_part(k) + "]");
            continue;
        }
        // A group is shown once, where its first member stands.
        if (group->members.front() != k) {
            continue;
        }
        std::vector<std::string> members;
        for (const auto member : group->members) {
            members.push_back(usage_part(member));
        }
        const std::string body = join(members, " | ");
        option_parts.push_back(group->required ? "(" + body + ")" : "[" + body + "]");
    }
    std::vector<std::string> positional_parts;
    if (!commands_.empty()) {
        positional_parts.push_back(commands_metavar() + " ...");
    }

    std::vector<std::string> all_parts = option_parts;
    all_parts.insert(all_parts.end(), positional_parts.begin(), positional_parts.end());
    std::string usage = prog_;
    if (!all_parts.empty()) {
        usage += " " + join(all_parts, " ");
    }
    if (kUsagePrefix.size() + usage.size() <= kWidth) {
        return std::string(kUsagePrefix) + usage + "\n";
    }

    // Too long for one line: continue under the first part after the program name, or under the
    // program name itself when that is long.
    const std::string prefix(kUsagePrefix);
    std::vector<std::string> lines;
    if ((prefix.size() + prog_.size()) * 4 <= kWidth * 3) {
        const std::string indent(prefix.size() + prog_.size() + 1, ' ');
        std::vector<std::string> first = {prog_};
        const auto& leading = option_parts.empty() ? positional_parts : option_parts;
        first.insert(first.end(), leading.begin(), leading.end());
        lines = usage_lines(first, indent, &prefix);
        if (!option_parts.empty() && !positional_parts.empty()) {
            const auto rest = usage_lines(positional_parts, indent, nullptr);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
    } else {
        const std::string indent(prefix.size(), ' ');
        lines = usage_lines(all_parts, indent, nullptr);
        if (lines.size() > 1) {
            lines = usage_lines(option_parts, indent, nullptr);
            const auto rest = usage_lines(positional_parts, indent, nullptr);
            lines.insert(lines.end(), rest.begin(), rest.end());
        }
        lines.insert(lines.begin(), prog_);
    }
    return prefix + join(lines, "\n") + "\n";
}

std::string ArgParser::format_help() const {
    // Help texts start in one column for the whole page: after the longest invocation, but no
    // further right than kMaxHelpPosition.
    std::size_t longest = 0;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        longest = std::max(longest, invocation(k).size() + 2);
    }
    if (!commands_.empty()) {
        longest = std::max(longest, commands_metavar().size() + 2);
        for (const auto& command : commands_) {
            longest = std::max(longest, command.name.size() + 4);
        }
    }
    const std::size_t help_position = std::min(longest + 2, kMaxHelpPosition);

    std::vector<std::string> blocks;
    blocks.push_back(format_usage());
    if (!description_.empty()) {
        blocks.push_back(join(wrap_words(description_, kWidth), "\n") + "\n");
    }
    if (!commands_.empty()) {
        std::string block = "positional arguments:\n";
        block += help_entry(commands_metavar(), commands_help_, 2, help_position);
        for (const auto& command : commands_) {
            block += help_entry(command.name, command.help, 4, help_position);
        }
        blocks.push_back(block);
    }
    std::string block = "options:\n";
    for (std::size_t k = 0; k < options_.size(); ++k) {
        block += help_entry(invocation(k), options_[k].help, 2, help_position);
    }
    blocks.push_back(block);
    return join(blocks, "\n");
}

}  // namespace orvane
