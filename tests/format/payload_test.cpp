/*
 * Tests password and key-file encryption from the primitives up: PBKDF2 and AES-GCM against known
 * vectors, then the sidecar text, then whole pairs sealed and opened. A pair test runs from
 * seal_payload through sidecar_of, which turns the sealed fields into JSON, to open, which
 * serialises and parses that JSON again before decrypting. The helper keys are either fixed bytes
 * or one shared RSA pair, so material made by separate calls still matches. Failures are told
 * apart by type: AuthenticationError for a wrong key or changed byte, PayloadError for missing or
 * unsuitable input, CryptoError for a badly sized sealing key.
 */
#include "format/payload.h"

#include <gtest/gtest.h>
#include <openssl/rsa.h>

#include <nlohmann/json.hpp>

#include "format/crypto.h"
#include "format/sidecar.h"
#include "payload_buffers.h"
#include "support/base64.h"

namespace orvane {
namespace {

using testing::open_payload;
using testing::seal_payload;
using testing::SealedPayload;
using SidecarJson = nlohmann::json;

// Reads two digits per byte, so "cafe" gives 0xca, 0xfe. Input is expected to have an even length;
// std::stoi throws if a pair does not start with a hex digit.
Bytes from_hex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

std::string hex(const SecretBytes& bytes) { return to_hex(bytes.data(), bytes.size()); }
std::string hex(const Bytes& bytes) { return to_hex(bytes.data(), bytes.size()); }

TEST(KeyDerivation, MatchesPublishedPbkdf2HmacSha256Vectors) {
    struct Case {
        std::string password;
        Bytes salt;
        int iterations;
        std::size_t length;
        std::string expected;
    };
    const Case cases[] = {
        {"passwd",
         {'s', 'a', 'l', 't'},
         1,
         64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password",
         {'N', 'a', 'C', 'l'},
         80000,
         64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(pbkdf2_hmac_sha256(c.password, c.salt.data(), c.salt.size(), c.iterations,
                                         c.length)),
                  c.expected);
    }
    // The job's own derivation: 480000 iterations, 32 bytes.
    Bytes salt(16);
    // The salt is the bytes 00, 01, up to 0f, so the expected key can be recomputed elsewhere.
    for (int i = 0; i < 16; ++i) salt[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    EXPECT_EQ(hex(derive_password_key("correct horse", salt.data(), salt.size())),
              "d7effe584da02725f2e384a8ae240a4e8632d01bceeb98595f4e07dc526aced6");
}

TEST(AesGcm, MatchesPublishedVectorsForEveryKeySize) {
    // 24 hex digits make the 12-byte nonce that GCM normally takes.
    const Bytes nonce = from_hex("cafebabefacedbaddecaf888");
    const Bytes plain = from_hex(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
        "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255");
    struct Case {
        std::string key, cipher, tag;
    };
    const Case cases[] = {
        {"feffe9928665731c6d6a8f9467308308",
         "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
         "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473f5985",
         "4d5c2af327cd64a62cf35abd2ba6fab4"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
         "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad",
         "b094dac5d93471bdec1a502270e3cc6c"},
    };
    for (const auto& c : cases) {
        const Bytes key_bytes = from_hex(c.key);
        const SecretBytes key(key_bytes.begin(), key_bytes.end());
        // Uneven pieces: streaming must not change the result.
        AesGcmSealer sealer(key, nonce);
        Bytes out(plain.size());
        // Seven bytes end in the middle of a 16-byte AES block, so the second call must resume the
        // key stream at byte 7. The output offset matches the input offset because GCM produces
        // one byte for each byte it takes.
        sealer.update(plain.data(), 7, out.data());
        sealer.update(plain.data() + 7, plain.size() - 7, out.data() + 7);
        EXPECT_EQ(hex(out), c.cipher);
        EXPECT_EQ(hex(sealer.finish()), c.tag);

        AesGcmOpener opener(key, nonce, from_hex(c.tag));
        Bytes back(out.size());
        opener.update(out.data(), out.size(), back.data());
        // The tag is checked only here, after update has already written the plaintext. Code that
        // uses the opener must not rely on that output until finish has returned without throwing.
        EXPECT_NO_THROW(opener.finish());
        EXPECT_EQ(back, plain);
    }
}

TEST(Sidecar, IsWrittenByteForByteInAscii) {
    SidecarFields metadata;
    metadata.algorithm = "AES-256-CBC";
    // An unset optional is written as a JSON null; the member itself stays in the text.
    metadata.salt_or_wrapped_key = std::nullopt;
    metadata.iv = "AAECAwQFBgcICQoL";
    metadata.tag = "AAECAwQFBgcICQoLDA0ODw==";
    metadata.compression = Compression::Gzip;
    metadata.original_checksum = std::nullopt;
    metadata.key_source = KeySource::KeyFile;

    struct Case {
        std::string key_path;
        std::string written;
    };
    const Case cases[] = {
        {"/home/zo\xc3\xab/Schl\xc3\xbc\x73sel \xf0\x9f\x94\x91.key",
         R"("/home/zo\u00eb/Schl\u00fcssel \ud83d\udd11.key")"},
        {R"(C:\Users\ana\keys\k.key)", R"("C:\\Users\\ana\\keys\\k.key")"},
    };
    for (const auto& c : cases) {
        metadata.key_path = c.key_path;
        // The whole text is compared, so member order, the four-space indent and the absence of a
        // final newline are all fixed.
        EXPECT_EQ(sidecar_text(metadata),
                  "{\n"
                  "    \"algorithm\": \"AES-256-CBC\",\n"
                  "    \"salt\": null,\n"
                  "    \"iv\": \"AAECAwQFBgcICQoL\",\n"
                  "    \"tag\": \"AAECAwQFBgcICQoLDA0ODw==\",\n"
                  "    \"compression\": \"Gzip\",\n"
                  "    \"original_checksum\": null,\n"
                  "    \"key_source\": \"file\",\n"
                  "    \"key_path\": " +
                      c.written +
                      "\n"
                      "}");
        // Parsing must undo the escaping and return the original UTF-8 bytes.
        EXPECT_EQ(parse_sidecar_text(sidecar_text(metadata)).key_path, c.key_path);
    }
}

// Builds the sidecar as editable JSON instead of calling sidecar_text, so tests can drop or
// replace single members. A pair without a salt, as symmetric keys produce, gets an explicit null.
SidecarJson sidecar_of(const SealedPayload& sealed, const std::string& key_source) {
    SidecarJson sidecar = {
        {"algorithm", "AES"}, {"iv", sealed.iv}, {"tag", sealed.tag}, {"key_source", key_source}};
    sidecar["salt"] = sealed.salt ? SidecarJson(*sealed.salt) : SidecarJson(nullptr);
    return sidecar;
}

// The key is generated on the first call and kept for the whole process. Later calls wrap the same
// key, which is what lets rsa_public_key seal something that this key opens. Its 1024 bits fix the
// wrapped key length at 128 bytes.
KeyMaterial rsa_private_key() {
    static const PKeyPtr key = [] {
        EVP_PKEY* generated = EVP_RSA_gen(1024);
        return PKeyPtr(generated, &EVP_PKEY_free);
    }();
    return KeyMaterial::from_key(KeyMaterial::Kind::RsaPrivate, key);
}

KeyMaterial rsa_public_key() {
    return KeyMaterial::from_key(KeyMaterial::Kind::RsaPublic, public_half(rsa_private_key().key));
}

// Two calls with the same size and fill give equal keys. The size is not checked here, so tests
// can build the empty and 20-byte keys that opening and sealing must refuse.
KeyMaterial symmetric(std::size_t size, unsigned char fill = 7) {
    return KeyMaterial::from_symmetric(SecretBytes(size, fill));
}

// Goes through the JSON text, so the parser is tested along with decryption and an edited sidecar
// is read as it would be from a file. The callback hands over the payload and refers to sealed,
// which must outlive the call. A null material means no key file was given.
SecretBytes open(const SidecarJson& sidecar, const SealedPayload& sealed, std::string_view password,
                 const KeyMaterial* material) {
    return open_payload(parse_sidecar_text(sidecar.dump()), password, material,
                        [&] { return sealed.payload; });
}

TEST(Payload, PasswordSealingIsFreshEachTimeAndOpens) {
    const Bytes data = {'s', 'e', 'c', 'r', 'e', 't'};
    const SealedPayload first = seal_payload(data, "password", "pw", nullptr);
    const SealedPayload second = seal_payload(data, "password", "pw", nullptr);
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.iv, second.iv);
    EXPECT_NE(first.payload, second.payload);
    EXPECT_EQ(first.payload.size(), data.size());
    // Base64 writes 4 characters for every 3 bytes begun: a 16-byte salt or tag takes 24
    // characters, a 12-byte iv takes 16. The payload keeps the length of the data because the tag
    // is stored apart from it.
    EXPECT_EQ(first.salt->size(), 24u);
    EXPECT_EQ(first.iv.size(), 16u);
    EXPECT_EQ(first.tag.size(), 24u);

    SecretBytes opened = open(sidecar_of(first, "password"), first, "pw", nullptr);
    EXPECT_EQ(Bytes(opened.begin(), opened.end()), data);

    // A sidecar without key_source is a password pair.
    SidecarJson legacy = sidecar_of(first, "password");
    legacy.erase("key_source");
    opened = open(legacy, first, "pw", nullptr);
    EXPECT_EQ(Bytes(opened.begin(), opened.end()), data);

    // A wrong password still derives a usable key, so it shows up only when the tag does not
    // match.
    EXPECT_THROW(open(sidecar_of(first, "password"), first, "other", nullptr), AuthenticationError);
}

TEST(Payload, EmptyDataGivesEmptyPayload) {
    const SealedPayload sealed = seal_payload({}, "password", "pw", nullptr);
    EXPECT_TRUE(sealed.payload.empty());
    // The salt is present even with nothing to encrypt, so the pair can go through the ordinary
    // password path when opened.
    EXPECT_TRUE(sealed.salt.has_value());
    EXPECT_TRUE(open(sidecar_of(sealed, "password"), sealed, "pw", nullptr).empty());
}

TEST(Payload, KeyFilesSealAndOpen) {
    const Bytes data(1000, 'x');
    const KeyMaterial rsa_public = rsa_public_key();
    const KeyMaterial rsa_private = rsa_private_key();
    const SealedPayload rsa = seal_payload(data, "file", "", &rsa_public);
    EXPECT_EQ(base64_decode(*rsa.salt).size(), 128u);  // the wrapped file key, one modulus long
    EXPECT_EQ(open(sidecar_of(rsa, "file"), rsa, "", &rsa_private).size(), data.size());

    // These are the three AES key sizes. The material serves without a wrapped key or a password
    // salt, so the salt stays unset.
    for (const std::size_t size : {16u, 24u, 32u}) {
        const KeyMaterial key = symmetric(size);
        const SealedPayload sealed = seal_payload(data, "file", "", &key);
        EXPECT_FALSE(sealed.salt.has_value());
        const SecretBytes opened = open(sidecar_of(sealed, "file"), sealed, "", &key);
        EXPECT_EQ(Bytes(opened.begin(), opened.end()), data) << size;
    }
    // 20 bytes is not an AES key size, and sealing must refuse it instead of padding or cutting
    // the key.
    const KeyMaterial bad = symmetric(20);
    EXPECT_THROW(seal_payload(data, "file", "", &bad), CryptoError);
}

TEST(Payload, OpeningFailuresCarryTheirTexts) {
    const Bytes data = {'a', 'b', 'c'};
    const KeyMaterial sym = symmetric(32);
    const KeyMaterial empty_key = symmetric(0);
    const KeyMaterial rsa_public = rsa_public_key();
    const KeyMaterial rsa_private = rsa_private_key();
    const SealedPayload by_password = seal_payload(data, "password", "pw", nullptr);
    const SealedPayload by_key = seal_payload(data, "file", "", &sym);
    const SidecarJson password_sidecar = sidecar_of(by_password, "password");
    const SidecarJson key_sidecar = sidecar_of(by_key, "file");

    // Both helpers take the JSON by value, so the two base sidecars stay intact for the rows that
    // follow.
    auto without = [](SidecarJson s, const char* member) {
        s.erase(member);
        return s;
    };
    auto with = [](SidecarJson s, const char* member, SidecarJson value) {
        s[member] = std::move(value);
        return s;
    };
    struct Case {
        const char* label;
        SidecarJson sidecar;
        std::string password;
        const KeyMaterial* material;
        std::string expected;
        const SealedPayload* sealed;
    };
    // The key_source member alone picks the path: the "no key" row supplies a password and still
    // fails for want of a key file. A null key_source is refused, whereas a sidecar lacking the
    // member counts as a password pair.
    const Case cases[] = {
        {"no iv", without(password_sidecar, "iv"), "pw", nullptr, "'iv'", &by_password},
        {"no tag", without(password_sidecar, "tag"), "pw", nullptr, "'tag'", &by_password},
        {"no password", password_sidecar, "", nullptr, "Password not provided for decryption.",
         &by_password},
        {"no key", key_sidecar, "pw", nullptr, "Key file not provided or invalid for decryption.",
         &by_key},
        {"empty key", key_sidecar, "", &empty_key,
         "Key file not provided or invalid for decryption.", &by_key},
        {"public key", key_sidecar, "", &rsa_public, "Invalid key material type for decryption.",
         &by_key},
        {"null source", with(key_sidecar, "key_source", nullptr), "pw", &sym,
         "Could not determine decryption key.", &by_key},
        {"rsa source", with(key_sidecar, "key_source", "rsa"), "pw", &sym,
         "Could not determine decryption key.", &by_key},
    };
    for (const auto& c : cases) {
        try {
            open(c.sidecar, *c.sealed, c.password, c.material);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining rows.
            ADD_FAILURE() << c.label << ": opened";
        } catch (const PayloadError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << c.label;
        }
    }
    // A symmetric pair opened with an RSA key fails on its null salt, not on authentication.
    EXPECT_THROW(open(key_sidecar, by_key, "", &rsa_private), PayloadError);
    // An RSA pair opened with a symmetric key of the right length fails authentication.
    const SealedPayload by_rsa = seal_payload(data, "file", "", &rsa_public);
    // The salt holding the wrapped key does not stop a symmetric key from being tried, so the
    // mismatch surfaces at the tag.
    EXPECT_THROW(open(sidecar_of(by_rsa, "file"), by_rsa, "", &sym), AuthenticationError);
}

TEST(Payload, AnyChangedByteFailsAuthentication) {
    const KeyMaterial key = symmetric(32);
    const SealedPayload sealed = seal_payload(Bytes(64, 'z'), "file", "", &key);
    const SidecarJson sidecar = sidecar_of(sealed, "file");

    SealedPayload tampered = sealed;
    // Flipping the lowest bit guarantees a changed byte whatever its value was.
    tampered.payload[10] ^= 1;
    EXPECT_THROW(open(sidecar, tampered, "", &key), AuthenticationError);

    for (const char* member : {"iv", "tag"}) {
        // The flip is made on the decoded bytes and then encoded again. The member therefore stays
        // valid Base64 of the same length, and the failure must come from authentication, not from
        // parsing.
        SecretBytes raw = base64_decode(sidecar[member].get<std::string>());
        raw[0] ^= 1;
        SidecarJson changed = sidecar;
        changed[member] = base64_encode(raw);
        EXPECT_THROW(open(changed, sealed, "", &key), AuthenticationError) << member;
    }
}

}  // namespace
}  // namespace orvane
