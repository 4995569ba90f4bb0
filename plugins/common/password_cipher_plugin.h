#pragma once

// The base of the plugins that take either a 256-bit key or a password (AES-256-CBC and
// ChaCha20-Poly1305): the attributes they declare alike, their defaults ("None", 100000
// iterations), the salt a file written with a password begins with, the key, and the success log
// that names both choices. Header-only like the rest of plugins/common.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin_host/encryptor_plugin.h"
#include "plugins/common/file_plugin.h"
#include "plugins/common/plugin_support.h"
#include "support/secret.h"

namespace orvane::plugin_support {

class PasswordCipherPlugin : public FilePlugin {
protected:
    // The attributes in which these plugins differ.
    struct Cipher {
        std::string name;
        long long nonce_bits;
        std::string cipher_mode;
        std::string padding_scheme;
    };

    static constexpr std::size_t KEY_SIZE = 32;
    static constexpr std::size_t SALT_SIZE = 16;
    static constexpr long long DEFAULT_ITERATIONS = 100000;

    explicit PasswordCipherPlugin(Cipher cipher)
        : FilePlugin(PluginAttributes{
              .name = std::move(cipher.name),
              .key_length = static_cast<long long>(KEY_SIZE * 8),
              .nonce_length = cipher.nonce_bits,
              .cipher_mode = std::move(cipher.cipher_mode),
              .padding_scheme = std::move(cipher.padding_scheme),
              .compression_supported = true,
              .integrity_supported = true,
              .kdf_supported = true,
              .key_derivation_functions = {"PBKDF2HMAC"},
              .salt_length_bytes = static_cast<long long>(SALT_SIZE),
              .key_usage_options = {"Encryption", "Decryption"},
          }) {}

    // The compression (or decompression) and integrity check a job asks for; "None" for each one
    // it leaves out.
    struct Choices {
        std::string compression;
        std::string integrity;
    };

    // Runs work(in, out, choices) under run_encryption, then closes the output and logs success
    // with both names.
    template <class Work>
    void encrypt_with_choices(const FileJob& job, Work&& work) const {
        run_encryption(job.input_filepath, job.output_filepath,
                       then_close_and_log(Operation::Encryption, job, work));
    }

    // The same under run_decryption.
    template <class Work>
    void decrypt_with_choices(const FileJob& job, Work&& work) const {
        run_decryption(job.input_filepath, job.output_filepath,
                       then_close_and_log(Operation::Decryption, job, work));
    }

    // The salt a new file begins with: random with a password, nothing without one.
    static std::vector<unsigned char> new_salt(const FileJob& job) {
        return with_password(job) ? random_bytes(SALT_SIZE) : std::vector<unsigned char>();
    }

    // Reads the salt a file written with a password begins with; nothing without one.
    static std::vector<unsigned char> read_salt(File& in, const FileJob& job) {
        std::vector<unsigned char> salt(with_password(job) ? SALT_SIZE : 0);
        if (in.read(salt.data(), salt.size()) < salt.size()) {
            throw std::runtime_error("Expected 16-byte salt but could not read enough bytes.");
        }
        return salt;
    }

    // The key to use: PBKDF2-HMAC-SHA256 of the password over `salt`, or else the given key once
    // check_direct_key has accepted it.
    SecretBytes key_for(const FileJob& job, const std::vector<unsigned char>& salt) const {
        if (with_password(job)) {
            return pbkdf2_sha256(*job.password, salt.data(), salt.size(),
                                 iteration_count(job.iterations, DEFAULT_ITERATIONS), KEY_SIZE);
        }
        check_direct_key(job.key);
        return SecretBytes(job.key->begin(), job.key->end());
    }

    // Throws, with the text the user sees, for a key (absent, when no password was given either)
    // that the cipher cannot use.
    virtual void check_direct_key(const std::optional<PluginBytes>& key) const = 0;

    void log_integrity_passed(const FileJob& job) const {
        log(PluginLogLevel::Info, "Integrity check passed for '" + job.input_filepath + "'.");
    }

private:
    // A password that is given and not empty replaces the key.
    static bool with_password(const FileJob& job) { return job.password && !job.password->empty(); }

    static Choices choices_of(const FileJob& job) {
        return Choices{job.compression.value_or(NONE), job.integrity_check.value_or(NONE)};
    }

    template <class Work>
    auto then_close_and_log(Operation operation, const FileJob& job, Work& work) const {
        return [this, operation, &job, &work, choices = choices_of(job)](File& in, File& out) {
            work(in, out, choices);
            out.close();
            log_done(operation, job.input_filepath, job.output_filepath, choices.compression,
                     choices.integrity);
        };
    }
};

}  // namespace orvane::plugin_support
