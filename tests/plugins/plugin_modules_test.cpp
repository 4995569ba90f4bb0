#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "plugin_module.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::LoadedPlugin;
using testing::plugin_module_path;
using testing::random_content;
using testing::read_file;
using testing::run_tool;
using testing::TempDir;
using testing::write_file;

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

// ---- what every module does alike ---------------------------------------------------------------

// A module, the name its log records give it, and a key to encrypt and one to decrypt with.
struct FileModule {
    std::string module;
    std::string name;
    std::function<std::pair<PluginBytes, PluginBytes>(LoadedPlugin&)> keys;
};

std::pair<PluginBytes, PluginBytes> one_random_key(LoadedPlugin&) {
    const PluginBytes key = bytes_of(random_content(32));
    return {key, key};
}

std::pair<PluginBytes, PluginBytes> generated_key(LoadedPlugin& plugin) {
    const PluginBytes key = std::get<PluginBytes>(plugin->generate_key());
    return {key, key};
}

std::pair<PluginBytes, PluginBytes> generated_pair(LoadedPlugin& plugin) {
    const auto pair = std::get<RsaKeyPairText>(plugin->generate_key(1024));
    return {bytes_of(pair.public_key), bytes_of(pair.private_key)};
}

class EveryFileModule : public ::testing::TestWithParam<FileModule> {};

TEST_P(EveryFileModule, MissingInputFailsWithItsPathLoggedUnderThePluginsName) {
    const FileModule& m = GetParam();
    LoadedPlugin plugin(m.module);
    const auto [encrypt_key, decrypt_key] = m.keys(plugin);
    plugin.clear_records();
    TempDir dir;
    const std::string absent = (dir / "absent").string();
    const std::string message = "No such file or directory: '" + absent + "'";
    const auto failure_of = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no failure>";
    };

    EXPECT_EQ(
        failure_of([&] { plugin->encrypt_file(absent, (dir / "enc").string(), encrypt_key); }),
        message);
    EXPECT_EQ(
        failure_of([&] { plugin->decrypt_file(absent, (dir / "out").string(), decrypt_key); }),
        message);
    EXPECT_EQ(plugin.records(),
              (std::vector<std::string>{
                  "ERROR - " + m.name + " encryption failed for '" + absent + "': " + message,
                  "ERROR - " + m.name + " decryption failed for '" + absent + "': " + message}));
    EXPECT_FALSE(fs::exists(dir / "enc"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(PluginModules, EveryFileModule,
                         ::testing::Values(FileModule{"aes_plugin", "AES-256-CBC", one_random_key},
                                           FileModule{"chacha20_poly1305_plugin",
                                                      "ChaCha20-Poly1305", one_random_key},
                                           FileModule{"fernet_plugin", "Fernet", generated_key},
                                           FileModule{"rsa_plugin", "RSA", generated_pair}),
                         [](const auto& param_info) { return param_info.param.module; });

// A module that derives keys from passwords, and how decrypting under another iteration count
// than the one used fails (nothing when the failure is not certain to have one text).
struct PasswordModule {
    std::string module;
    std::optional<std::string> other_count_failure;
};

class PasswordModuleTest : public ::testing::TestWithParam<PasswordModule> {};

TEST_P(PasswordModuleTest, DefaultIterationCountIsOneHundredThousand) {
    LoadedPlugin plugin(GetParam().module);
    TempDir dir;
    const auto path = [&](const char* name) { return (dir / name).string(); };
    write_file(dir / "plain", "secret text");
    plugin->encrypt_file(path("plain"), path("enc"), std::nullopt, "pw");
    plugin->decrypt_file(path("enc"), path("out"), std::nullopt, "pw", nullptr, 100000);
    EXPECT_EQ(read_file(dir / "out"), "secret text");

    std::optional<std::string> failure;
    try {
        plugin->decrypt_file(path("enc"), path("other"), std::nullopt, "pw", nullptr, 1000, "None",
                             "None");
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (GetParam().other_count_failure) {
        EXPECT_EQ(failure, GetParam().other_count_failure);
    }
    EXPECT_TRUE(failure || read_file(dir / "other") != "secret text");
}

INSTANTIATE_TEST_SUITE_P(PluginModules, PasswordModuleTest,
                         ::testing::Values(PasswordModule{"aes_plugin", std::nullopt},
                                           PasswordModule{"chacha20_poly1305_plugin", ""}),
                         [](const auto& param_info) { return param_info.param.module; });

// One generate_key call and what it must give.
struct GenerateKeyCase {
    std::optional<long long> length;
    std::optional<std::string> kdf;
    std::optional<long long> salt_len;
    std::optional<std::string> text;  // absent: 32 random bytes
    bool warns;
};

// Runs each case on a cleared log; a case that warns must leave exactly the record `warning`
// gives for it, any other case none. Call it under ASSERT_NO_FATAL_FAILURE.
inline void check_generated_keys(
    const LoadedPlugin& plugin, const std::vector<GenerateKeyCase>& cases,
    const std::function<std::string(const GenerateKeyCase&)>& warning) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length.value_or(-1));
        SCOPED_TRACE(c.kdf.value_or("<absent>"));
        plugin.clear_records();
        const GeneratedKey generated = plugin->generate_key(c.length, c.kdf, c.salt_len);
        if (c.text) {
            ASSERT_TRUE(std::holds_alternative<std::string>(generated));
            EXPECT_EQ(std::get<std::string>(generated), *c.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<PluginBytes>(generated));
            EXPECT_EQ(std::get<PluginBytes>(generated).size(), 32u);
        }
        std::vector<std::string> expected;
        if (c.warns) expected.push_back(warning(c));
        EXPECT_EQ(plugin.records(), expected);
    }
}

