#include "cli/crypto_cli.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "cli/command_grammar.h"
#include "cli/compression_option.h"
#include "cli/console_reporter.h"
#include "cli/help_text.h"
#include "cli/interrupt.h"
#include "cli/json_reporter.h"
#include "cli/password_input.h"
#include "engine/batch.h"
#include "engine/password_strength.h"
#include "engine/recipients_job.h"
#include "foundation/app_settings.h"
#include "foundation/logger.h"
#include "keys/key_file_actions.h"
#include "keys/key_generation.h"
#include "keys/key_manager.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

struct EmptyPassword : std::runtime_error {
    EmptyPassword() : std::runtime_error("The password must not be empty.") {}
};

// A key password beside a password, which no key file comes with: a malformed command line.
struct KeyPasswordWithoutKeyFile : std::runtime_error {
    explicit KeyPasswordWithoutKeyFile(const std::string& command)
        : std::runtime_error(std::string(CLI_PROGRAM_NAME) + " " + command +
                             ": error: argument --key-password-file/--key-password-fd: not "
                             "allowed without argument --key-file") {}
};

// A malformed command line the grammar cannot tell by itself, in its words; status 2.
struct CommandLineMisuse : std::runtime_error {
    CommandLineMisuse(const std::string& command, const std::string& text)
        : std::runtime_error(std::string(CLI_PROGRAM_NAME) + " " + command + ": error: " + text) {}
};

// A password given as "-" is read from standard input; when encrypting at a terminal it is asked
// for twice. An empty password, wherever it came from, is refused: it would lock files behind
// nothing. A key file's password is read once the password sources are (both may want the
// terminal), and only for a key file.
void fill_key_choice(const ParsedArgs& args, BatchParams& params, bool confirm) {
    if (!args.has("key_file") && (args.has("key_password_file") || args.has("key_password_fd"))) {
        throw KeyPasswordWithoutKeyFile(args.action);
    }
    if (args.has("recipient")) {
        // Recipients pairs exist in format 2 alone.
        if (args.text("format") == "1") {
            throw CommandLineMisuse(
                args.action, "argument --format: 1 is not allowed with argument --recipient");
        }
        params.key_choice = Recipients{args.texts("recipient")};
        return;
    }
    std::optional<SecretString> password = password_from_options(args, confirm);
    if (password && password->empty()) throw EmptyPassword();
    set_key_choice(params, password ? std::move(*password) : SecretString(),
                   args.text("key_file").value_or(""));
    if (const auto* key_file = std::get_if<KeyFile>(&params.key_choice)) {
        params.key_password = key_password_from_options(args, key_file->path);
    }
}

// A person at a terminal hears that a password is quick to guess before it locks anything; a
// transcript (standard error going elsewhere) stays as it always was. The job runs either way.
void warn_if_poor_password(const BatchParams& params) {
    const auto* password = std::get_if<Password>(&params.key_choice);
    if (!password || !::isatty(STDERR_FILENO)) return;
    const PasswordEstimate estimate = estimate_password_strength(password->secret.view());
    if (estimate.strength != PasswordStrength::Poor) return;
    std::fprintf(stderr,
                 "Warning: this password is weak (about %d bits); anyone holding the files can try "
                 "passwords offline.\n",
                 static_cast<int>(std::floor(estimate.bits)));
}

// Refusals of the password before any file is touched: the text on standard error, status 1.
template <class Run>
int with_key_choice(Run&& run) {
    try {
        return run();
    } catch (const PasswordMismatch& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const EmptyPassword& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const PasswordSourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const KeyPasswordWithoutKeyFile& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const CommandLineMisuse& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 1;
}

int report_key_file_error(const char* prefix, const KeyFileError& e) {
    const std::string line = std::string(prefix) + e.detail();
    logger().error(line);
    print_line(line);
    return 1;
}

// The status of a job that ran: 128 + the signal when one stopped it; 1 when the input was
// missing or a file failed, was skipped or did not match its fingerprint.
int job_status(const BatchOutcome& outcome) {
    if (const int signal_number = interrupt_signal()) {
        const std::string line = loc().get_string("operation_cancelled");
        logger().warning(line);
        print_line(line);
        return 128 + signal_number;
    }
    return outcome.had_problems() ? 1 : 0;
}

}  // namespace

