/*
 * Tests how format 2 turns one master key and a nonce into separate payload, header and
 * fingerprint keys, which Argon2 settings are accepted, and that Argon2id reproduces a known key.
 */
#include "format/format2_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "format/crypto.h"

namespace orvane {
namespace {

TEST(Format2Keys, ThreePurposeKeysDifferAndDependOnTheNonce) {
    const SecretBytes master(32, 7);
    const Bytes nonce_a(16, 1), nonce_b(16, 2);
    const Format2Keys a = derive_format2_keys(master, nonce_a.data(), nonce_a.size());
    const Format2Keys b = derive_format2_keys(master, nonce_b.data(), nonce_b.size());
    EXPECT_EQ(a.payload.size(), 32u);
    EXPECT_NE(a.payload, a.header);
    EXPECT_NE(a.header, a.fingerprint);
    // The master is the same in both derivations, so a difference here can come only from the
    // nonce.
    EXPECT_NE(a.payload, b.payload);
}

TEST(Format2Keys, Argon2SettingsOutsideTheirBoundsAreRefused) {
    struct Case {
        Argon2Settings settings;
        bool accepted;
    };
    // Accepted rows include both ends of each range: 8192 to 1048576 KiB, 1 to 16 iterations, 1 to
    // 16 lanes. Each refused row steps one past a single limit.
    const Case cases[] = {
        {{65536, 3, 4}, true},   {{8192, 1, 1}, true},     {{1048576, 16, 16}, true},
        {{8191, 3, 4}, false},   {{1048577, 3, 4}, false}, {{65536, 0, 4}, false},
        {{65536, 17, 4}, false}, {{65536, 3, 0}, false},   {{65536, 3, 17}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.in_range(), c.accepted)
            << c.settings.memory_kib << "/" << c.settings.iterations << "/"
            << c.settings.parallelism;
    }
}

TEST(Format2Keys, Argon2idGivesTheKnownKeyForTheDefaultSettings) {
    // Computed with the reference implementation through another language's binding.
    const std::string salt = "somesaltsomesalt";
    // Changing a default in Argon2Settings changes this key.
    const SecretBytes key =
        argon2id_master_key("password", reinterpret_cast<const unsigned char*>(salt.data()),
                            salt.size(), Argon2Settings{});
    EXPECT_EQ(to_hex(key.data(), key.size()),
              "81db97a7e67a891784a2599bc879f957cb3512d273984bd97d8a18fc59ff01e2");
}

}  // namespace
}  // namespace orvane
