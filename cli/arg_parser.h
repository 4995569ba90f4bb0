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

    bool has(const std::string& name) const;
    // The text of a text option; nullopt when absent. Throws std::logic_error for other kinds.
    std::optional<std::string> text(const std::string& name) const;
    // Throws std::logic_error when absent or not an integer option.
    long long integer(const std::string& name) const;
    // False when absent. Throws std::logic_error for other kinds.
    bool flag(const std::string& name) const;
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
};

// A small sub-command option parser in the manner of the common command-line conventions:
// unique-prefix long options, "--opt=value", attached short values ("-ovalue"), grouped short
// flags, negative numbers as values, mutually exclusive groups, "--" ending the options, usage
// and help texts wrapped at 78 columns, and errors reported as "<prog>: error: <message>".
class ArgParser {
public:
    explicit ArgParser(std::string prog, std::string description = {});
    ~ArgParser();
    ArgParser(ArgParser&&) noexcept;
    ArgParser& operator=(ArgParser&&) noexcept;
    ArgParser(const ArgParser&) = delete;
    ArgParser& operator=(const ArgParser&) = delete;

    const std::string& prog() const { return prog_; }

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

    std::string format_usage() const;  // "usage: ...\n"
    std::string format_help() const;

private:
    struct Command;
    struct Group {
        std::vector<std::size_t> members;
        bool required = false;
    };
    struct State;
    struct Token;

    void parse_into(const std::vector<std::string>& args, ParsedArgs& out, State& state) const;
    Token classify(const std::string& arg) const;
    std::optional<std::size_t> find_exact(std::string_view option_string) const;
    void take_value(std::size_t option, const std::string& raw, ParsedArgs& out) const;
    std::string option_name(std::size_t option) const;
    std::string value_metavar(std::size_t option) const;
    std::string usage_part(std::size_t option) const;
    std::string invocation(std::size_t option) const;
    std::string commands_metavar() const;

    std::string prog_;
    std::string description_;
    std::vector<OptionDefinition> options_;
    std::vector<Group> groups_;
    std::string commands_dest_;
    std::string commands_help_;
    std::vector<Command> commands_;
};

}  // namespace orvane
