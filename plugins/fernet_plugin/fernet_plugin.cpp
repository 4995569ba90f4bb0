// The "Fernet" plugin: stores a whole file as one Fernet token.

#include <ctime>
#include <filesystem>
#include <string>

#include "plugin_host/encryptor_plugin.h"
#include "plugins/common/file_plugin.h"
#include "plugins/common/plugin_support.h"
#include "plugins/fernet_plugin/fernet_token.h"

namespace orvane {
namespace {

namespace ps = plugin_support;

// Reads the key bytes as text, not as raw key material. 32 bytes in URL-safe Base64 make 44
// characters, so a raw 32-byte key is refused with InvalidKey, just as an absent one is.
fernet::FernetKey key_from(const std::optional<PluginBytes>& key) {
    if (!key) throw fernet::InvalidKey();
    return fernet::parse_key(
        std::string_view(reinterpret_cast<const char*>(key->data()), key->size()));
}

// Both operations hold the whole file in memory and create the output only once the result is
// ready. That is why they call run_logged directly: run_encryption and run_decryption create the
// output before the work starts.
class FernetPlugin : public ps::FilePlugin {
public:
    FernetPlugin()
        : FilePlugin(PluginAttributes{
              .name = "Fernet",
              .key_length = 256LL,
              .nonce_length = 128LL,
              .cipher_mode = "GCM",
              .padding_scheme = "N/A",
              .compression_supported = false,
              .integrity_supported = true,
              .kdf_supported = false,
              .key_derivation_functions = {},
              .salt_length_bytes = std::string("N/A"),
              .key_usage_options = {"Encryption", "Decryption"},
          }) {}

    // Ignores its arguments and returns the Base64 text as bytes, the form key_from expects back.
    GeneratedKey generate_key(std::optional<long long>, const std::optional<std::string>&,
                              std::optional<long long>,
                              const std::optional<std::vector<std::string>>&) override {
        const std::string text = fernet::generate_key_text();
        return PluginBytes(text.begin(), text.end());
    }

private:
    // A job's password, iterations, compression and integrity_check are accepted and ignored.
    void encrypt(const FileJob& job) override {
        // Parsed outside run_logged, so a bad key reaches the caller without a log entry and
        // before either file is opened.
        const fernet::FernetKey fernet_key = key_from(job.key);
        run_logged(Operation::Encryption, job.input_filepath, [&] {
            ps::File in = ps::File::open_for_reading(job.input_filepath);
            const std::vector<unsigned char> data = in.read_to_end();
            in.close();
            // CBC needs a fresh, unpredictable IV for each message under the same key.
            const auto iv = ps::random_bytes(fernet::IV_SIZE);
            const std::string token =
                fernet::encrypt(fernet_key, data.data(), data.size(), iv.data(), current_time());
            ps::File out = ps::File::create(job.output_filepath);
            out.write(token);
            out.close();
            log_done(Operation::Encryption, job.input_filepath, job.output_filepath);
            ps::report_progress(job.progress_callback, data.size(), data.size());
        });
    }

    void decrypt(const FileJob& job) override {
        const fernet::FernetKey fernet_key = key_from(job.key);
        bool output_created = false;
        // A refused token leaves an output file that already existed untouched. The error_code
        // overload keeps a failed removal from replacing the original exception.
        const auto remove_output = [&] {
            if (!output_created) return;
            std::error_code ignored;
            std::filesystem::remove(job.output_filepath, ignored);
        };
        run_logged(Operation::Decryption, job.input_filepath, remove_output, [&] {
            ps::File in = ps::File::open_for_reading(job.input_filepath);
            const std::vector<unsigned char> token = in.read_to_end();
            in.close();
            // InvalidToken has an empty text, so the logged line ends right after "failed for
            // '<input>': ".
            const SecretBytes plaintext = fernet::decrypt(
                fernet_key,
                std::string_view(reinterpret_cast<const char*>(token.data()), token.size()));
            // The output comes into being only for a token that authenticated.
            ps::File out = ps::File::create(job.output_filepath);
            // Set before the write, so that a partly written plaintext is removed too.
            output_created = true;
            out.write(plaintext);
            out.close();
            log_done(Operation::Decryption, job.input_filepath, job.output_filepath);
            // Counts token bytes, not plaintext bytes, in one call at the end.
            ps::report_progress(job.progress_callback, token.size(), token.size());
        });
    }

    // std::time gives -1 on failure, which would convert to 2^64 - 1; 0 is stored instead.
    // Decryption does not check the time.
    static std::uint64_t current_time() {
        const std::time_t now = std::time(nullptr);
        return now < 0 ? 0 : static_cast<std::uint64_t>(now);
    }
};

}  // namespace
}  // namespace orvane

ORVANE_EXPORT_PLUGIN(orvane::FernetPlugin)
