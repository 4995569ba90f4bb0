// One plugin's file layout (the plugin's source is built into this target): a fuzzed file is
// decrypted with the fixed key its seeds were sealed with, so every header, length, tag and
// trailer rule of the layout runs.
//
// Input: one byte choosing the decompression (bits 0-1) and the integrity check (bits 2-3) the
// caller asks for, then the file.
//
// With ORVANE_FUZZ_WRITE_SEEDS=<folder> set, the target first seals a sample under every choice
// into that folder: how its seed corpus was made.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "plugin_host/encryptor_plugin.h"

extern "C" orvane::EncryptorPlugin* EncryptorPlugin();

namespace {

using orvane::PluginBytes;

orvane::EncryptorPlugin& plugin() {
    static const std::unique_ptr<orvane::EncryptorPlugin> made(::EncryptorPlugin());
    return *made;
}

// Raw bytes 0x00..0x1f for the symmetric ciphers, their Base64 text for Fernet, and a key pair
// kept beside the targets for RSA (the public half seals the seeds).
PluginBytes fixed_key(const std::string& name, bool for_sealing = false) {
    std::string text;
    if (name == "RSA") {
        std::ifstream in(for_sealing ? ORVANE_FUZZ_SOURCE_DIR "/rsa_fuzz_key.pub.pem"
                                     : ORVANE_FUZZ_SOURCE_DIR "/rsa_fuzz_key.pem");
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (text.empty()) std::abort();
    } else if (name == "Fernet") {
        text = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
    } else {
        for (char byte = 0; byte < 32; ++byte) text += byte;
    }
    return PluginBytes(text.begin(), text.end());
}

const std::optional<std::string> kCompressions[] = {std::nullopt, "None", "gzip", "zlib"};
const std::optional<std::string> kChecks[] = {std::nullopt, "None", "sha256", "sha512"};

void write_seeds(const std::filesystem::path& folder) {
    const std::optional<PluginBytes> key = fixed_key(plugin().name, true);
    const auto plain = orvane::fuzz::scratch() / "plain.txt";
    const auto sealed = orvane::fuzz::scratch() / "sealed.bin";
    orvane::fuzz::write_file(plain, "Seed text, repeated. Seed text, repeated. Seed text.\n");
    std::filesystem::create_directories(folder);
    for (std::uint8_t choice = 0; choice < 16; ++choice) {
        try {
            plugin().encrypt_file(plain.string(), sealed.string(), key, std::nullopt, {},
                                  std::nullopt, kCompressions[choice & 3], kChecks[choice >> 2]);
        } catch (const std::exception&) {
            continue;
        }
        std::ifstream in(sealed, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        orvane::fuzz::write_file(folder / ("seed-" + std::to_string(choice)),
                                 std::string(1, static_cast<char>(choice)) + bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    static const std::optional<PluginBytes> key = [] {
        PluginBytes bytes = fixed_key(plugin().name);
        if (const char* seeds = std::getenv("ORVANE_FUZZ_WRITE_SEEDS")) write_seeds(seeds);
        return bytes;
    }();
    const auto in = fuzz::scratch() / "fuzzed.bin";
    const auto out = fuzz::scratch() / "opened.bin";
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.byte();
    fuzz::write_file(in, input.rest());
    try {
        plugin().decrypt_file(in.string(), out.string(), key, std::nullopt, {}, std::nullopt,
                              kCompressions[choice & 3], kChecks[(choice >> 2) & 3]);
    } catch (const std::exception&) {
    }
    return 0;
}