CryptoCLI::CryptoCLI(ParsedArgs parsed, JsonLinesStream* json)
    : args(std::move(parsed)), json_(json) {}

int CryptoCLI::run_job(JobKind kind, bool verification,
                       const std::function<int(ConsoleReporter&)>& job) {
    if (!json_) {
        if (verification) {
            VerificationReporter reporter;
            return with_key_choice([&] { return job(reporter); });
        }
        ConsoleReporter reporter(kind);
        return with_key_choice([&] { return job(reporter); });
    }
    JsonReporter reporter(kind, *json_);
    const int status = with_key_choice([&] { return job(reporter); });
    reporter.finish(status);
    return status;
}

int CryptoCLI::run() {
    // No command uses a plugin, but the log names every module the program would load, as the
    // window's does. The command line never reads or writes the settings file.
    AppSettings no_settings = AppSettings::object();
    const PluginManager plugins(no_settings);
    if (args.action == ENCRYPT_COMMAND) return run_encrypt();
    if (args.action == DECRYPT_COMMAND) return run_decrypt();
    if (args.action == GEN_RSA_COMMAND) return run_gen_rsa();
    if (args.action == VERIFY_COMMAND) return run_verify();
    if (args.action == RECIPIENTS_COMMAND) return run_recipients();
    logger().error("Unknown CLI action.");
    print_line("Unknown CLI action.");
    return 1;
}

int CryptoCLI::run_encrypt() {
    BatchParams params;
    params.input_path = args.text("input").value_or("");
    params.output_path = args.text("output").value_or("");
    return run_job(JobKind::Encryption, false, [&](ConsoleReporter& reporter) {
        fill_key_choice(args, params, true);
        warn_if_poor_password(params);
        params.algo_name = args.text("algorithm").value_or("");
        params.compression = compression_of_word(args.text("compression").value_or(""));
        params.compression_level = static_cast<int>(args.integer("compression_level"));
        params.perform_checksum = args.flag("checksum");
        const bool for_recipients = std::holds_alternative<Recipients>(params.key_choice);
        params.file_format = args.text("format") == "2" || for_recipients ? 2 : 1;
        params.delete_original = args.flag("delete_original");
        params.secure_shredding_passes = static_cast<int>(args.integer("shred_passes"));
        params.no_clobber = args.flag("no_clobber");
        install_interrupt_handlers();
        try {
            return job_status(run_batch_encryption(params, reporter));
        } catch (const KeyFileError& e) {
            return report_key_file_error("CLI Encryption Error: ", e);
        }
    });
}

int CryptoCLI::run_decrypt() {
    BatchParams params;
    params.input_path = args.text("input").value_or("");
    params.output_path = args.text("output").value_or("");
    params.no_clobber = args.flag("no_clobber");
    return run_opening_job(params, "CLI Decryption Error: ");
}

int CryptoCLI::run_verify() {
    BatchParams params;
    params.input_path = args.text("input").value_or("");
    params.verify_only = true;
    return run_opening_job(params, "CLI Verification Error: ");
}

int CryptoCLI::run_opening_job(BatchParams& params, const char* key_file_error_prefix) {
    return run_job(JobKind::Decryption, params.verify_only, [&](ConsoleReporter& reporter) {
        fill_key_choice(args, params, false);
        install_interrupt_handlers();
        try {
            // A public key is not refused up front: each file says why it cannot be opened.
            return job_status(
                run_batch_decryption(params, reporter, UnusableKeyFile::FailEachFile));
        } catch (const KeyFileError& e) {
            return report_key_file_error(key_file_error_prefix, e);
        }
    });
}

