#include "cli/crypto_cli.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/logger.h"
#include "cli/command_grammar.h"
#include "cli/console_reporter.h"
#include "cli/password_input.h"
#include "engine/atomic_file.h"
#include "engine/batch.h"
#include "keys/key_generation.h"

namespace orvane {

namespace {

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Key source and password-or-key-file from the --password / --key-file pair.
// A password read from standard input that turns out empty counts as an empty --password.
void fill_key_choice(const ParsedArgs& args, BatchParams& params) {
    const std::optional<std::string> given = args.text("password");
    const SecretString password = resolve_password_argument(given.value_or(""));
    if (!password.empty()) {
        params.key_source = "password";
        params.password_or_key_file = password;
    } else {
        params.key_source = "file";
        params.password_or_key_file = args.text("key_file").value_or("");
    }
}

int report_key_file_error(const char* prefix, const KeyFileError& e) {
    const std::string line = std::string(prefix) + e.detail();
    logger().error(line);
    print_line(line);
    return 1;
}

}  // namespace

CryptoCLI::CryptoCLI(ParsedArgs parsed)
    : args(std::move(parsed)), settings_(AppSettings::object()), plugin_manager(settings_) {}

int CryptoCLI::run() {
    if (args.action == "encrypt") return _cli_encrypt();
    if (args.action == "decrypt") return _cli_decrypt();
    if (args.action == "gen-rsa") return _cli_gen_rsa();
    logger().error("Unknown CLI action.");
    print_line("Unknown CLI action.");
    return 1;
}

int CryptoCLI::_cli_encrypt() {
    BatchParams params;
    params.input_path = args.text("input").value_or("");
    params.output_path = args.text("output").value_or("");
    fill_key_choice(args, params);
    params.algo_name = args.text("algorithm").value_or("");
    params.compression_algo = args.text("compression").value_or("No Compression");
    params.compression_level = static_cast<int>(args.integer("compression_level"));
    params.perform_checksum = args.flag("checksum");
    params.delete_original = args.flag("delete_original");
    params.secure_shredding_passes = static_cast<int>(args.integer("shred_passes"));
    ConsoleReporter reporter(true);
    try {
        _perform_batch_encryption(params, reporter);
    } catch (const KeyFileError& e) {
        return report_key_file_error("CLI Encryption Error: ", e);
    }
    return reporter.had_problems() ? 1 : 0;
}

int CryptoCLI::_cli_decrypt() {
    BatchParams params;
    params.input_path = args.text("input").value_or("");
    params.output_path = args.text("output").value_or("");
    fill_key_choice(args, params);
    ConsoleReporter reporter(false);
    try {
        _perform_batch_decryption(params, reporter, false);
    } catch (const KeyFileError& e) {
        return report_key_file_error("CLI Decryption Error: ", e);
    }
    return reporter.had_problems() ? 1 : 0;
}

int CryptoCLI::_cli_gen_rsa() {
    try {
        std::optional<std::string> password;
        if (const auto given = args.text("password"); given && !given->empty()) {
            const SecretString resolved = resolve_password_argument(*given);
            if (!resolved.empty()) password = std::string(resolved.begin(), resolved.end());
        }
        const auto [private_pem, public_pem] = generate_rsa_key_pair(password);
        if (password) OPENSSL_cleanse(password->data(), password->size());
        const std::string output = args.text("output").value_or("");
        const std::string private_path = join_path(output, "private_key.pem");
        const std::string public_path = join_path(output, "public_key.pem");
        write_private_file(private_path, private_pem);
        write_file_atomically(public_path, public_pem);
        for (const std::string& line :
             {std::string("RSA key pair generated successfully:"), "  Private Key: " + private_path,
              "  Public Key: " + public_path}) {
            logger().info(line);
        }
        print_line("RSA key pair generated successfully:");
        print_line("  Private Key: " + private_path);
        print_line("  Public Key: " + public_path);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        key_manager.add_key("CLI_Generated_RSA_" + std::to_string(seconds), "RSA", private_path);
        return 0;
    } catch (const std::exception& e) {
        const std::string line = std::string("Error generating RSA keys: ") + e.what();
        logger().error(line);
        print_line(line);
        return 1;
    }
}

int run_command_line(const std::vector<std::string>& arguments) {
    ParseOutcome outcome = parse_command_line(arguments);
    std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
    std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
    std::fflush(stdout);
    if (!outcome.args) return outcome.exit_status;
    CryptoCLI cli(std::move(*outcome.args));
    return cli.run();
}

}  // namespace orvane
