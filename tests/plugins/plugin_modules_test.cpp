#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_module.h"

namespace orvane {
namespace {

using testing::LoadedPlugin;
using testing::plugin_module_path;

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

}  // namespace
}  // namespace orvane
