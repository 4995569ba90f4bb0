#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane {

// A parsed option value: text (possibly empty), an integer or a flag.
using ParsedValue = std::variant<std::string, long long, bool>;

// The result of a successful parse. Options that were neither given nor have a default are absent
// from `values`, so "given but empty" and "not given" stay distinguishable.
struct ParsedArgs {
    std::string action;  // the command word; empty when none was given
    std::map<std::string, ParsedValue> values;
    // Every value of a repeatable option, in the order given; `values` holds the last.
    std::map<std::string, std::vector<std::string>> repeated;

    bool has(const std::string& name) const;
    // The text of a text option; nullopt when absent. Throws std::logic_error for other kinds.
    std::optional<std::string> text(const std::string& name) const;
    // Throws std::logic_error when absent or not an integer option.
    long long integer(const std::string& name) const;
    // False when absent. Throws std::logic_error for other kinds.
    bool flag(const std::string& name) const;
    // Every value given to a repeatable option; empty when none was.
    std::vector<std::string> texts(const std::string& name) const;
};

// What a parse produced. When `args` is empty the caller prints `out` to standard output and
// `err` to standard error and ends the process with `exit_status` (0 after help, 2 after a usage
// error). The parser itself never prints and never exits.
struct ParseOutcome {
    std::optional<ParsedArgs> args;
    int exit_status = 0;
    std::string out;
    std::string err;
};

enum class OptionKind {
    Text,     // takes one value, kept as text
    Integer,  // takes one value, converted to a whole number
    Flag,     // takes no value, true when present
    Help,     // takes no value, prints the help and stops
};

struct OptionDefinition {
    std::vector<std::string> flags{};  // "-i", "--input"; the first one names the option in usage
    std::string dest{};                // parsed name; derived from the first long flag when empty
    OptionKind kind = OptionKind::Text;
    std::string help{};
    bool required = false;
    std::vector<std::string> choices{};          // allowed texts; any text when empty
    std::optional<ParsedValue> default_value{};  // flags default to false without one
    std::string metavar{};                       // value placeholder; derived when empty
    // Added after options that scripts may already shorten ("--password-file" after
    // "--password", "--key-password-fd" after "--key-file"): an abbreviation this one shares
    // with one older option still means the older option, as scripts written before this one
    // expect.
    bool extends_older = false;
    // A text option that may be given more than once, each value kept (ParsedArgs::texts).
    bool repeatable = false;
};

inline bool takes_value(OptionKind kind) {
    return kind == OptionKind::Text || kind == OptionKind::Integer;
}

// Options of which at most one may be given; `members` index the parser's options.
struct ExclusiveGroup {
    std::vector<std::size_t> members;
    bool required = false;  // exactly one must be given
};

class ArgParser;

// A command word and the parser of everything after it.
struct SubCommand {
    std::string name;
    std::string help;
    std::unique_ptr<ArgParser> parser;
};

// A small sub-command option parser in the manner of the common command-line conventions:
// unique-prefix long options (see OptionDefinition::extends_older), "--opt=value", attached
// short values ("-ovalue"), grouped short flags, negative whole numbers as values, mutually
// exclusive groups, "--" ending the options, usage and help texts wrapped at 78 columns
// (cli/help_text.h), and errors reported as
// "<prog>: error: <message>".
class ArgParser {
public:
    explicit ArgParser(std::string prog, std::string description = {});
    ~ArgParser();
    ArgParser(ArgParser&&) noexcept;
    ArgParser& operator=(ArgParser&&) noexcept;
    ArgParser(const ArgParser&) = delete;
    ArgParser& operator=(const ArgParser&) = delete;

    // Adds an option and returns its parsed name.
    std::string add_option(OptionDefinition definition);

    // Makes the options with these parsed names mutually exclusive; when `required`, exactly one
    // of them must be given.
    void add_exclusive_group(const std::vector<std::string>& dests, bool required);

    // Declares that the first positional argument is a command word, stored as
    // ParsedArgs::action. `help` describes the group of commands in the help text.
    void set_commands(std::string dest, std::string help);

    // Adds a command; its parser is named "<prog> <name>" and receives everything after the word.
    ArgParser& add_command(const std::string& name, std::string help);

    ParseOutcome parse(const std::vector<std::string>& args) const;

    // What was declared, in declaration order; the help option comes first.
    const std::string& prog() const { return prog_; }
    const std::string& description() const { return description_; }
    const std::vector<OptionDefinition>& options() const { return options_; }
    const std::vector<ExclusiveGroup>& exclusive_groups() const { return groups_; }
    const std::string& commands_help() const { return commands_help_; }
    const std::vector<SubCommand>& commands() const { return commands_; }
    // The parser of the command word `name`; nullptr when there is none.
    const ArgParser* find_command(std::string_view name) const;

private:
    struct State;
    struct Token;
    struct OptionUse;
    struct OptionExpansion;

    void parse_into(const std::vector<std::string>& args, ParsedArgs& out, State& state) const;

    // Stages of one parser's pass over its arguments.
    std::vector<Token> tokenize(const std::vector<std::string>& args) const;
    void enter_command(const std::vector<std::string>& args, std::size_t at, ParsedArgs& out,
                       State& state) const;
    OptionExpansion expand_option(const std::vector<Token>& tokens,
                                  const std::vector<std::string>& args, std::size_t at) const;
    void record(const OptionUse& use, ParsedArgs& out, std::vector<bool>& seen) const;
    void check_not_excluded(std::size_t option, const std::vector<bool>& seen) const;
    void check_required(const std::vector<bool>& seen) const;
    void apply_defaults(const std::vector<bool>& seen, ParsedArgs& out) const;

    // Steps of telling what one argument is.
    Token classify(const std::string& arg) const;
    std::optional<Token> exact_with_value(const std::string& arg) const;
    std::vector<Token> long_prefix_matches(const std::string& arg) const;
    std::vector<Token> short_matches(const std::string& arg) const;
    Token unmatched(const std::string& arg) const;

    std::optional<std::size_t> find_exact(std::string_view option_string) const;
    void take_value(std::size_t option, const std::string& raw, ParsedArgs& out) const;
    std::string option_name(std::size_t option) const;

    std::string prog_;
    std::string description_;
    std::vector<OptionDefinition> options_;
    std::vector<ExclusiveGroup> groups_;
    std::string commands_dest_;
    std::string commands_help_;
    std::vector<SubCommand> commands_;
};

}  // namespace orvane