namespace {

void print_recipients_pair(const RecipientsPair& pair, bool changing, JsonLinesStream* json) {
    if (json) {
        nlohmann::ordered_json line;
        line["path"] = pair.payload_path;
        line["status"] = !pair.failure.empty() ? "failed"
                         : pair.changed        ? "changed"
                         : changing            ? "unchanged"
                                               : "ok";
        line["reason"] = pair.failure.empty() ? nlohmann::ordered_json()
                                              : nlohmann::ordered_json(reason_word(pair.reason));
        line["message"] = pair.failure;
        line["recipients"] = pair.key_ids;
        json->write(line);
        return;
    }
    if (!pair.failure.empty()) {
        print_line("Recipients of " + pair.payload_path + " not " +
                   (changing ? "changed" : "read") + ": " + pair.failure);
        return;
    }
    print_line(pair.payload_path + ": " + join_texts(pair.key_ids, " "));
}

}  // namespace

int CryptoCLI::run_recipients() {
    RecipientsChange change;
    change.input_path = args.text("input").value_or("");
    change.add = args.texts("add");
    change.remove = args.texts("remove");
    change.key_file = args.text("key_file").value_or("");
    int status = 1;
    int listed = 0;
    int failed = 0;
    try {
        if (args.flag("list") && change.changes()) {
            throw CommandLineMisuse(args.action,
                                    "argument --list: not allowed with argument --add/--remove");
        }
        if (change.key_file.empty() &&
            (args.has("key_password_file") || args.has("key_password_fd"))) {
            throw KeyPasswordWithoutKeyFile(args.action);
        }
        if (change.changes() && !change.key_file.empty())
            change.key_password = key_password_from_options(args, change.key_file);
        const RecipientsOutcome outcome =
            run_recipients_job(change, [&](const RecipientsPair& pair) {
                ++(pair.failure.empty() ? listed : failed);
                print_recipients_pair(pair, change.changes(), json_);
            });
        if (outcome.input_missing) {
            const std::string line =
                loc().get_string("input_path_missing", {{"path", change.input_path}});
            logger().error(line);
            if (json_) {
                json_->write({{"path", change.input_path},
                              {"status", "failed"},
                              {"reason", reason_word(FileReason::NotFound)},
                              {"message", line},
                              {"recipients", nlohmann::ordered_json::array()}});
                ++failed;
            } else {
                print_line(line);
            }
        } else if (outcome.pairs == 0 && !json_) {
            print_line("No encrypted files for recipients found.");
        }
        status = outcome.had_problems() ? 1 : 0;
    } catch (const CommandLineMisuse& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 2;
    } catch (const KeyPasswordWithoutKeyFile& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 2;
    } catch (const PasswordSourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const KeyFileError& e) {
        report_key_file_error("CLI Recipients Error: ", e);
    }
    if (json_) {
        nlohmann::ordered_json summary;
        summary["succeeded"] = listed;
        summary["failed"] = failed;
        summary["exit"] = status;
        json_->write({{"summary", summary}});
    }
    return status;
}

int CryptoCLI::run_gen_rsa() {
    try {
        const std::optional<SecretString> given = password_from_options(args, false);
        // A script that named a password file meant the key to be locked; an empty file must
        // not leave it open.
        if (given && given->empty() && !args.has("password")) throw EmptyPassword();
        const SecretString password = given.value_or(SecretString());
        const RsaKeyFiles files =
            write_rsa_key_files(args.text("output").value_or(""), password.view());
        const std::vector<std::string> lines = files.report_lines();
        for (const std::string& line : lines) logger().info(line);
        for (const std::string& line : lines) print_line(line);
        // Only this command reads the key store. It has logged why it could not register the
        // key; the key files stay.
        KeyManager key_manager;
        register_generated_rsa_key(key_manager, files.private_path);
        return key_manager.last_change_saved() ? 0 : 1;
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
    // Set up before anything logs, so standard output carries the JSON lines alone.
    std::optional<JsonLinesStream> json;
    try {
        if (outcome.args->flag("json")) json.emplace();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    CryptoCLI cli(std::move(*outcome.args), json ? &*json : nullptr);
    return cli.run();
}

}  // namespace orvane
