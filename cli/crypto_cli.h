#pragma once

#include <functional>

#include "cli/arg_parser.h"
#include "cli/console_reporter.h"

namespace orvane {

class JsonLinesStream;

// Runs one parsed command of the command line and answers the process's exit status:
// 0 when the command did all it was asked, 1 when anything failed.
class CryptoCLI {
public:
    // With `json`, jobs report as JSON Lines there (--json).
    explicit CryptoCLI(ParsedArgs args, JsonLinesStream* json = nullptr);
    int run();

private:
    int run_encrypt();
    int run_decrypt();
    int run_verify();
    // Runs a decryption, or a verification, of the pairs with the command's password or key file.
    int run_opening_job(BatchParams& params, const char* key_file_error_prefix);
    int run_gen_rsa();
    // Lists or changes the recipients of pairs; prints one line per pair.
    int run_recipients();
    // Runs a job with the reporter the command line asked for (a verification has lines of its
    // own); with JSON Lines, a summary follows whatever happened, also when the job never started.
    int run_job(JobKind kind, bool verification, const std::function<int(ConsoleReporter&)>& job);

    ParsedArgs args;
    JsonLinesStream* json_ = nullptr;
};

// Parses the arguments after the program name and runs the command; returns the exit status
// (2 for a command line the grammar refuses).
int run_command_line(const std::vector<std::string>& arguments);

}  // namespace orvane
