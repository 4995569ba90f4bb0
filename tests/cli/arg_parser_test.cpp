/*
 * Checks what parse_command_line and ArgParser make of argument lists: parsed values, help text,
 * or a usage and error report with its exit status. Two tables carry much of the work, one of
 * command lines that parse and one of those refused, and a loop runs their rows through
 * parse_command_line. Parsed values are compared as text built by describe, so a surplus or
 * missing value fails a row just as a wrong one does. The help tests hold exact wording and
 * layout. The last tests build small parsers of their own to pin rules on negative numbers, shared
 * prefixes and grouped short flags.
 */
#include "cli/arg_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_grammar.h"
#include "test_support.h"

namespace orvane {
namespace {

using testing::lines_of;
using Values = std::map<std::string, ParsedValue>;

// "name=kind:value" per entry, so a failing comparison reads plainly.
std::string describe(const Values& values) {
    // The map iterates in key order, so equal maps give equal text however they were filled.
    // {"input", "in"} and {"checksum", false} come out as "checksum=flag:off; input=text:'in'; ".
    std::string text;
    for (const auto& [name, value] : values) {
        text += name + "=";
        // The kind is part of the text: a "5" kept as a string reads text:'5' and the number reads
        // int:5, so a value stored with the wrong type does not pass for the right one.
        if (const auto* s = std::get_if<std::string>(&value)) {
            text += "text:'" + *s + "'";
        } else if (const auto* n = std::get_if<long long>(&value)) {
            text += "int:" + std::to_string(*n);
        } else {
            // Whatever is neither text nor integer must be a bool here; std::get throws for any
            // other alternative, so a new kind of value needs its own branch above.
            text += std::get<bool>(value) ? "flag:on" : "flag:off";
        }
        text += "; ";
    }
    return text;
}

// What encrypt yields for "-i in -o out -a AES" plus the given options.
Values encrypt_values(const Values& given) {
    // The values a bare encrypt carries, defaults included. Options without a default, such as
    // password, key_file or format, are absent from the map until given. A new encrypt option with
    // a default must be added here, or the rows built on this function fail. The entries are
    // spelled with their exact types (std::string, long long, bool) so that each lands in the
    // intended alternative.
    Values values = {{"input", std::string("in")},
                     {"output", std::string("out")},
                     {"algorithm", std::string("AES")},
                     {"compression", std::string("No Compression")},
                     {"compression_level", -1LL},
                     {"checksum", false},
                     {"delete_original", false},
                     {"shred_passes", 0LL},
                     {"json", false},
                     {"no_clobber", false}};
    for (const auto& [name, value] : given) {
        // Assignment through [] both replaces and adds: {"checksum", true} overrides the false
        // above, while {"password", "pw"} becomes an eleventh entry. insert would leave the
        // default in place.
        values[name] = value;
    }
    return values;
}

// One command line that must parse, with the complete result expected of it.
struct Accepted {
    std::string label;
    // The words after the program name, already split as a shell would do it, so one element may
    // hold blanks or be empty.
    std::vector<std::string> args;
    // Empty when no command word was given, which parses successfully and leaves it to the caller
    // to decide what to do.
    std::string action;
    // The full map, not just the options given: defaults such as json and no_clobber have to be
    // listed for the commands that have them.
    Values values;
};

TEST(CommandLine, AcceptsTheseCommandLines) {
    // Some rows combine several rules. In the attached-values row "-cGzip" and "-l-4" are
    // overridden by the later "-c LZMA" and "-l +7", leaving LZMA and 7. In the last gen-rsa row
    // "--password=" comes after "-p secret", so the result is an empty password, not "secret" and
    // not an absent one. "--compression" also begins "--compression-level", yet an exact name is
    // not ambiguous.
    const std::vector<Accepted> cases = {
        {"encrypt with defaults",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "pw"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")}})},
        {"abbreviated long options, --opt=value, flags",
         {"encrypt", "--inp", "in", "--out=out", "--algo", "AES", "--key", "k.key", "--del",
          "--check", "--compression-l", "5", "--shred=3"},
         "encrypt",
         encrypt_values({{"key_file", std::string("k.key")},
                         {"delete_original", true},
                         {"checksum", true},
                         {"compression_level", 5LL},
                         {"shred_passes", 3LL}})},
        // Scripts written before --password-file and --password-fd shortened --password.
        {"a prefix shared only with newer options extending its name means the older option",
         {"encrypt", "--inp", "in", "--outp", "out", "--algo", "AES", "--pass", "pw", "--check"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")}, {"checksum", true}})},
        {"the same with --opt=value, on decrypt; a longer prefix still names the newer option",
         {"decrypt", "--inp=in", "--outp", "out", "--passw=pw"},
         "decrypt",
         {{"input", std::string("in")},
          {"output", std::string("out")},
          {"password", std::string("pw")},
          {"json", false},
          {"no_clobber", false}}},
        // Nor did the key password options, of another stem, take "--key" from --key-file.
        {"a prefix shared only with newer options of another stem means the older option",
         {"decrypt", "--inp", "in", "--outp", "out", "--key", "k.pem", "--key-password-fi",
          "pw.txt"},
         "decrypt",
         {{"input", std::string("in")},
          {"output", std::string("out")},
          {"key_file", std::string("k.pem")},
          {"key_password_file", std::string("pw.txt")},
          {"json", false},
          {"no_clobber", false}}},
        {"the key password from a descriptor, --opt=value",
         {"verify", "-i", "in", "--key-f", "k.pem", "--key-password-fd=3"},
         "verify",
         {{"input", std::string("in")},
          {"key_file", std::string("k.pem")},
          {"key_password_fd", 3LL},
          {"json", false}}},
        {"a prefix of --password-file alone",
         {"verify", "--inp", "in", "--password-fi", "pw.txt"},
         "verify",
         {{"input", std::string("in")}, {"password_file", std::string("pw.txt")}, {"json", false}}},
        {"gen-rsa shortens its --password too",
         {"gen-rsa", "--outp", "keys", "--pa", "secret"},
         "gen-rsa",
         {{"output", std::string("keys")}, {"password", std::string("secret")}}},
        {"exact long option wins over longer ones it prefixes; choice with a blank",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "pw", "--compression",
          "No Compression"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")}})},
        {"negative numbers are values",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "pw", "-l", "-9",
          "--shred-passes", "-3"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")},
                         {"compression_level", -9LL},
                         {"shred_passes", -3LL}})},
        {"attached short values, any order, last repetition wins",
         {"encrypt", "--password", "pw", "-cGzip", "-l-4", "-aAES", "-oout", "-iin", "-c", "LZMA",
          "-l", "+7"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")},
                         {"compression", std::string("LZMA")},
                         {"compression_level", 7LL}})},
        {"the format to write",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "pw", "--format", "2"},
         "encrypt",
         encrypt_values({{"password", std::string("pw")}, {"format", std::string("2")}})},
        {"a password that starts with a dash and holds a blank is a value",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "-my secret"},
         "encrypt",
         encrypt_values({{"password", std::string("-my secret")}})},
        {"empty password is given, not absent",
         {"decrypt", "-i", "in", "-o", "out", "--password", ""},
         "decrypt",
         {{"input", std::string("in")},
          {"output", std::string("out")},
          {"password", std::string("")},
          {"json", false},
          {"no_clobber", false}}},
        {"decrypt with a key file, refusing to replace",
         {"decrypt", "--key-file=k.pem", "--input=in", "-o", "out", "-n"},
         "decrypt",
         {{"input", std::string("in")},
          {"output", std::string("out")},
          {"key_file", std::string("k.pem")},
          {"json", false},
          {"no_clobber", true}}},
        {"gen-rsa without password",
         {"gen-rsa", "-o", "keys"},
         "gen-rsa",
         {{"output", std::string("keys")}}},
        {"gen-rsa with short password and empty long form",
         {"gen-rsa", "--output", "keys", "-p", "secret", "--password="},
         "gen-rsa",
         {{"output", std::string("keys")}, {"password", std::string("")}}},
        {"no command at all", {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ParseOutcome outcome = parse_command_line(c.args);
        // The checks below dereference args, so the test must stop here when there are none.
        // ASSERT leaves the whole test, so the rows after a refused one are not run; the label and
        // the error text tell which row it was.
        ASSERT_TRUE(outcome.args.has_value()) << outcome.err;
        EXPECT_EQ(outcome.exit_status, 0);
        // A successful parse is silent: both texts stay empty, since a caller could otherwise
        // print something for a command line that was fine.
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.args->action, c.action);
        // Comparing the whole maps also catches values that should not be there, such as an
        // encrypt default turning up under gen-rsa.
        EXPECT_EQ(describe(outcome.args->values), describe(c.values));
    }
}

TEST(CommandLine, AccessorsTellGivenEmptyFromAbsent) {
    const auto outcome = parse_command_line({"decrypt", "-i", "in", "-o", "out", "--password", ""});
    ASSERT_TRUE(outcome.args.has_value());
    const ParsedArgs& args = *outcome.args;
    EXPECT_TRUE(args.has("password"));
    // An engaged optional holding "" is a password that was given and is empty; nullopt, as for
    // key_file below, is one that was not given. Code that tests only for empty text would confuse
    // the two.
    EXPECT_EQ(args.text("password"), std::optional<std::string>(""));
    EXPECT_FALSE(args.has("key_file"));
    EXPECT_EQ(args.text("key_file"), std::nullopt);
    EXPECT_FALSE(args.flag("checksum"));  // not an option of decrypt: simply off

    const auto encrypt = parse_command_line(
        {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--key-file", "k", "--checksum"});
    ASSERT_TRUE(encrypt.args.has_value());
    EXPECT_TRUE(encrypt.args->flag("checksum"));
    // The level is not on this command line, so -1 is the default read through the same accessor
    // as a given value.
    EXPECT_EQ(encrypt.args->integer("compression_level"), -1);
    // "input" holds the text "in". Asking for it as an integer is a mistake in the calling code,
    // so it throws instead of converting or returning a fallback.
    EXPECT_THROW(encrypt.args->integer("input"), std::logic_error);
}

// One command line that must be refused, with the parser and the message expected on the last line
// of the error text.
struct Rejected {
    std::vector<std::string> args;
    std::string prog;     // the parser that complains
    std::string message;  // what follows "<prog>: error: "
};

TEST(CommandLine, RejectsTheseCommandLinesWithUsageAndStatusTwo) {
    // The options encrypt requires, apart from a source for the password or key. Rows built on
    // them get past the check for missing arguments, so the message comes from the words they add.
    const std::vector<std::string> base = {"-i", "in", "-o", "out", "-a", "AES"};
    // Puts the row's words after the base: encrypt({"--force"}) gives "encrypt -i in -o out -a AES
    // --force". With nothing added, the missing password or key is what is reported.
    const auto encrypt = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"encrypt"};
        args.insert(args.end(), base.begin(), base.end());
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The order of words matters in several rows. Of two options that exclude each other, the
    // later one is blamed, and an empty password still counts as given. After "--" the words are
    // no longer options, so "-p pw" is reported as unrecognized, without the "--" itself.
    // "--password" directly before "--key-file" lacks its value, because the next word is taken as
    // an option.
    const std::vector<Rejected> cases = {
        {encrypt({}), "orvane encrypt",
         "one of the arguments --password --password-file --password-fd --key-file --recipient "
         "is required"},
        {{"decrypt", "-i", "in", "-o", "out"},
         "orvane decrypt",
         "one of the arguments --password --password-file --password-fd --key-file is required"},
        {encrypt({"--password", "pw", "--key-file", "k"}), "orvane encrypt",
         "argument --key-file: not allowed with argument --password"},
        {{"decrypt", "--key-file", "k", "-i", "in", "-o", "out", "--password", ""},
         "orvane decrypt",
         "argument --password: not allowed with argument --key-file"},
        {encrypt({"--password", "pw", "-c", "zip"}), "orvane encrypt",
         "argument -c/--compression: invalid choice: 'zip' (choose from 'Gzip', 'Bzip2', "
         "'LZMA', 'No Compression')"},
        {encrypt({"--password", "pw", "-l", "x"}), "orvane encrypt",
         "argument -l/--compression-level: invalid int value: 'x'"},
        {encrypt({"--password", "pw", "--shred-passes", "1.5"}), "orvane encrypt",
         "argument --shred-passes: invalid int value: '1.5'"},
        {encrypt({"--password", "pw", "--force"}), "orvane encrypt",
         "unrecognized arguments: --force"},
        {{"decrypt", "-i", "in", "-o", "out", "--password", "pw", "--checksum"},
         "orvane decrypt",
         "unrecognized arguments: --checksum"},
        {{"decrypt", "-i", "in", "-o", "out", "--key-file", "k", "-p", "pw"},
         "orvane decrypt",
         "unrecognized arguments: -p pw"},
        {encrypt({"--password", "pw", "extra"}), "orvane encrypt", "unrecognized arguments: extra"},
        {{"gen-rsa", "-o", "keys", "--", "-p", "pw"},
         "orvane gen-rsa",
         "unrecognized arguments: -p pw"},
        {{"encrypt", "-o", "out", "-a", "AES", "--password", "pw", "-i"},
         "orvane encrypt",
         "argument -i/--input: expected one argument"},
        {encrypt({"--password", "--key-file", "k"}), "orvane encrypt",
         "argument --password: expected one argument"},
        // Both options were there from the start.
        {encrypt({"--password", "pw", "--comp", "Gzip"}), "orvane encrypt",
         "ambiguous option: --comp could match --compression, --compression-level"},
        // Neither newer option extends the other's name.
        {encrypt({"--password-f", "pw.txt"}), "orvane encrypt",
         "ambiguous option: --password-f could match --password-file, --password-fd"},
        {encrypt({"--pass", "pw", "--password-fd", "3"}), "orvane encrypt",
         "argument --password-fd: not allowed with argument --password"},
        {encrypt({"--key", "k.pem", "--key-p", "pw.txt"}), "orvane encrypt",
         "ambiguous option: --key-p could match --key-password-file, --key-password-fd"},
        {encrypt(
             {"--key-file", "k.pem", "--key-password-file", "pw.txt", "--key-password-fd", "3"}),
         "orvane encrypt",
         "argument --key-password-fd: not allowed with argument --key-password-file"},
        {encrypt({"--key-file", "k", "--checksum=yes"}), "orvane encrypt",
         "argument --checksum: ignored explicit argument 'yes'"},
        {{"encrypt", "--password", "pw"},
         "orvane encrypt",
         "the following arguments are required: -i/--input, -o/--output, -a/--algorithm"},
        {{"gen-rsa", "-p", "pw"},
         "orvane gen-rsa",
         "the following arguments are required: -o/--output"},
        {{"gen-rsa", "-o"}, "orvane gen-rsa", "argument -o/--output: expected one argument"},
        {{"shred", "-o", "x"},
         "orvane",
         "argument action: invalid choice: 'shred' (choose from 'encrypt', 'decrypt', "
         "'verify', 'gen-rsa', 'recipients')"},
        // Verifying writes nothing, so it takes no output folder.
        {{"verify", "-i", "in", "-o", "out", "--password", "pw"},
         "orvane verify",
         "unrecognized arguments: -o out"},
        {{"verify", "-i", "in"},
         "orvane verify",
         "one of the arguments --password --password-file --password-fd --key-file is required"},
    };
    for (const auto& c : cases) {
        // The brackets show where one argument ends and the next begins, so an empty one appears
        // as [] in a failure message.
        std::string shown;
        for (const auto& arg : c.args) {
            shown += "[" + arg + "] ";
        }
        SCOPED_TRACE(shown);
        const ParseOutcome outcome = parse_command_line(c.args);
        EXPECT_FALSE(outcome.args.has_value());
        EXPECT_EQ(outcome.exit_status, 2);
        // The usage shown with an error belongs to the error text; the text for standard output
        // stays empty, so piped output is not mixed with complaints.
        EXPECT_EQ(outcome.out, "");
        const auto lines = lines_of(outcome.err);
        // Needs at least the usage and the error line; front() and back() below would be undefined
        // on an empty list. A long usage wraps over more lines, so only the first and last are
        // looked at.
        ASSERT_GE(lines.size(), 2u) << outcome.err;
        // rfind with position 0 tests for a prefix. Including " [-h] " after the name tells the
        // parsers apart: "usage: orvane encrypt [-h] " does not pass for a complaint by plain
        // "orvane".
        EXPECT_EQ(lines.front().rfind("usage: " + c.prog + " [-h] ", 0), 0u) << outcome.err;
        EXPECT_EQ(lines.back(), c.prog + ": error: " + c.message);
        // The line compared above carries no line break, so the one that ends the text is checked
        // on its own.
        EXPECT_EQ(outcome.err.back(), '\n');
    }
}

TEST(CommandLine, ErrorShowsTheCommandsFullUsageWrappedUnderTheProgramName) {
    // The required -i, -o and -a are missing too, yet the bad choice is what gets reported: a
    // value is judged when its option is read, and missing options only afterwards.
    const auto outcome = parse_command_line({"encrypt", "-c", "zip"});
    // Continuation lines are indented by 22 columns, the length of "usage: orvane encrypt ". A
    // group of options that exclude each other stays on one line even when that line grows long;
    // round brackets mark a group of which one is required, square brackets an optional one.
    EXPECT_EQ(
        outcome.err,
        "usage: orvane encrypt [-h] -i INPUT -o OUTPUT -a ALGORITHM\n"
        "                      [-c {Gzip,Bzip2,LZMA,No Compression}]\n"
        "                      [-l COMPRESSION_LEVEL] [--checksum] [--format {1,2}]\n"
        "                      [--delete-original] [--shred-passes SHRED_PASSES]\n"
        "                      (--password PASSWORD | --password-file FILE | --password-fd N | "
        "--key-file KEY_FILE | --recipient FILE)\n"
        "                      [--key-password-file FILE | --key-password-fd N]\n"
        "                      [--json] [-n]\n"
        "orvane encrypt: error: argument -c/--compression: invalid choice: 'zip' (choose "
        "from 'Gzip', 'Bzip2', 'LZMA', 'No Compression')\n");
}

// Asking for help yields no args although nothing went wrong, so a caller has to look at the exit
// status, not at args alone, to tell help from an error.
TEST(CommandLine, CommandHelpGoesToStandardOutputWithStatusZero) {
    const auto help = parse_command_line({"encrypt", "-h"});
    EXPECT_FALSE(help.args.has_value());
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.err, "");
    // Only the first usage line is held here; the full wrapped usage is pinned by the test above.
    EXPECT_EQ(help.out.rfind("usage: orvane encrypt [-h] -i INPUT -o OUTPUT -a ALGORITHM\n", 0),
              0u);
    // Descriptions start at column 24. "  --checksum" takes 12 columns and is padded with 12
    // blanks, whereas "  -i INPUT, --input INPUT" takes 25 and pushes its description to the next
    // line. The closing line break in each piece makes sure that nothing follows the description.
    for (const std::string line : {
             "  -i INPUT, --input INPUT\n                        Input file or folder path\n",
             "                        Encryption algorithm (e.g., AES)\n",
             "                        Compression algorithm\n",
             "                        Compression level (-1 for default, 1-9)\n",
             "  --checksum            Generate SHA-256 checksum for integrity check\n",
             "  --format {1,2}        File format (2 for any file size and sealed metadata)\n",
             "  --delete-original     Delete original file after encryption\n",
             "                        Number of passes for secure file shredding (0 for\n"
             "                        regular delete)\n",
             "  --password PASSWORD   Password for encryption\n",
             "  --key-file KEY_FILE   Path to key file for encryption\n",
         }) {
        // Finds each piece anywhere in the text, so neither the order of the options nor the
        // presence of others is checked here.
        EXPECT_NE(help.out.find(line), std::string::npos) << line << "\nin:\n" << help.out;
    }

    const auto decrypt = parse_command_line({"decrypt", "--help"});
    EXPECT_EQ(decrypt.exit_status, 0);
    // These texts differ from those of encrypt, so the test fails if the two commands come to
    // share one set of descriptions.
    for (const std::string text : {"Input encrypted file or folder path", "Output folder path",
                                   "Password for decryption", "Path to key file for decryption"}) {
        EXPECT_NE(decrypt.out.find(text), std::string::npos) << text;
    }

    const auto gen_rsa = parse_command_line({"gen-rsa", "-h"});
    // Compared in full, so wording, order, padding and the blank line between usage and options
    // all count. The password group stands in square brackets because gen-rsa also works without
    // one, unlike the round brackets of encrypt.
    EXPECT_EQ(gen_rsa.out,
              "usage: orvane gen-rsa [-h] -o OUTPUT\n"
              "                      [-p PASSWORD | --password-file FILE | --password-fd N]\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n"
              "  -o OUTPUT, --output OUTPUT\n"
              "                        Output folder for keys\n"
              "  -p PASSWORD, --password PASSWORD\n"
              "                        Optional password to encrypt the private key\n"
              "  --password-file FILE  Read the password from the first line of this file\n"
              "  --password-fd N       Read the password from this open file descriptor\n");
}

// Words are taken from left to right, and help ends the parse where it stands. That is why the
// same "-c zip" is ignored after the help option but refused before it.
TEST(CommandLine, HelpIsHonouredWhereItStandsAmongTheOptions) {
    // Required options need not be present for help, and an abbreviation of --help works.
    const auto help_first = parse_command_line({"encrypt", "-i", "in", "--he", "-c", "zip"});
    EXPECT_EQ(help_first.exit_status, 0);
    EXPECT_NE(help_first.out.find("usage: orvane encrypt"), std::string::npos);

    // An option before the help that does not fit is still an error.
    const auto error_first = parse_command_line({"encrypt", "-c", "zip", "-h"});
    // "-c zip" is read before "-h", so the error wins and no help is printed.
    EXPECT_EQ(error_first.exit_status, 2);
    EXPECT_EQ(error_first.out, "");
    EXPECT_NE(error_first.err.find("invalid choice: 'zip'"), std::string::npos);
}

TEST(CommandLine, TopLevelHelpNamesTheCommands) {
    const auto help = parse_command_line({"-h"});
    EXPECT_FALSE(help.args.has_value());
    EXPECT_EQ(help.exit_status, 0);
    // A command shows up in three places of this text: the usage line, the heading of the
    // positional arguments and the list below it. Adding, renaming or reordering one changes all
    // three, and the list of choices in the error for an unknown command as well.
    EXPECT_EQ(help.out,
              "usage: orvane [-h] {encrypt,decrypt,verify,gen-rsa,recipients} ...\n"
              "\n"
              "Orvane Encryptor Suite CLI\n"
              "\n"
              "positional arguments:\n"
              "  {encrypt,decrypt,verify,gen-rsa,recipients}\n"
              "                        CLI action\n"
              "    encrypt             Encrypt files/folders\n"
              "    decrypt             Decrypt files/folders\n"
              "    verify              Check that encrypted files open, writing nothing\n"
              "    gen-rsa             Generate RSA key pair\n"
              "    recipients          List, add or remove the recipients of encrypted files\n"
              "\n"
              "options:\n"
              "  -h, --help            show this help message and exit\n");
}

TEST(ArgParser, NegativeNumbersAreValuesSoNoFlagMayLookLikeOne) {
    ArgParser plain("tool");
    // No dest is given, so the value is stored under the flag without its dash, "n", which is the
    // name asked for below.
    plain.add_option({.flags = {"-n"}, .kind = OptionKind::Integer});
    // "-2" starts with a dash like an option, but a word that reads as a negative number serves as
    // the value of the option before it.
    const auto accepted = plain.parse({"-n", "-2"});
    ASSERT_TRUE(accepted.args.has_value()) << accepted.err;
    EXPECT_EQ(accepted.args->integer("n"), -2);

    // With a flag "-1" defined, the word "-1" could be a value or an option. The definition itself
    // is refused, so the clash surfaces when the parser is built and not for some command lines
    // only.
    EXPECT_THROW(plain.add_option({.flags = {"-1"}, .dest = "one", .kind = OptionKind::Flag}),
                 std::invalid_argument);
}

// A shared prefix means the older option only when every other option it matches is newer and
// extends that option's name; any other match leaves it ambiguous.
TEST(ArgParser, APrefixMeansTheOlderOptionThatTheNewerOnesItMatchesExtend) {
    // Only --out-dir and --out-dir-mode are marked as extending an older option. --outline also
    // begins with "--out" and --level-max extends the name of --level, but without the mark both
    // count as options of equal standing.
    ArgParser parser("tool");
    parser.add_option({.flags = {"--out"}});
    parser.add_option({.flags = {"--out-dir"}, .extends_older = true});
    parser.add_option({.flags = {"--out-dir-mode"}, .extends_older = true});
    parser.add_option({.flags = {"--outline"}});
    parser.add_option({.flags = {"--level"}});
    parser.add_option({.flags = {"--level-max"}});
    // The second member is the name the value is stored under, or the whole error line. "--out-"
    // matches --out-dir and --out-dir-mode and means the shorter, which the other extends. "--ou"
    // matches the unmarked --outline as well and stays ambiguous, and so does "--lev", where
    // --level-max lacks the mark.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--ou",
         "tool: error: ambiguous option: --ou could match --out, --out-dir, "
         "--out-dir-mode, --outline"},
        {"--out-", "out_dir"},
        {"--out-dir-", "out_dir_mode"},
        {"--outl", "outline"},
        {"--lev", "tool: error: ambiguous option: --lev could match --level, --level-max"},
    };
    for (const auto& [option, expected] : cases) {
        SCOPED_TRACE(option);
        const auto outcome = parser.parse({option, "v"});
        // Either branch compares with the same expected text, so an outcome of the wrong sort
        // fails too: a stored name never equals an error line.
        if (outcome.args) {
            // The options not given have no default and leave no entry, so the map holds just the
            // one value.
            EXPECT_EQ(describe(outcome.args->values), describe({{expected, std::string("v")}}));
        } else {
            EXPECT_EQ(lines_of(outcome.err).back(), expected);
        }
    }
}

