#pragma once

// The frame every cipher plugin puts around one file operation, so that all plugins take their
// arguments, open their files, log success and failure, and clean up after a failed decryption
// alike. Header-only like the rest of plugins/common.

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "plugin_host/encryptor_plugin.h"
#include "plugins/common/plugin_support.h"

namespace orvane::plugin_support {

class FilePlugin : public EncryptorPlugin {
public:
    void encrypt_file(const std::string& input_filepath, const std::string& output_filepath,
                      const std::optional<PluginBytes>& key,
                      const std::optional<std::string>& password,
                      const ProgressCallback& progress_callback,
                      std::optional<long long> iterations,
                      const std::optional<std::string>& compression,
                      const std::optional<std::string>& integrity_check) final {
        encrypt(FileJob{input_filepath, output_filepath, key, password, progress_callback,
                        iterations, compression, integrity_check});
    }

    void decrypt_file(const std::string& input_filepath, const std::string& output_filepath,
                      const std::optional<PluginBytes>& key,
                      const std::optional<std::string>& password,
                      const ProgressCallback& progress_callback,
                      std::optional<long long> iterations,
                      const std::optional<std::string>& decompression,
                      const std::optional<std::string>& integrity_check) final {
        decrypt(FileJob{input_filepath, output_filepath, key, password, progress_callback,
                        iterations, decompression, integrity_check});
    }

protected:
    using EncryptorPlugin::EncryptorPlugin;

    // The arguments of one encrypt_file or decrypt_file call, as given: each plugin applies its
    // own defaults to what is absent, or ignores what it does not use.
    struct FileJob {
        const std::string& input_filepath;
        const std::string& output_filepath;
        const std::optional<PluginBytes>& key;
        const std::optional<std::string>& password;
        const ProgressCallback& progress_callback;
        std::optional<long long> iterations;
        // `compression` of an encryption, `decompression` of a decryption.
        const std::optional<std::string>& compression;
        const std::optional<std::string>& integrity_check;
    };

    virtual void encrypt(const FileJob& job) = 0;
    virtual void decrypt(const FileJob& job) = 0;

    enum class Operation { Encryption, Decryption };

    // Runs `work`. A failure is logged at ERROR as "<name> encryption failed for '<input>':
    // <reason>" (or decryption) and passed on to the caller; `on_failure` runs first, to clean up
    // the output. Success is for `work` to log (log_done), at the step its file format calls for.
    template <class OnFailure, class Work>
    void run_logged(Operation operation, const std::string& input_filepath, OnFailure&& on_failure,
                    Work&& work) const {
        try {
            work();
        } catch (const std::exception& e) {
            on_failure();
            log(PluginLogLevel::Error,
                name + (operation == Operation::Encryption ? " encryption" : " decryption") +
                    " failed for '" + input_filepath + "': " + e.what());
            throw;
        }
    }
    template <class Work>
    void run_logged(Operation operation, const std::string& input_filepath, Work&& work) const {
        const auto nothing = [] {};
        run_logged(operation, input_filepath, nothing, std::forward<Work>(work));
    }

    // Opens the input, creates or truncates the output and runs work(in, out), under run_logged.
    template <class Work>
    void run_encryption(const std::string& input_filepath, const std::string& output_filepath,
                        Work&& work) const {
        run_logged(Operation::Encryption, input_filepath, [&] {
            File in = File::open_for_reading(input_filepath);
            File out = File::create(output_filepath);
            work(in, out);
        });
    }

    // The same for a decryption. After a failure the output, once created, is left empty, so that
    // no partial or unverified plaintext stays behind.
    template <class Work>
    void run_decryption(const std::string& input_filepath, const std::string& output_filepath,
                        Work&& work) const {
        bool output_created = false;
        const auto empty_output = [&] {
            if (output_created) empty_file(output_filepath);
        };
        run_logged(Operation::Decryption, input_filepath, empty_output, [&] {
            File in = File::open_for_reading(input_filepath);
            File out = File::create(output_filepath);
            output_created = true;
            work(in, out);
        });
    }

    // Logs at INFO "<name>: Encrypted '<input>' to '<output>'" (or Decrypted).
    void log_done(Operation operation, const std::string& input_filepath,
                  const std::string& output_filepath) const {
        log(PluginLogLevel::Info, done_text(operation, input_filepath, output_filepath));
    }

    // The same, followed by " with compression '<compression>' and integrity '<integrity>'"
    // ("decompression" for a decryption).
    void log_done(Operation operation, const std::string& input_filepath,
                  const std::string& output_filepath, const std::string& compression,
                  const std::string& integrity) const {
        log(PluginLogLevel::Info,
            done_text(operation, input_filepath, output_filepath) + " with " +
                (operation == Operation::Encryption ? "compression" : "decompression") + " '" +
                compression + "' and integrity '" + integrity + "'");
    }

private:
    std::string done_text(Operation operation, const std::string& input_filepath,
                          const std::string& output_filepath) const {
        return name + (operation == Operation::Encryption ? ": Encrypted '" : ": Decrypted '") +
               input_filepath + "' to '" + output_filepath + "'";
    }
};

}  // namespace orvane::plugin_support
