#pragma once

#include "cli/arg_parser.h"
#include "cli/console_reporter.h"
#include "foundation/app_settings.h"
#include "keys/key_manager.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

// Runs one parsed command of the command line and answers the process's exit status:
// 0 when the command did all it was asked, 1 when anything failed.
class CryptoCLI {
public:
    explicit CryptoCLI(ParsedArgs args);
    int run();

private:
    int run_encrypt();
    int run_decrypt();
    int run_verify();
    // Runs a decryption, or a verification, of the pairs with the command's password or key file.
    int run_opening_job(BatchParams& params, ConsoleReporter& reporter,
                        const char* key_file_error_prefix);
    int run_gen_rsa();

    ParsedArgs args;
    AppSettings settings_;
    PluginManager plugin_manager;
    KeyManager key_manager;
};

// Parses the arguments after the program name and runs the command; returns the exit status
// (2 for a command line the grammar refuses).
int run_command_line(const std::vector<std::string>& arguments);

}  // namespace orvane
