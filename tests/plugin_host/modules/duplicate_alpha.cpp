// A minimal plugin for the registry tests that takes a name another module already uses.
#include <stdexcept>

#include "plugin_host/encryptor_plugin.h"

namespace {

class SecondAlphaPlugin : public orvane::EncryptorPlugin {
public:
    SecondAlphaPlugin()
        : EncryptorPlugin(
              {"Alpha", 256LL, 96LL, "Second", "None", false, false, false, {}, 16LL, {}}) {}

    void encrypt_file(const std::string&, const std::string&,
                      const std::optional<orvane::PluginBytes>&, const std::optional<std::string>&,
                      const orvane::ProgressCallback&, std::optional<long long>,
                      const std::optional<std::string>&,
                      const std::optional<std::string>&) override {
        throw std::runtime_error("not supported");
    }
    void decrypt_file(const std::string&, const std::string&,
                      const std::optional<orvane::PluginBytes>&, const std::optional<std::string>&,
                      const orvane::ProgressCallback&, std::optional<long long>,
                      const std::optional<std::string>&,
                      const std::optional<std::string>&) override {
        throw std::runtime_error("not supported");
    }
    orvane::GeneratedKey generate_key(std::optional<long long>, const std::optional<std::string>&,
                                      std::optional<long long>,
                                      const std::optional<std::vector<std::string>>&) override {
        return std::string("none");
    }
};

}  // namespace

ORVANE_EXPORT_PLUGIN(SecondAlphaPlugin)
