#pragma once

// The whole contract between the host and a cipher plugin module.
//
// A module is a shared library in the plugins folder that exports an unmangled factory
// `EncryptorPlugin` (see ORVANE_EXPORT_PLUGIN). The factory returns a new plugin object that the
// host owns; the host keeps the module loaded for as long as the object lives.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvane {

using PluginBytes = std::vector<unsigned char>;

// A key size, nonce size or salt size: a whole number, or a text such as "Variable" or "N/A".
using PluginAttributeValue = std::variant<long long, std::string>;

// Called with (work done, work total).
using ProgressCallback = std::function<void(std::uint64_t, std::uint64_t)>;

struct RsaKeyPairText {
    std::string private_key;  // unencrypted PKCS#8 PEM
    std::string public_key;   // SubjectPublicKeyInfo PEM
};

// What generate_key returns: raw bytes, a description text, or an RSA key pair.
using GeneratedKey = std::variant<PluginBytes, std::string, RsaKeyPairText>;

enum class PluginLogLevel { Info, Warning, Error };

// The plugins' own log channel. It has no output until the host attaches one.
using PluginLogSink = std::function<void(PluginLogLevel, const std::string&)>;

struct PluginAttributes {
    std::string name;
    PluginAttributeValue key_length;
    PluginAttributeValue nonce_length;
    std::string cipher_mode;
    std::string padding_scheme;
    bool compression_supported = false;
    bool integrity_supported = false;
    bool kdf_supported = false;
    std::vector<std::string> key_derivation_functions;
    PluginAttributeValue salt_length_bytes;
    std::vector<std::string> key_usage_options;
};

class EncryptorPlugin {
public:
    explicit EncryptorPlugin(PluginAttributes attributes)
        : name(attributes.name),
          key_length(attributes.key_length),
          nonce_length(attributes.nonce_length),
          cipher_mode(attributes.cipher_mode),
          padding_scheme(attributes.padding_scheme),
          compression_supported(attributes.compression_supported),
          integrity_supported(attributes.integrity_supported),
          kdf_supported(attributes.kdf_supported),
          key_derivation_functions(attributes.key_derivation_functions),
          salt_length_bytes(attributes.salt_length_bytes),
          key_usage_options(attributes.key_usage_options) {}
    virtual ~EncryptorPlugin() = default;
    EncryptorPlugin(const EncryptorPlugin&) = delete;
    EncryptorPlugin& operator=(const EncryptorPlugin&) = delete;

    const std::string name;
    const PluginAttributeValue key_length;
    const PluginAttributeValue nonce_length;
    const std::string cipher_mode;
    const std::string padding_scheme;
    const bool compression_supported;
    const bool integrity_supported;
    const bool kdf_supported;
    const std::vector<std::string> key_derivation_functions;
    const PluginAttributeValue salt_length_bytes;
    const std::vector<std::string> key_usage_options;

    // An absent optional means "not given": each plugin applies its own default. Every failure
    // reaches the caller as an exception carrying the message text.
    virtual void encrypt_file(const std::string& input_filepath, const std::string& output_filepath,
                              const std::optional<PluginBytes>& key,
                              const std::optional<std::string>& password = std::nullopt,
                              const ProgressCallback& progress_callback = nullptr,
                              std::optional<long long> iterations = std::nullopt,
                              const std::optional<std::string>& compression = std::nullopt,
                              const std::optional<std::string>& integrity_check = std::nullopt) = 0;

    virtual void decrypt_file(const std::string& input_filepath, const std::string& output_filepath,
                              const std::optional<PluginBytes>& key,
                              const std::optional<std::string>& password = std::nullopt,
                              const ProgressCallback& progress_callback = nullptr,
                              std::optional<long long> iterations = std::nullopt,
                              const std::optional<std::string>& decompression = std::nullopt,
                              const std::optional<std::string>& integrity_check = std::nullopt) = 0;

    virtual GeneratedKey generate_key(
        std::optional<long long> length = std::nullopt,
        const std::optional<std::string>& kdf = std::nullopt,
        std::optional<long long> salt_len = std::nullopt,
        const std::optional<std::vector<std::string>>& key_usage = std::nullopt) = 0;

    void set_log_sink(PluginLogSink sink) { log_sink_ = std::move(sink); }

protected:
    void log(PluginLogLevel level, const std::string& message) const {
        if (log_sink_) log_sink_(level, message);
    }

private:
    PluginLogSink log_sink_;
};

using EncryptorPluginFactory = EncryptorPlugin* (*)();

}  // namespace orvane

// Name of the factory symbol every plugin module exports.
#define ORVANE_PLUGIN_FACTORY_SYMBOL "EncryptorPlugin"

// Use once in a module: ORVANE_EXPORT_PLUGIN(MyPluginClass)
#define ORVANE_EXPORT_PLUGIN(PluginClass)                                                          \
    extern "C" __attribute__((visibility("default"))) orvane::EncryptorPlugin* EncryptorPlugin() { \
        return new PluginClass();                                                                  \
    }
