#include "cli/command_grammar.h"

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

}  // namespace

ArgParser build_command_parser(std::string_view prog) {
    ArgParser parser(std::string(prog), std::string(APP_NAME) + " CLI");
    parser.set_commands("action", "CLI action");

    ArgParser& encrypt = parser.add_command("encrypt", "Encrypt files/folders");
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
    encrypt.add_option({.flags = {"--delete-original"},
                        .kind = OptionKind::Flag,
                        .help = "Delete original file after encryption"});
    encrypt.add_option({.flags = {"--shred-passes"},
                        .kind = OptionKind::Integer,
                        .help = "Number of passes for secure file shredding (0 for regular delete)",
                        .default_value = 0LL});
    add_key_source(encrypt, "Password for encryption", "Path to key file for encryption");

    ArgParser& decrypt = parser.add_command("decrypt", "Decrypt files/folders");
    add_input_output(decrypt, "Input encrypted file or folder path", "Output folder path");
    add_key_source(decrypt, "Password for decryption", "Path to key file for decryption");

    ArgParser& gen_rsa = parser.add_command("gen-rsa", "Generate RSA key pair");
    gen_rsa.add_option(
        {.flags = {"-o", "--output"}, .help = "Output folder for keys", .required = true});
    gen_rsa.add_option(
        {.flags = {"-p", "--password"}, .help = "Optional password to encrypt the private key"});
    return parser;
}

ParseOutcome parse_command_line(const std::vector<std::string>& args, std::string_view prog) {
    return build_command_parser(prog).parse(args);
}

}  // namespace orvane
