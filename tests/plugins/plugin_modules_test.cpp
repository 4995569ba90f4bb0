#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "plugin_module.h"

namespace orvane {
namespace {

using testing::LoadedPlugin;
using testing::plugin_module_path;
using testing::run_tool;

struct DeclaredAttributes {
    std::string module;
    std::string name;
    PluginAttributeValue key_length;
    PluginAttributeValue nonce_length;
    std::string cipher_mode;
    std::string padding_scheme;
    bool compression_supported;
    bool integrity_supported;
    bool kdf_supported;
    std::vector<std::string> key_derivation_functions;
    PluginAttributeValue salt_length_bytes;
    std::vector<std::string> key_usage_options;
};

class PluginAttributesTest : public ::testing::TestWithParam<DeclaredAttributes> {};

TEST_P(PluginAttributesTest, ModuleOffersOnePluginWithItsDeclaredAttributes) {
    const auto& expected = GetParam();
    LoadedPlugin plugin(expected.module);
    EXPECT_EQ(plugin->name, expected.name);
    EXPECT_EQ(plugin->key_length, expected.key_length);
    EXPECT_EQ(plugin->nonce_length, expected.nonce_length);
    EXPECT_EQ(plugin->cipher_mode, expected.cipher_mode);
    EXPECT_EQ(plugin->padding_scheme, expected.padding_scheme);
    EXPECT_EQ(plugin->compression_supported, expected.compression_supported);
    EXPECT_EQ(plugin->integrity_supported, expected.integrity_supported);
    EXPECT_EQ(plugin->kdf_supported, expected.kdf_supported);
    EXPECT_EQ(plugin->key_derivation_functions, expected.key_derivation_functions);
    EXPECT_EQ(plugin->salt_length_bytes, expected.salt_length_bytes);
    EXPECT_EQ(plugin->key_usage_options, expected.key_usage_options);
}

using Number = long long;
using Text = std::string;

INSTANTIATE_TEST_SUITE_P(PluginModules, PluginAttributesTest,
                         ::testing::Values(DeclaredAttributes{"aes_plugin",
                                                              "AES-256-CBC",
                                                              Number{256},
                                                              Number{128},
                                                              "CBC",
                                                              "PKCS7",
                                                              true,
                                                              true,
                                                              true,
                                                              {"PBKDF2HMAC"},
                                                              Number{16},
                                                              {"Encryption", "Decryption"}},
                                           DeclaredAttributes{"chacha20_poly1305_plugin",
                                                              "ChaCha20-Poly1305",
                                                              Number{256},
                                                              Number{96},
                                                              "ChaCha20-Poly1305",
                                                              "AEAD",
                                                              true,
                                                              true,
                                                              true,
                                                              {"PBKDF2HMAC"},
                                                              Number{16},
                                                              {"Encryption", "Decryption"}},
                                           DeclaredAttributes{"fernet_plugin",
                                                              "Fernet",
                                                              Number{256},
                                                              Number{128},
                                                              "GCM",
                                                              "N/A",
                                                              false,
                                                              true,
                                                              false,
                                                              {},
                                                              Text{"N/A"},
                                                              {"Encryption", "Decryption"}},
                                           DeclaredAttributes{"rsa_plugin",
                                                              "RSA",
                                                              Text{"Variable"},
                                                              Text{"N/A"},
                                                              "OAEP",
                                                              "OAEP",
                                                              false,
                                                              true,
                                                              false,
                                                              {},
                                                              Text{"N/A"},
                                                              {"Encryption", "Decryption",
                                                               "Signing", "Key Exchange"}}),
                         [](const auto& param_info) { return param_info.param.module; });

TEST(BlowfishModule, LoadsButOffersNoPlugin) {
    const std::string path = plugin_module_path("blowfish_plugin").string();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(dlsym(handle, ORVANE_PLUGIN_FACTORY_SYMBOL), nullptr);
    dlclose(handle);
}

// The last word of each line of a tool's output that contains `marker` (all lines when empty).
std::vector<std::string> last_words(const std::string& output, const std::string& marker = "") {
    std::vector<std::string> words;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(marker) == std::string::npos) continue;
        const auto end = line.find_last_not_of(" ");
        if (end == std::string::npos) continue;
        const auto start = line.find_last_of(" [", end);
        words.push_back(line.substr(start + 1, end - start));
    }
    return words;
}

// The host sees nothing of a module but its factory (the support library and the standard library
// code inside stay private), and a module brings in only libcrypto and zlib besides the C and C++
// runtimes (and the sanitizer runtimes of a test build).
TEST(PluginModules, ExportOnlyTheFactoryAndNeedOnlyLibcryptoAndZlib) {
    const std::vector<std::string> allowed = {"libcrypto.so", "libz.so",     "libstdc++.so",
                                              "libm.so",      "libgcc_s.so", "libc.so",
                                              "libasan.so",   "libubsan.so"};
    for (const std::string module :
         {"aes_plugin", "chacha20_poly1305_plugin", "fernet_plugin", "rsa_plugin"}) {
        SCOPED_TRACE(module);
        const std::string path = plugin_module_path(module).string();
        const auto symbols = run_tool({"nm", "-D", "--defined-only", path});
        ASSERT_EQ(symbols.status, 0) << symbols.err;
        EXPECT_EQ(last_words(symbols.out), std::vector<std::string>{"EncryptorPlugin"});

        const auto dynamic = run_tool({"readelf", "-d", path});
        ASSERT_EQ(dynamic.status, 0) << dynamic.err;
        std::vector<std::string> needed;
        for (std::string library : last_words(dynamic.out, "(NEEDED)")) {
            library = library.substr(0, library.size() - 1);  // the closing "]"
            needed.push_back(library);
            EXPECT_TRUE(std::any_of(allowed.begin(), allowed.end(), [&](const std::string& name) {
                return library.starts_with(name);
            })) << library;
        }
        EXPECT_EQ(std::count_if(needed.begin(), needed.end(),
                                [](const std::string& l) {
                                    return l.starts_with("libcrypto.so") ||
                                           l.starts_with("libz.so");
                                }),
                  2);
    }
}

}  // namespace
}  // namespace orvane
