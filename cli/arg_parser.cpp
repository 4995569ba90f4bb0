/*
 * Parses a command line against declared options, exclusive groups and commands, ending in parsed
 * values, a help text or a usage error. A pass classifies the arguments, carries out the options
 * in order, hands the rest to a command's parser at the command word, then checks what is required
 * and fills in defaults. Outer and command parsers write into the same ParsedArgs and State, and
 * the command's pass finishes first. Problems and help requests travel as exceptions that parse
 * turns into an outcome. Options must be declared before the groups that name them.
 */
#include "cli/arg_parser.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "cli/help_text.h"

namespace orvane {

namespace {

// A command line that does not fit; reported by `parser` with its usage.
struct UsageError {
    // Borrowed, not owned: parse catches the error while the parsers are still alive.
    const ArgParser* parser;
    std::string message;
};

// The help option was met; `parser` prints its help.
struct HelpRequest {
    const ArgParser* parser;
};

// Quotes a value for an error message the way users of such tools are used to: 'value', or
// "value" when it holds a single quote and no double quote; control characters escaped.
std::string quoted(const std::string& text) {
    const bool has_single = text.find('\'') != std::string::npos;
    const bool has_double = text.find('"') != std::string::npos;
    // The text it's comes out as "it's"; with both kinds of quote in it, single quotes are used
    // and the inner single quote gets a backslash.
    const char quote = (has_single && !has_double) ? '"' : '\'';
    std::string result(1, quote);
    for (const char c : text) {
        // Without the cast, bytes of UTF-8 text could be negative where char is signed and would
        // be taken for control characters; as unsigned they pass through unchanged.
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
            // The high four bits come first, so byte 0x1b is written as \x1b.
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

// "-5": arguments that read as negative whole numbers rather than options.
bool looks_like_negative_number(std::string_view arg) {
    // At least one digit is needed, so "-" alone does not match, and neither does "-1.5".
    return arg.size() >= 2 && arg[0] == '-' && std::all_of(arg.begin() + 1, arg.end(), is_digit);
}

// A whole number in decimal; surrounding blanks and a sign are accepted.
std::optional<long long> parse_integer(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // std::from_chars accepts a minus but no plus, so the sign is cut off and only a minus is put
    // back: "+7" is read as "7", "-7" as "-7".
    std::string digits;
    if (text.front() == '-' || text.front() == '+') {
        if (text.front() == '-') {
            digits += '-';
        }
        text.remove_prefix(1);
    }
    // With one sign removed, only digits may remain; this refuses "+", "--7" and "1 2".
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) {
        return std::nullopt;
    }
    digits += text;
    long long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // A number too large for long long is reported through `ec`, so it is refused and not wrapped.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// ---- ParsedArgs ---------------------------------------------------------------------------------

bool ParsedArgs::has(const std::string& name) const { return values.count(name) > 0; }

// Absent gives nullopt, while a value of another type throws: that is a mismatch between the
// caller and the option's declaration, not a user's mistake.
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

// Unlike text, this throws for an absent option too, so the option needs a default, must be
// required, or has to be tested with has first.
long long ParsedArgs::integer(const std::string& name) const {
    const auto found = values.find(name);
    if (found != values.end()) {
        if (const auto* value = std::get_if<long long>(&found->second)) {
            return *value;
        }
    }
    throw std::logic_error("option '" + name + "' does not hold an integer");
}

// Holds the raw texts in the order given. Defaults are stored in `values` alone, so an option that
// was not given yields an empty list here even if it has a default.
std::vector<std::string> ParsedArgs::texts(const std::string& name) const {
    const auto found = repeated.find(name);
    return found == repeated.end() ? std::vector<std::string>() : found->second;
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

struct ArgParser::State {
    std::vector<std::string> extras;  // arguments no parser understood, in order
    // The parser entered last. Leftover arguments are reported with its usage, so after a command
    // word the user sees the usage of that command.
    const ArgParser* innermost = nullptr;
};

struct ArgParser::Token {
    enum class Kind { Positional, EndOfOptions, Option, Unknown };
    // The default matters: classify and tokenize return an empty Token to mean a positional
    // argument.
    Kind kind = Kind::Positional;
    // An index into `options_`, meaningful only when the kind is Option.
    std::size_t option = 0;
    // For an option this is the flag as declared, even if the user typed a shortened form; for an
    // unknown one it is the argument as typed.
    std::string option_string;
    std::optional<std::string> explicit_arg;  // the part after "=" or after a short option
};

// One option to carry out, with its value when it takes one.
struct ArgParser::OptionUse {
    std::size_t option = 0;
    std::optional<std::string> value;
};

// What one option argument stands for (a run of grouped short flags stands for several), and
// the index of the argument after those it consumed.
struct ArgParser::OptionExpansion {
    std::vector<OptionUse> uses;
    std::size_t next = 0;
};

ArgParser::ArgParser(std::string prog, std::string description)
    : prog_(std::move(prog)), description_(std::move(description)) {
    // Command parsers are built by this constructor too, so each of them answers -h with its own
    // help.
    add_option({.flags = {"-h", "--help"},
                .dest = "help",
                .kind = OptionKind::Help,
                .help = "show this help message and exit"});
}

ArgParser::~ArgParser() = default;
ArgParser::ArgParser(ArgParser&&) noexcept = default;
ArgParser& ArgParser::operator=(ArgParser&&) noexcept = default;

// Stores the option and returns the name its value will be found under. The flags are checked
// before anything is stored, so a refused definition leaves the parser unchanged.
std::string ArgParser::add_option(OptionDefinition definition) {
    if (definition.flags.empty()) {
        throw std::invalid_argument("an option needs at least one flag");
    }
    for (const auto& flag : definition.flags) {
        // A flag like "-1" would make negative numbers unusable as values.
        if (flag.size() < 2 || flag[0] != '-' || flag == "--" || looks_like_negative_number(flag)) {
            throw std::invalid_argument("not an option flag: " + flag);
        }
        if (find_exact(flag)) {
            throw std::invalid_argument("option flag defined twice: " + flag);
        }
    }
    if (definition.dest.empty()) {
        // The first long flag names the result, otherwise the first flag: "-k", "--key-file" gives
        // key_file, and "-o" alone gives o. Reading f[1] relies on the length check above.
        const auto long_flag = std::find_if(definition.flags.begin(), definition.flags.end(),
                                            [](const std::string& f) { return f[1] == '-'; });
        const std::string& source =
            long_flag != definition.flags.end() ? *long_flag : definition.flags.front();
        definition.dest = source.substr(source.find_first_not_of('-'));
        std::replace(definition.dest.begin(), definition.dest.end(), '-', '_');
    }
    // With this default, an optional flag that was not given is still present in the result, as
    // false.
    if (!definition.required && !definition.default_value && definition.kind == OptionKind::Flag) {
        definition.default_value = false;
    }
    options_.push_back(std::move(definition));
    return options_.back().dest;
}

// The names are turned into indexes at once, so the options must already exist. The indexes stay
// right because options are only ever appended. An unknown name throws before the group is stored.
void ArgParser::add_exclusive_group(const std::vector<std::string>& dests, bool required) {
    ExclusiveGroup group;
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

// The name given here labels the command in error messages. A command line without a command word
// is not an error to this parser: the action just stays empty, and the caller has to look at it.
void ArgParser::set_commands(std::string dest, std::string help) {
    commands_dest_ = std::move(dest);
    commands_help_ = std::move(help);
}

ArgParser& ArgParser::add_command(const std::string& name, std::string help) {
    // The parser lives on the heap, so the returned reference stays valid when later commands make
    // the vector grow. Its program name is the outer one plus the command word, which is how the
    // usage shows it.
    commands_.push_back({name, std::move(help), std::make_unique<ArgParser>(prog_ + " " + name)});
    return *commands_.back().parser;
}

// Answers the position and not a pointer, because `seen` and the groups are indexed the same way.
std::optional<std::size_t> ArgParser::find_exact(std::string_view option_string) const {
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const auto& flags = options_[k].flags;
        if (std::find(flags.begin(), flags.end(), option_string) != flags.end()) {
            return k;
        }
    }
    return std::nullopt;
}

const ArgParser* ArgParser::find_command(std::string_view name) const {
    const auto command = std::find_if(commands_.begin(), commands_.end(),
                                      [&](const SubCommand& c) { return c.name == name; });
    return command == commands_.end() ? nullptr : command->parser.get();
}

// ---- telling what an argument is ----------------------------------------------------------------

ArgParser::Token ArgParser::classify(const std::string& arg) const {
    if (arg.empty() || arg[0] != '-') {
        return {};
    }
    // An exact flag is tried before prefixes, so "--password" is never ambiguous beside
    // "--password-file".
    if (const auto exact = find_exact(arg)) {
        return {Token::Kind::Option, *exact, arg, std::nullopt};
    }
    // A lone "-" counts as positional. The check also guarantees that arg[1] exists below.
    if (arg.size() == 1) {
        return {};
    }
    // This must come before the prefix search for the same reason: "--password=x" names
    // "--password" exactly and must not be weighed against longer flags.
    if (auto with_value = exact_with_value(arg)) {
        return *with_value;
    }
    const std::vector<Token> matches =
        arg[1] == '-' ? long_prefix_matches(arg) : short_matches(arg);
    if (matches.size() > 1) {
        std::vector<std::string> names;
        for (const auto& match : matches) {
            names.push_back(match.option_string);
        }
        throw UsageError{this,
                         "ambiguous option: " + arg + " could match " + join_texts(names, ", ")};
    }
    if (matches.size() == 1) {
        return matches.front();
    }
    return unmatched(arg);
}

// "--name=value" or "-n=value" where the name is a flag as declared.
std::optional<ArgParser::Token> ArgParser::exact_with_value(const std::string& arg) const {
    const auto equals = arg.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    const std::string name = arg.substr(0, equals);
    if (const auto exact = find_exact(name)) {
        // The split is at the first "=", so "--name=a=b" yields the value a=b. "--name=" yields an
        // empty value, which still counts as given.
        return Token{Token::Kind::Option, *exact, name, arg.substr(equals + 1)};
    }
    return std::nullopt;
}

// Long options may be shortened to any prefix that names only one of them, or one of them and
// only newer options that extend its name.
std::vector<ArgParser::Token> ArgParser::long_prefix_matches(const std::string& arg) const {
    const auto equals = arg.find('=');
    // Without an "=", `equals` is npos and substr takes the whole argument.
    const std::string prefix = arg.substr(0, equals);
    std::optional<std::string> explicit_arg;
    if (equals != std::string::npos) {
        explicit_arg = arg.substr(equals + 1);
    }
    std::vector<Token> matches;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        for (const auto& flag : options_[k].flags) {
            if (flag.starts_with(prefix)) {
                matches.push_back({Token::Kind::Option, k, flag, explicit_arg});
            }
        }
    }
    // An option keeps the abbreviations it had before newer options extending its name were
    // added: beside "--password-file" and "--password-fd", "--pass" still means "--password".
    for (const Token& candidate : matches) {
        // The added dash makes the comparison stop at a word boundary: "--password-file" extends
        // "--password", but "--passwords" would not.
        const std::string stem = candidate.option_string + "-";
        const bool others_extend_it =
            std::all_of(matches.begin(), matches.end(), [&](const Token& other) {
                // Candidates are compared by address to leave the candidate itself out. For
                // "--pass" with the candidate "--password", both "--password-file" and
                // "--password-fd" begin with "--password-", so if both are marked as newer the
                // candidate wins.
                return &other == &candidate || (options_[other.option].extends_older &&
                                                other.option_string.starts_with(stem));
            });
        if (others_extend_it) {
            return {candidate};
        }
    }
    // Nor do newer options of another stem take an abbreviation away: beside
    // "--key-password-file", "--key" still means "--key-file".
    const auto older = [&](const Token& token) { return !options_[token.option].extends_older; };
    // For "--key" the loop above finds no winner, as "--key-password-file" does not begin with
    // "--key-file-". Counting the unmarked flags leaves "--key-file" alone, so it is taken. With
    // two unmarked flags, the full list goes back and classify reports the ambiguity.
    if (std::count_if(matches.begin(), matches.end(), older) == 1) {
        return {*std::find_if(matches.begin(), matches.end(), older)};
    }
    return matches;
}

// A short option may carry its value attached: "-ovalue".
std::vector<ArgParser::Token> ArgParser::short_matches(const std::string& arg) const {
    const std::string short_flag = arg.substr(0, 2);
    std::vector<Token> matches;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        for (const auto& flag : options_[k].flags) {
            if (flag == short_flag) {
                // The attached text is never empty here, because a bare "-o" was already found as
                // an exact flag. "-o=5" does not get here either when -o is declared;
                // exact_with_value has split it.
                matches.push_back({Token::Kind::Option, k, flag, arg.substr(2)});
            } else if (flag.starts_with(arg)) {
                // A flag with one dash and several letters may be shortened like a long one; no
                // value is attached in that case.
                matches.push_back({Token::Kind::Option, k, flag, std::nullopt});
            }
        }
    }
    return matches;
}

// An argument that starts with '-' and names no option: a value when it reads as a negative
// number or holds a blank, an unknown option otherwise.
ArgParser::Token ArgParser::unmatched(const std::string& arg) const {
    // Being positional lets such an argument serve as an option's value: "-n -5" gives -n the
    // value -5, whereas an unknown option after -n leaves it without one.
    if (looks_like_negative_number(arg) || arg.find(' ') != std::string::npos) {
        return {};
    }
    return {Token::Kind::Unknown, 0, arg, std::nullopt};
}

std::string ArgParser::option_name(std::size_t option) const {
    // Joins the flags as error messages show them, for example -h/--help.
    return join_texts(options_[option].flags, "/");
}

// Converts and checks the text completely before storing it, so a refused value never reaches
// `out`.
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
    // Choices are compared with the text as typed, for integers as well: with a choice of "5", the
    // argument "05" is refused although it reads as the same number.
    if (!definition.choices.empty() &&
        std::find(definition.choices.begin(), definition.choices.end(), raw) ==
            definition.choices.end()) {
        std::vector<std::string> allowed;
        for (const auto& choice : definition.choices) {
            allowed.push_back(quoted(choice));
        }
        throw UsageError{this, "argument " + option_name(option) +
                                   ": invalid choice: " + quoted(raw) + " (choose from " +
                                   join_texts(allowed, ", ") + ")"};
    }
    // A repeatable option collects each text in order, while `values` keeps the last one given.
    if (definition.repeatable) out.repeated[definition.dest].push_back(raw);
    out.values[definition.dest] = std::move(value);
}

// ---- one parser's pass --------------------------------------------------------------------------

void ArgParser::parse_into(const std::vector<std::string>& args, ParsedArgs& out,
                           State& state) const {
    using Kind = Token::Kind;
    // A command's parser overwrites this when it is entered, since it runs later in the same pass.
    state.innermost = this;
    // One token per argument, at the same index; expand_option depends on that to fetch values
    // from `args`. The arguments behind a command word are classified here as well, so one that is
    // ambiguous among this parser's options fails before the command is entered.
    const std::vector<Token> tokens = tokenize(args);
    // Marks options given to this parser itself. A command's parser keeps its own marks, so
    // options of the two are never checked against each other.
    std::vector<bool> seen(options_.size(), false);
    std::size_t i = 0;
    while (i < tokens.size()) {
        const Kind kind = tokens[i].kind;
        if (kind == Kind::Option) {
            const OptionExpansion expansion = expand_option(tokens, args, i);
            for (const auto& use : expansion.uses) {
                record(use, out, seen);
            }
            i = expansion.next;
        } else if (kind == Kind::Positional && !commands_.empty() && out.action.empty()) {
            // The first positional argument is the command word, even after "--". The command's
            // parser takes all that follows, so nothing is left for this loop.
            enter_command(args, i, out, state);
            break;
        } else {
            // What no parser takes is reported once the whole command line was read.
            if (kind != Kind::EndOfOptions) {
                state.extras.push_back(args[i]);
            }
            ++i;
        }
    }
    // The check looks at what was given and runs before the defaults, so a default cannot stand in
    // for a required option. After a command, its own missing options have already been reported
    // by now.
    check_required(seen);
    apply_defaults(seen, out);
}

// Every argument is classified before any is acted on, so an ambiguous option is reported before
// anything else. After "--" every argument is positional.
std::vector<ArgParser::Token> ArgParser::tokenize(const std::vector<std::string>& args) const {
    std::vector<Token> tokens;
    bool options_ended = false;
    for (const auto& arg : args) {
        if (options_ended) {
            tokens.push_back({});
        } else if (arg == "--") {
            // Only the first "--" is a marker; a second one is an ordinary positional argument.
            tokens.push_back({Token::Kind::EndOfOptions, 0, {}, std::nullopt});
            options_ended = true;
        } else {
            tokens.push_back(classify(arg));
        }
    }
    return tokens;
}

// The command word at `at` hands everything after it to the command's parser.
void ArgParser::enter_command(const std::vector<std::string>& args, std::size_t at, ParsedArgs& out,
                              State& state) const {
    // Command words must match in full; unlike long options they cannot be shortened.
    const auto command = std::find_if(commands_.begin(), commands_.end(),
                                      [&](const SubCommand& c) { return c.name == args[at]; });
    if (command == commands_.end()) {
        std::vector<std::string> names;
        for (const auto& c : commands_) {
            names.push_back(quoted(c.name));
        }
        throw UsageError{this, "argument " + commands_dest_ +
                                   ": invalid choice: " + quoted(args[at]) + " (choose from " +
                                   join_texts(names, ", ") + ")"};
    }
    // Set before the inner pass, which tests it: with an action already chosen, a further
    // positional argument is not taken as another command word.
    out.action = command->name;
    command->parser->parse_into({args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end()},
                                out, state);
}

// Works out the whole option argument at `at` before any of it is carried out: its value (attached,
// after "=", or the next argument) or, for grouped short flags such as "-xyn12", each flag in turn.
ArgParser::OptionExpansion ArgParser::expand_option(const std::vector<Token>& tokens,
                                                    const std::vector<std::string>& args,
                                                    std::size_t at) const {
    // Assumes that only this argument is used up; `next` moves one further when the value comes
    // from the following argument.
    OptionExpansion expansion{{}, at + 1};
    std::size_t option = tokens[at].option;
    const bool is_short = tokens[at].option_string[1] != '-';
    std::optional<std::string> explicit_arg = tokens[at].explicit_arg;
    // Each round settles one flag. For "-xyn12" with plain flags x and y and a value option n, the
    // rest goes from "yn12" to "n12" to "12", and the uses are x, y and n with 12.
    while (true) {
        const bool wants_value = takes_value(options_[option].kind);
        if (!explicit_arg) {
            if (!wants_value) {
                expansion.uses.push_back({option, std::nullopt});
            } else if (expansion.next < tokens.size() &&
                       tokens[expansion.next].kind == Token::Kind::Positional) {
                expansion.uses.push_back({option, args[expansion.next]});
                ++expansion.next;
            } else {
                throw UsageError{this,
                                 "argument " + option_name(option) + ": expected one argument"};
            }
            return expansion;
        }
        // Whatever is left is the value, even when it looks like more flags or is empty, as after
        // "--name=".
        if (wants_value) {
            expansion.uses.push_back({option, explicit_arg});
            return expansion;
        }
        std::optional<std::size_t> following;
        // Only short flags can be grouped, so a flag written as "--verbose=1" finds no follower
        // and is refused, as is "-x=" with its empty rest.
        if (is_short && !explicit_arg->empty()) {
            following = find_exact(std::string{'-', explicit_arg->front()});
        }
        if (!following) {
            throw UsageError{this, "argument " + option_name(option) +
                                       ": ignored explicit argument " + quoted(*explicit_arg)};
        }
        expansion.uses.push_back({option, std::nullopt});
        option = *following;
        // The last letter leaves no value rather than an empty one, so in "-xn 12" the option n
        // goes on to take 12 from the next argument.
        explicit_arg = explicit_arg->size() > 1
                           ? std::optional<std::string>(explicit_arg->substr(1))
                           : std::nullopt;
    }
}

void ArgParser::record(const OptionUse& use, ParsedArgs& out, std::vector<bool>& seen) const {
    const OptionDefinition& definition = options_[use.option];
    if (definition.kind == OptionKind::Help) {
        // Help stops the pass at once, so it works without the required options; an error in an
        // earlier option is still reported first.
        throw HelpRequest{this};
    }
    if (definition.kind == OptionKind::Flag) {
        out.values[definition.dest] = true;
    } else {
        // The value is present here because expand_option either supplies one to an option that
        // needs it or throws.
        take_value(use.option, *use.value, out);
    }
    // Only options actually given are marked, so a default never conflicts with a group. Repeating
    // the same option is allowed, and its last value stands.
    check_not_excluded(use.option, seen);
    seen[use.option] = true;
}

void ArgParser::check_not_excluded(std::size_t option, const std::vector<bool>& seen) const {
    for (const auto& group : groups_) {
        if (std::find(group.members.begin(), group.members.end(), option) == group.members.end()) {
            continue;
        }
        for (const auto other : group.members) {
            if (other != option && seen[other]) {
                // The option met later is named first, followed by the one it conflicts with.
                throw UsageError{this, "argument " + option_name(option) +
                                           ": not allowed with argument " + option_name(other)};
            }
        }
    }
}

void ArgParser::check_required(const std::vector<bool>& seen) const {
    // Missing options are gathered in the order of declaration and reported together. Groups are
    // looked at only when none is missing, and the first unmet group ends the check.
    std::vector<std::string> missing;
    for (std::size_t k = 0; k < options_.size(); ++k) {
        if (options_[k].required && !seen[k]) {
            missing.push_back(option_name(k));
        }
    }
    if (!missing.empty()) {
        throw UsageError{this,
                         "the following arguments are required: " + join_texts(missing, ", ")};
    }
    for (const auto& group : groups_) {
        const bool any_seen = std::any_of(group.members.begin(), group.members.end(),
                                          [&](std::size_t k) { return seen[k]; });
        if (group.required && !any_seen) {
            std::vector<std::string> names;
            for (const auto k : group.members) {
                names.push_back(option_name(k));
            }
            throw UsageError{this,
                             "one of the arguments " + join_texts(names, " ") + " is required"};
        }
    }
}

// An option neither given nor already set by a command's parser gets its default.
void ArgParser::apply_defaults(const std::vector<bool>& seen, ParsedArgs& out) const {
    for (std::size_t k = 0; k < options_.size(); ++k) {
        const OptionDefinition& definition = options_[k];
        // Options may share a `dest`, so a value set through another one must not be overwritten.
        // If several have defaults, the one declared first wins.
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
        // Leftovers are judged after the complete pass, so a missing required option is reported
        // ahead of an unrecognized argument.
        if (!state.extras.empty()) {
            throw UsageError{state.innermost,
                             "unrecognized arguments: " + join_texts(state.extras, " ")};
        }
    } catch (const HelpRequest& request) {
        // Help is a success with status 0, while a usage error gives 2. In both cases the partly
        // filled values are dropped.
        return {std::nullopt, 0, help_text(*request.parser), {}};
    } catch (const UsageError& error) {
        return {
            std::nullopt,
            2,
            {},
            usage_text(*error.parser) + error.parser->prog() + ": error: " + error.message + "\n"};
    }
    return {std::move(parsed), 0, {}, {}};
}

}  // namespace orvane
