#include "cli/command_grammar.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/compression.h"
#include "foundation/constants.h"

namespace orvane {

namespace {

void add_input_output(ArgParser& command, const char* input_help, const char* output_help) {
    command.add_option({.flags = {"-i", "--input"}, .help = input_help, .required = true});
    command.add_option({.flags = {"-o", "--output"}, .help = output_help, .required = true});
}

// Exactly one of a password and a key file says where the key comes from.
void add_key_source(ArgParser& command, const char* password_help, const char* key_file_help) {
    const auto password = command.add_option({.flags = {"--password"}, .help = password_help});
    const auto key_file = command.add_option({.flags = {"--key-file"}, .help = key_file_help});
    command.add_exclusive_group({password, key_file}, true);
}

void add_encrypt_options(ArgParser& encrypt) {
    add_input_output(encrypt, "Input file or folder path", "Output folder path");
    encrypt.add_option({.flags = {"-a", "--algorithm"},
                        .help = "Encryption algorithm (e.g., AES)",
                        .required = true});
    encrypt.add_option({.flags = {"-c", "--compression"},
                        .help = "Compression algorithm",
                        .choices = compression_choices(),
                        .default_value = std::string(NO_COMPRESSION)});
    encrypt.add_option({.flags = {"-l", "--compression-level"},
                        .kind = OptionKind::Integer,
                        .help = "Compression level (-1 for default, 1-9)",
                        .default_value = -1LL});
    encrypt.add_option({.flags = {"--checksum"},
                        .kind = OptionKind::Flag,
                        .help = "Generate SHA-256 checksum for integrity check"});
    encrypt.add_option({.flags = {"--format"},
                        .help = "File format (2 for any file size and sealed metadata)",
                        .choices = {"1", "2"},
                        .default_value = std::string("1")});
    encrypt.add_option({.flags = {"--delete-original"},
                        .kind = OptionKind::Flag,
                        .help = "Delete original file after encryption"});
    encrypt.add_option({.flags = {"--shred-passes"},
                        .kind = OptionKind::Integer,
                        .help = "Number of passes for secure file shredding (0 for regular delete)",
                        .default_value = 0LL});
    add_key_source(encrypt, "Password for encryption", "Path to key file for encryption");
}

void add_decrypt_options(ArgParser& decrypt) {
    add_input_output(decrypt, "Input encrypted file or folder path", "Output folder path");
    add_key_source(decrypt, "Password for decryption", "Path to key file for decryption");
}

void add_gen_rsa_options(ArgParser& gen_rsa) {
    gen_rsa.add_option(
        {.flags = {"-o", "--output"}, .help = "Output folder for keys", .required = true});
    gen_rsa.add_option(
        {.flags = {"-p", "--password"}, .help = "Optional password to encrypt the private key"});
}

// Verifying reads the pairs only: no output folder.
void add_verify_options(ArgParser& verify) {
    verify.add_option({.flags = {"-i", "--input"},
                       .help = "Input encrypted file or folder path",
                       .required = true});
    add_key_source(verify, "Password for decryption", "Path to key file for decryption");
}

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
};

}  // namespace

bool is_command_word(std::string_view word) {
    return std::any_of(std::begin(COMMANDS), std::end(COMMANDS),
                       [&](const CommandDeclaration& command) { return command.word == word; });
}

ArgParser build_command_parser(std::string_view prog) {
    ArgParser parser(std::string(prog), std::string(APP_NAME) + " CLI");
    parser.set_commands("action", "CLI action");
    for (const CommandDeclaration& command : COMMANDS) {
        command.add_options(parser.add_command(std::string(command.word), command.help));
    }
    return parser;
}

ParseOutcome parse_command_line(const std::vector<std::string>& args, std::string_view prog) {
    return build_command_parser(prog).parse(args);
}

}  // namespace orvane
