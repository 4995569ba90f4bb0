/*
 * Declares the command line grammar: a table pairs each command word with its help text and a
 * function that adds that command's options. Building a parser walks the table, creates one
 * sub-parser per entry and passes it to the entry's function, which relies on shared helpers for
 * the options several commands have in common. The helpers work with the parsed names that
 * add_option returns, so options must be declared before they can be tied into an exclusive group.
 * Parsing builds this parser, runs it over the arguments and returns the outcome without printing
 * or exiting.
 */
#include "cli/command_grammar.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "cli/compression_option.h"
#include "foundation/constants.h"

namespace orvane {

namespace {

// Shared by the commands that read one path and write to another; both options are required. The
// two help texts have the same type, so swapping them at a call still compiles and mislabels the
// options.
void add_input_output(ArgParser& command, const char* input_help, const char* output_help) {
    command.add_option({.flags = {"-i", "--input"}, .help = input_help, .required = true});
    command.add_option({.flags = {"-o", "--output"}, .help = output_help, .required = true});
}

// A password read from a file or a descriptor, for scripts: neither is ever on the command line.
// Both came after --password, whose abbreviations ("--pass") keep meaning it.
std::vector<std::string> add_password_sources(ArgParser& command) {
    // Returns the parsed names without grouping them, because the callers differ: add_key_source
    // mixes them with other key sources in a required group, while add_gen_rsa_options puts them
    // in an optional one. A new caller must group them itself, or both may be given together. A
    // braced list is evaluated left to right, so the file option is declared first.
    return {command.add_option({.flags = {"--password-file"},
                                .help = "Read the password from the first line of this file",
                                .metavar = "FILE",
                                .extends_older = true}),
            command.add_option({.flags = {"--password-fd"},
                                .kind = OptionKind::Integer,
                                .help = "Read the password from this open file descriptor",
                                .metavar = "N",
                                .extends_older = true})};
}

// The password of a protected private key file, read as scripts give the password. Both came
// after --key-file, whose abbreviations ("--key") keep meaning it.
void add_key_password_sources(ArgParser& command) {
    // These two get a group of their own, which is not required: a key file without a password
    // needs neither, and giving both is a usage error.
    command.add_exclusive_group(
        {command.add_option({.flags = {"--key-password-file"},
                             .help = "Read the key file's password from the first line of this "
                                     "file",
                             .metavar = "FILE",
                             .extends_older = true}),
         command.add_option({.flags = {"--key-password-fd"},
                             .kind = OptionKind::Integer,
                             .help = "Read the key file's password from this open file descriptor",
                             .metavar = "N",
                             .extends_older = true})},
        false);
}

// Exactly one of a password and a key file (and, for encryption, a list of recipients) says
// where the key comes from.
void add_key_source(ArgParser& command, const char* password_help, const char* key_file_help,
                    bool with_recipients = false) {
    // Declaration order is also the order in which options() lists them, so --password comes
    // before its two variants, and --key-file before the options for its password.
    const auto password = command.add_option({.flags = {"--password"}, .help = password_help});
    std::vector<std::string> sources = add_password_sources(command);
    const auto key_file = command.add_option({.flags = {"--key-file"}, .help = key_file_help});
    // The sources now run password, password file, password descriptor, key file, matching the
    // order of declaration.
    sources.insert(sources.begin(), password);
    sources.push_back(key_file);
    // The key password options stay out of the sources: as members of that group they would
    // exclude the very --key-file they accompany.
    add_key_password_sources(command);
    if (with_recipients) {
        sources.push_back(command.add_option(
            {.flags = {"--recipient"},
             .help = "Encrypt for the holder of this RSA key (repeatable; implies --format 2)",
             .metavar = "FILE",
             .repeatable = true}));
    }
    // Required, so giving none of the sources is a usage error, as is giving two, such as
    // --password with --key-file.
    command.add_exclusive_group(sources, true);
}

// Results for programs: one JSON object per file on standard output, then a summary.
void add_json_output(ArgParser& command) {
    command.add_option({.flags = {"--json"},
                        .kind = OptionKind::Flag,
                        .help = "Print one JSON object per file and a summary, nothing else"});
}

// Replacing what already stands at an output is the default; scripts may refuse it instead.
void add_no_clobber(ArgParser& command) {
    command.add_option({.flags = {"-n", "--no-clobber"},
                        .kind = OptionKind::Flag,
                        .help = "Refuse each file whose output already exists, keeping both"});
}

void add_encrypt_options(ArgParser& encrypt) {
    add_input_output(encrypt, "Input file or folder path", "Output folder path");
    // No choices are listed, so the parser accepts any text here and the name has to be checked by
    // whoever reads it.
    encrypt.add_option({.flags = {"-a", "--algorithm"},
                        .help = "Encryption algorithm (e.g., AES)",
                        .required = true});
    // The allowed words and the default both come from the compression option code, so a new word
    // there needs no change here.
    encrypt.add_option({.flags = {"-c", "--compression"},
                        .help = "Compression algorithm",
                        .choices = compression_words(),
                        .default_value = no_compression_word()});
    // The parser converts this to a whole number but is given no range, so 12 parses too. The LL
    // suffix matches the long long in ParsedValue, the kind that ParsedArgs::integer reads.
    encrypt.add_option({.flags = {"-l", "--compression-level"},
                        .kind = OptionKind::Integer,
                        .help = "Compression level (-1 for default, 1-9)",
                        .default_value = -1LL});
    encrypt.add_option({.flags = {"--checksum"},
                        .kind = OptionKind::Flag,
                        .help = "Generate SHA-256 checksum for integrity check"});
    // Has no default, so a format that was not given stays absent from the values and can be told
    // apart from an explicit "1". It is a text option: read it with text(), not integer().
    encrypt.add_option({.flags = {"--format"},
                        .help = "File format (2 for any file size and sealed metadata)",
                        .choices = {"1", "2"}});
    encrypt.add_option({.flags = {"--delete-original"},
                        .kind = OptionKind::Flag,
                        .help = "Delete original file after encryption"});
    encrypt.add_option({.flags = {"--shred-passes"},
                        .kind = OptionKind::Integer,
                        .help = "Number of passes for secure file shredding (0 for regular delete)",
                        .default_value = 0LL});
    add_key_source(encrypt, "Password for encryption", "Path to key file for encryption", true);
    add_json_output(encrypt);
    add_no_clobber(encrypt);
}

void add_decrypt_options(ArgParser& decrypt) {
    add_input_output(decrypt, "Input encrypted file or folder path", "Output folder path");
    // Recipients are left out, so --recipient is not an option of this command.
    add_key_source(decrypt, "Password for decryption", "Path to key file for decryption");
    add_json_output(decrypt);
    add_no_clobber(decrypt);
}

void add_gen_rsa_options(ArgParser& gen_rsa) {
    gen_rsa.add_option(
        {.flags = {"-o", "--output"}, .help = "Output folder for keys", .required = true});
    // add_key_source does not fit here, because a password is optional and there is no key file to
    // read. The group below therefore allows none of the three sources, but still at most one.
    const auto password = gen_rsa.add_option(
        {.flags = {"-p", "--password"}, .help = "Optional password to encrypt the private key"});
    std::vector<std::string> sources = add_password_sources(gen_rsa);
    sources.insert(sources.begin(), password);
    gen_rsa.add_exclusive_group(sources, false);
}

// Verifying reads the pairs only: no output folder.
void add_verify_options(ArgParser& verify) {
    verify.add_option({.flags = {"-i", "--input"},
                       .help = "Input encrypted file or folder path",
                       .required = true});
    add_key_source(verify, "Password for decryption", "Path to key file for decryption");
    add_json_output(verify);
}

// Lists or changes who a recipients pair is for; only its sidecar is ever rewritten.
void add_recipients_options(ArgParser& recipients) {
    // Nothing here makes --list, --add and --remove exclusive or requires one of them, and
    // --key-file is optional to the parser. Which combinations make sense is for the code acting
    // on the parsed result to decide.
    recipients.add_option(
        {.flags = {"-i", "--input"}, .help = "Encrypted file or folder path", .required = true});
    recipients.add_option({.flags = {"--list"},
                           .kind = OptionKind::Flag,
                           .help = "Print the key ids each pair is for, changing nothing"});
    recipients.add_option({.flags = {"--add"},
                           .help = "Add the holder of this RSA key (repeatable)",
                           .metavar = "FILE",
                           .repeatable = true});
    recipients.add_option({.flags = {"--remove"},
                           .help = "Remove this key, given as a key file or a key id (repeatable)",
                           .metavar = "FILE_OR_KEY_ID",
                           .repeatable = true});
    recipients.add_option({.flags = {"--key-file"},
                           .help = "Private key of a current recipient, to change the list"});
    add_key_password_sources(recipients);
    add_json_output(recipients);
}

// One row of the command table. Plain pointers and a string_view let the table be constexpr;
// add_options receives the command's newly created parser.
struct CommandDeclaration {
    std::string_view word;
    const char* help;
    void (*add_options)(ArgParser&);
};

// In the order the usage and help list them.
constexpr CommandDeclaration COMMANDS[] = {
    {ENCRYPT_COMMAND, "Encrypt files/folders", add_encrypt_options},
    {DECRYPT_COMMAND, "Decrypt files/folders", add_decrypt_options},
    {VERIFY_COMMAND, "Check that encrypted files open, writing nothing", add_verify_options},
    {GEN_RSA_COMMAND, "Generate RSA key pair", add_gen_rsa_options},
    {RECIPIENTS_COMMAND, "List, add or remove the recipients of encrypted files",
     add_recipients_options},
};

}  // namespace

// Compares whole words, case included, so a shortened command word is not recognised. It reads the
// same table as the parser, so a command added there is known to both.
bool is_command_word(std::string_view word) {
    return std::any_of(std::begin(COMMANDS), std::end(COMMANDS),
                       [&](const CommandDeclaration& command) { return command.word == word; });
}

ArgParser build_command_parser(std::string_view prog) {
    ArgParser parser(std::string(prog), std::string(APP_NAME) + " CLI");
    parser.set_commands("action", "CLI action");
    for (const CommandDeclaration& command : COMMANDS) {
        // Each sub-parser gets its options right after it is added, while the returned reference
        // is at hand. Its usage name is the program name followed by the word.
        command.add_options(parser.add_command(std::string(command.word), command.help));
    }
    return parser;
}

// Builds a new parser on every call, so calls share no state. The outcome owns its strings and
// values and remains valid after the temporary parser is gone.
ParseOutcome parse_command_line(const std::vector<std::string>& args, std::string_view prog) {
    return build_command_parser(prog).parse(args);
}

}  // namespace orvane
