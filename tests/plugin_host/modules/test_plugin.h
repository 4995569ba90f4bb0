/*
 * Supplies a plugin made of attributes alone, so that a test module needs just one macro line.
 * ORVANE_TEST_PLUGIN_MODULE hands its arguments to NamedTestPlugin through ModulePlugin, a
 * subclass that can be constructed without arguments, and exports that type.
 */
#pragma once

// A plugin that only has attributes, for the registry tests: each test module names one.
#include <stdexcept>
#include <string>

#include "plugin_host/encryptor_plugin.h"

class NamedTestPlugin : public orvane::EncryptorPlugin {
public:
    // The cipher mode is "Test" unless a module gives a second argument, which lets a test tell
    // two plugins of one name apart. The LL suffixes select the long long alternative, which the
    // registry tests read with std::get<long long>.
    explicit NamedTestPlugin(std::string name, std::string cipher_mode = "Test")
        : EncryptorPlugin({std::move(name),
                           256LL,
                           96LL,
                           std::move(cipher_mode),
                           "None",
                           false,
                           false,
                           false,
                           {},
                           16LL,
                           {}}) {}

    void encrypt_file(const std::string&, const std::string&,
                      const std::optional<orvane::PluginBytes>&, const std::optional<std::string>&,
                      const orvane::ProgressCallback&, std::optional<long long>,
                      const std::optional<std::string>&,
                      const std::optional<std::string>&) override {
        // A test calls this after the registry is gone and expects the exception, as a sign that
        // the module's code still runs.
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
        // A fixed text in the std::string alternative of the result, whatever arguments are
        // passed.
        return std::string("none");
    }
};

// Defines a module whose plugin is a NamedTestPlugin with the given name (and cipher mode).
#define ORVANE_TEST_PLUGIN_MODULE(...)                   \
    namespace {                                          \
    struct ModulePlugin : NamedTestPlugin {              \
        ModulePlugin() : NamedTestPlugin(__VA_ARGS__) {} \
    };                                                   \
    }                                                    \
    ORVANE_EXPORT_PLUGIN(ModulePlugin)
