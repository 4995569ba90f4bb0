#pragma once

// Loads a built plugin module the way the host does (dlopen, then the EncryptorPlugin factory)
// and records what the plugin logs and reports as progress; and what the tests of several plugins
// share.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugin_host/encryptor_plugin.h"
#include "test_support.h"

namespace orvane::testing {

inline std::filesystem::path plugin_module_path(const std::string& module_name) {
    return std::filesystem::path(ORVANE_PLUGIN_BUILD_DIR) / (module_name + ".so");
}

inline std::string level_text(PluginLogLevel level) {
    switch (level) {
        case PluginLogLevel::Info:
            return "INFO";
        case PluginLogLevel::Warning:
            return "WARNING";
        case PluginLogLevel::Error:
            return "ERROR";
    }
    return "?";
}

class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& module_name) {
        const std::string path = plugin_module_path(module_name).string();
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
        auto factory =
            reinterpret_cast<EncryptorPluginFactory>(dlsym(handle_, ORVANE_PLUGIN_FACTORY_SYMBOL));
        if (!factory) {
            dlclose(handle_);
            throw std::runtime_error(module_name + " offers no " ORVANE_PLUGIN_FACTORY_SYMBOL);
        }
        plugin_.reset(factory());
        plugin_->set_log_sink([records = records_](PluginLogLevel level, const std::string& text) {
            records->push_back(level_text(level) + " - " + text);
        });
    }
    ~LoadedPlugin() {
        plugin_.reset();  // its code lives in the module
        dlclose(handle_);
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    EncryptorPlugin* operator->() const { return plugin_.get(); }
    EncryptorPlugin& operator*() const { return *plugin_; }

    // Log records as "LEVEL - message", oldest first.
    const std::vector<std::string>& records() const { return *records_; }
    void clear_records() const { records_->clear(); }

private:
    void* handle_ = nullptr;
    std::shared_ptr<std::vector<std::string>> records_ =
        std::make_shared<std::vector<std::string>>();
    std::unique_ptr<EncryptorPlugin> plugin_;
};

// A progress callback that remembers every call.
struct ProgressLog {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    ProgressCallback callback() {
        return [this](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); };
    }
};

// Runs a command-line tool found on PATH (run_process itself needs a full path).
inline ProcessResult run_tool(std::vector<std::string> argv) {
    const char* path_variable = std::getenv("PATH");
    std::string search = path_variable ? path_variable : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= search.size()) {
        const std::size_t end = std::min(search.find(':', start), search.size());
        const auto candidate = std::filesystem::path(search.substr(start, end - start)) / argv[0];
        if (end > start && std::filesystem::exists(candidate)) {
            argv[0] = candidate.string();
            break;
        }
        start = end + 1;
    }
    return run_process(argv);
}

inline PluginBytes bytes_of(const std::string& text) {
    return PluginBytes(text.begin(), text.end());
}

inline std::string text_of(const PluginBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::string hex_of(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Text that compresses well, with some noise so chunks differ.
inline std::string compressible_content(std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; out.size() < size; ++i) {
        out += "line " + std::to_string(i * 7919 % 1000) + " of the sample text\n";
    }
    out.resize(size);
    return out;
}

// The failure text of a stored hash that does not match.
inline const std::string INTEGRITY_FAILED =
    "Integrity check failed: Data may have been tampered with or key is incorrect.";

// For the plugins that take a raw key or a password: a temporary folder, the loaded module and a
// random 32-byte key.
class CipherFileTest : public ::testing::Test {
protected:
    explicit CipherFileTest(const std::string& module_name) : plugin(module_name) {}

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Encrypts `content` from "plain" into "enc" and returns the encrypted file.
    std::string encrypt(const std::string& content, const std::optional<std::string>& password,
                        const std::string& compression = "None",
                        const std::string& integrity = "None") {
        write_file(dir / "plain", content);
        plugin->encrypt_file(path("plain"), path("enc"), key, password, nullptr, 1000, compression,
                             integrity);
        return read_file(dir / "enc");
    }

    TempDir dir;
    LoadedPlugin plugin;
    PluginBytes key = bytes_of(random_content(32));
};

}  // namespace orvane::testing