// A module's generate_key calls and the warning it logs for a case that warns.
struct KeyGenerationTable {
    std::string module;
    std::vector<GenerateKeyCase> cases;
    std::function<std::string(const GenerateKeyCase&)> warning;
};

class KeyGenerationTest : public ::testing::TestWithParam<KeyGenerationTable> {};

TEST_P(KeyGenerationTest, GivesRandomKeysOrDescribesPasswordKeysAndWarnsOnOtherLengths) {
    LoadedPlugin plugin(GetParam().module);
    ASSERT_NO_FATAL_FAILURE(check_generated_keys(plugin, GetParam().cases, GetParam().warning));
    const auto first = std::get<PluginBytes>(plugin->generate_key());
    EXPECT_NE(first, std::get<PluginBytes>(plugin->generate_key()));
}

INSTANTIATE_TEST_SUITE_P(
    PluginModules, KeyGenerationTest,
    ::testing::Values(
        KeyGenerationTable{
            "aes_plugin",
            {
                {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
                {256, std::nullopt, std::nullopt, std::nullopt, false},
                {128, std::nullopt, std::nullopt, std::nullopt, true},
                {257, std::nullopt, std::nullopt, std::nullopt, true},
                {std::nullopt, "PBKDF2HMAC", 16,
                 "Password-based key (KDF: PBKDF2HMAC, Salt Length: 16 bytes)", false},
                {std::nullopt, "PBKDF2HMAC", std::nullopt,
                 "Password-based key (KDF: PBKDF2HMAC, Salt Length: None bytes)", false},
                {128, "scrypt", 32, "Password-based key (KDF: scrypt, Salt Length: 32 bytes)",
                 true},
                {std::nullopt, "None", 16, std::nullopt, false},
                {std::nullopt, "", 16, std::nullopt, false},
            },
            [](const GenerateKeyCase&) -> std::string {
                return "WARNING - AES-256-CBC plugin only supports 256-bit keys for direct use.";
            }},
        // The KDF is looked at before the length: a password-based key never warns.
        KeyGenerationTable{
            "chacha20_poly1305_plugin",
            {
                {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
                {256, std::nullopt, std::nullopt, std::nullopt, false},
                {263, std::nullopt, std::nullopt, std::nullopt, false},
                {255, std::nullopt, std::nullopt, std::nullopt, true},
                {128, std::nullopt, std::nullopt, std::nullopt, true},
                {264, std::nullopt, std::nullopt, std::nullopt, true},
                {128, "PBKDF2HMAC", 16,
                 "Password-based key (KDF: PBKDF2HMAC, Salt Length: 16 bytes)", false},
                {std::nullopt, "PBKDF2HMAC", std::nullopt,
                 "Password-based key (KDF: PBKDF2HMAC, Salt Length: None bytes)", false},
                {128, "None", 16, std::nullopt, true},
            },
            [](const GenerateKeyCase& c) {
                return "WARNING - ChaCha20-Poly1305 key generation ignores length parameter " +
                       std::to_string(*c.length) + "; always generates 256-bit key.";
            }}),
    [](const auto& param_info) { return param_info.param.module; });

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