TEST(ArgParser, GroupedShortFlagsMayEndWithAnAttachedValue) {
    ArgParser parser("tool");
    parser.add_option({.flags = {"-x"}, .kind = OptionKind::Flag});
    parser.add_option({.flags = {"-y"}, .kind = OptionKind::Flag});
    // With both a short and a long flag the value goes by the long one, "number", not "n".
    parser.add_option({.flags = {"-n", "--number"}, .kind = OptionKind::Integer});

    // Read letter by letter: y and x take no value, so the next letter is again an option; n takes
    // one, so the rest, "12", is its value. An option that takes a value can therefore only come
    // last in a group.
    const auto grouped = parser.parse({"-yxn12"});
    ASSERT_TRUE(grouped.args.has_value()) << grouped.err;
    EXPECT_TRUE(grouped.args->flag("x"));
    EXPECT_TRUE(grouped.args->flag("y"));
    EXPECT_EQ(grouped.args->integer("number"), 12);

    const auto unknown = parser.parse({"-xz"});
    EXPECT_EQ(unknown.exit_status, 2);
    // No option is called -z, so the rest of the word counts as a value attached to -x. As a flag
    // takes none, the message names -x and not -z.
    EXPECT_EQ(lines_of(unknown.err).back(),
              "tool: error: argument -x: ignored explicit argument 'z'");
}

}  // namespace
}  // namespace orvane
