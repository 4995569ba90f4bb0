// The bash completion and the manual page repeat the command words and options for the reader;
// these tests hold them to the grammar, so an option added, renamed or dropped there shows up here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/command_grammar.h"
#include "test_support.h"

namespace orvane {
namespace {

using Names = std::set<std::string>;

const std::filesystem::path PACKAGING = std::filesystem::path(ORVANE_SOURCE_DIR) / "packaging";

Names command_words(const ArgParser& grammar) {
    Names words;
    for (const auto& command : grammar.commands()) words.insert(command.name);
    return words;
}

// Every flag of the command's options; `which` picks the options that count.
template <class Which>
Names flags_of(const ArgParser& command, Which&& which) {
    Names flags;
    for (const auto& option : command.options()) {
        if (which(option)) flags.insert(option.flags.begin(), option.flags.end());
    }
    return flags;
}

Names all_flags(const ArgParser& command) {
    return flags_of(command, [](const OptionDefinition&) { return true; });
}

// The words of a shell word list; a double-quoted word may hold blanks.
Names shell_words(const std::string& text) {
    Names words;
    const std::regex word(R"rx("([^"]*)"|([^\s"|]+))rx");
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
        words.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
    return words;
}

// The first group of the first match of `pattern` in `text`; fails the test when there is none.
std::string captured(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) {
        ADD_FAILURE() << "nothing matches " << pattern;
        return {};
    }
    return match[1].str();
}

std::string unescape_man(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The option flags a piece of the manual page names.
Names man_flags(const std::string& text) {
    const std::string plain = unescape_man(text);
    Names flags;
    const std::regex flag(R"rx((?:^|[\s"])(--?[A-Za-z][A-Za-z-]*))rx");
    for (std::sregex_iterator it(plain.begin(), plain.end(), flag), end; it != end; ++it) {
        flags.insert((*it)[1].str());
    }
    return flags;
}

// The text after the first `start` up to the next `stop` (or the end); fails the test when
// `start` is not there.
std::string between(const std::string& text, const std::string& start, const std::string& stop) {
    const auto from = text.find(start);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no " << start;
        return {};
    }
    const auto body = from + start.size();
    return text.substr(body, text.find(stop, body) - body);
}

TEST(CommandDocs, CompletionOffersExactlyTheGrammarsWordsOptionsAndChoices) {
    const ArgParser grammar = build_command_parser();
    const std::string completion = testing::read_file(PACKAGING / "orvane.bash-completion");

    EXPECT_EQ(shell_words(captured(completion, R"rx(local commands="([^"]*)")rx")),
              command_words(grammar));

    Names value_flags;
    for (const auto& command : grammar.commands()) {
        SCOPED_TRACE(command.name);
        const std::string offered =
            captured(completion, "\\n\\s*" + command.name + R"rx(\)\s*options="([^"]*)")rx");
        EXPECT_EQ(shell_words(offered), all_flags(*command.parser));
        const Names taking = flags_of(*command.parser, [](const OptionDefinition& option) {
            return takes_value(option.kind);
        });
        value_flags.insert(taking.begin(), taking.end());
    }

    // After an option that takes a value the completion offers values, not options: it must
    // know every such option, and only those.
    const std::string prev_cases = between(completion, "case $prev in", "esac");
    Names completed_after;
    const std::regex pattern_line(R"rx(\n\s*(-[^)\n]*)\))rx");
    for (std::sregex_iterator it(prev_cases.begin(), prev_cases.end(), pattern_line), end;
         it != end; ++it) {
        const Names names = shell_words((*it)[1].str());
        completed_after.insert(names.begin(), names.end());
    }
    EXPECT_EQ(completed_after, value_flags);

    const ArgParser* encrypt = grammar.find_command(ENCRYPT_COMMAND);
    ASSERT_NE(encrypt, nullptr);
    const auto& options = encrypt->options();
    const auto compression =
        std::find_if(options.begin(), options.end(),
                     [](const OptionDefinition& option) { return option.dest == "compression"; });
    ASSERT_NE(compression, options.end());
    EXPECT_EQ(shell_words(captured(completion, R"rx(for choice in ([^;\n]*); do)rx")),
              Names(compression->choices.begin(), compression->choices.end()));
}

TEST(CommandDocs, ManPageDescribesExactlyTheGrammarsOptionsPerCommand) {
    const ArgParser grammar = build_command_parser();
    const std::string page = testing::read_file(PACKAGING / "orvane.1.in");
    const std::string options_section = between(page, "\n.SH OPTIONS\n", "\n.SH ");

    // The help option is said once for every command, before the commands' sections.
    const auto is_help = [](const OptionDefinition& option) {
        return option.kind == OptionKind::Help;
    };
    EXPECT_EQ(man_flags(options_section.substr(0, options_section.find("\n.SS "))),
              flags_of(grammar, is_help));

    Names sections;
    for (auto at = options_section.find("\n.SS "); at != std::string::npos;) {
        const auto next = options_section.find("\n.SS ", at + 1);
        const std::string section = options_section.substr(at + 5, next - (at + 5));
        at = next;
        const std::string word = unescape_man(section.substr(0, section.find('\n')));
        sections.insert(word);
        SCOPED_TRACE(word);
        const ArgParser* command = grammar.find_command(word);
        ASSERT_NE(command, nullptr);

        // Each entry's tag is the line after ".TP".
        Names described;
        for (auto tp = section.find(".TP\n"); tp != std::string::npos;
             tp = section.find(".TP\n", tp + 1)) {
            const Names flags = man_flags(between(section.substr(tp), ".TP\n", "\n"));
            described.insert(flags.begin(), flags.end());
        }
        EXPECT_EQ(described,
                  flags_of(*command, [&](const OptionDefinition& o) { return !is_help(o); }));
    }
    EXPECT_EQ(sections, command_words(grammar));
}

}  // namespace
}  // namespace orvane
