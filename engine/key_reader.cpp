#include "engine/key_reader.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/logger.h"
#include "support/base64.h"
#include "support/file_descriptor.h"
#include "support/openssl_error.h"

namespace orvane {

namespace {

// Any failure of the reader; its text becomes the reason in the caller's message.
struct LoadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// No key file comes near this; a larger "key" (a link to /dev/zero, a disk image) is refused
// before it is read, instead of filling the memory.
constexpr std::size_t MAX_KEY_FILE_BYTES = 1u << 20;

// The file may hold a private key, so its bytes go straight into wiping storage. Opened without
// blocking, so a FIFO in its place cannot hang the job.
SecretBytes read_key_file(const std::string& path) {
    FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
    const struct stat info = file.status();
    if (S_ISDIR(info.st_mode)) throw LoadFailure("Is a directory: '" + path + "'");
    if (!S_ISREG(info.st_mode)) throw LoadFailure("Not a regular file: '" + path + "'");
    if (static_cast<std::uint64_t>(info.st_size) > MAX_KEY_FILE_BYTES) {
        throw LoadFailure("The key file is larger than 1 MiB: '" + path + "'");
    }
    SecretBytes content(MAX_KEY_FILE_BYTES + 1);
    content.resize(file.read(content.data(), content.size()));
    if (content.size() > MAX_KEY_FILE_BYTES) {
        throw LoadFailure("The key file is larger than 1 MiB: '" + path + "'");
    }
    return content;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char want, char have) {
                          return want == std::tolower(static_cast<unsigned char>(have));
                      });
}

std::string_view trim_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                             line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

struct PemBlock {
    std::string label;
    std::string_view text;  // from the BEGIN line through the END line (or the end of the file)
    bool encryption_headers = false;
};

// Every "-----BEGIN <label>-----" line starts a block, which runs to its matching END line. A block
// without an END line runs to the end of the text, so that parsing it reports the damage.
std::vector<PemBlock> pem_blocks(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t stop = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }

    constexpr std::string_view begin_mark = "-----BEGIN ";
    constexpr std::string_view dashes = "-----";
    std::vector<PemBlock> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trim_line_end(lines[i]);
        if (!line.starts_with(begin_mark) || !line.ends_with(dashes) ||
            line.size() < begin_mark.size() + dashes.size()) {
            continue;
        }
        PemBlock block;
        block.label = std::string(
            line.substr(begin_mark.size(), line.size() - begin_mark.size() - dashes.size()));
        const std::string end_line = "-----END " + block.label + "-----";

        const char* first = lines[i].data();
        const char* last = text.data() + text.size();
        bool in_headers = true;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const std::string_view inner = trim_line_end(lines[j]);
            if (inner == end_line) {
                last = lines[j].data() + lines[j].size();
                break;
            }
            // Headers ("Name: value") come straight after the BEGIN line.
            if (in_headers && inner.find(':') != std::string_view::npos) {
                if ((inner.starts_with("Proc-Type:") &&
                     inner.find("ENCRYPTED") != std::string_view::npos) ||
                    inner.starts_with("DEK-Info:")) {
                    block.encryption_headers = true;
                }
            } else {
                in_headers = false;
            }
        }
        block.text = std::string_view(first, static_cast<std::size_t>(last - first));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

bool is_private_label(const std::string& label) {
    return label == "PRIVATE KEY" || label == "ENCRYPTED PRIVATE KEY" ||
           label == "RSA PRIVATE KEY" || label == "EC PRIVATE KEY" || label == "DSA PRIVATE KEY";
}

bool is_public_label(const std::string& label) {
    return label == "PUBLIC KEY" || label == "RSA PUBLIC KEY";
}

// Stands in for the terminal prompt that OpenSSL would otherwise use for encrypted keys.
int refuse_password(char*, int, int, void*) { return -1; }

// Hands the key password to OpenSSL's reader of traditional encrypted blocks, which asks for it
// with a buffer of its own size; a longer password cannot be the one the block was written with.
int give_password(char* buffer, int size, int, void* user) {
    const std::string_view password = *static_cast<const std::string_view*>(user);
    if (size < 0 || password.size() > static_cast<std::size_t>(size)) return -1;
    std::memcpy(buffer, password.data(), password.size());
    return static_cast<int>(password.size());
}

// The key password did not open the block; the caller words it with the file's name.
struct WrongPassword {};

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

BioPtr memory_bio(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw LoadFailure("the file is too large");
    BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), &BIO_free);
    if (!bio) throw LoadFailure(openssl_error_text("cannot allocate a memory buffer"));
    return bio;
}

KeyMaterial::Kind kind_of(EVP_PKEY* key, KeyMaterial::Kind rsa_kind) {
    return EVP_PKEY_is_a(key, "RSA") ? rsa_kind : KeyMaterial::Kind::Other;
}

LoadFailure corrupted_private_key() {
    return LoadFailure("Invalid PEM file format or corrupted: " +
                       openssl_error_text("the private key cannot be parsed"));
}

KeyMaterial private_key_material(EVP_PKEY* key) {
    ERR_clear_error();
    PKeyPtr owned(key, &EVP_PKEY_free);
    return KeyMaterial::from_key(kind_of(key, KeyMaterial::Kind::RsaPrivate), std::move(owned));
}

// An unencrypted block, or a traditional one with encryption headers opened with `password`:
// the cipher there has no check of its own beyond the padding, so any failure of a block the
// password was given for is taken for a wrong password.
KeyMaterial parse_private_block(const PemBlock& block, std::optional<std::string_view> password) {
    const BioPtr bio = memory_bio(block.text);
    ERR_clear_error();
    std::string_view given = password.value_or(std::string_view());
    EVP_PKEY* key = password
                        ? PEM_read_bio_PrivateKey(bio.get(), nullptr, &give_password, &given)
                        : PEM_read_bio_PrivateKey(bio.get(), nullptr, &refuse_password, nullptr);
    if (!key && password) {
        ERR_clear_error();
        throw WrongPassword{};
    }
    if (!key) throw corrupted_private_key();
    return private_key_material(key);
}

// An encrypted PKCS#8 block: its structure is read first, so that damage to it is told apart from
// a password that does not decrypt it. Passwords of any length work, as the key generator writes
// them.
KeyMaterial open_encrypted_pkcs8(const PemBlock& block, std::string_view password) {
    const BioPtr bio = memory_bio(block.text);
    ERR_clear_error();
    const std::unique_ptr<X509_SIG, decltype(&X509_SIG_free)> sealed(
        PEM_read_bio_PKCS8(bio.get(), nullptr, &refuse_password, nullptr), &X509_SIG_free);
    if (!sealed) throw corrupted_private_key();
    if (password.size() > static_cast<std::size_t>(INT_MAX)) throw WrongPassword{};
    // Freeing the key information wipes the private key it holds.
    const std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(
        PKCS8_decrypt(sealed.get(), password.data(), static_cast<int>(password.size())),
        &PKCS8_PRIV_KEY_INFO_free);
    if (!info) {
        ERR_clear_error();
        throw WrongPassword{};
    }
    EVP_PKEY* key = EVP_PKCS82PKEY(info.get());
    if (!key) throw corrupted_private_key();
    return private_key_material(key);
}

// Decodes a SubjectPublicKeyInfo or PKCS#1 RSA public key; the decoder picks the form by label.
KeyMaterial parse_public_block(const PemBlock& block) {
    const BioPtr bio = memory_bio(block.text);
    ERR_clear_error();
    EVP_PKEY* key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", nullptr, nullptr, EVP_PKEY_PUBLIC_KEY, nullptr,
                                      nullptr),
        &OSSL_DECODER_CTX_free);
    if (!decoder ||
        OSSL_DECODER_CTX_set_pem_password_cb(decoder.get(), &refuse_password, nullptr) != 1 ||
        OSSL_DECODER_from_bio(decoder.get(), bio.get()) != 1 || !key) {
        if (key) EVP_PKEY_free(key);
        throw LoadFailure("Invalid PEM file format: " +
                          openssl_error_text("the public key cannot be parsed"));
    }
    ERR_clear_error();
    PKeyPtr owned(key, &EVP_PKEY_free);
    return KeyMaterial::from_key(kind_of(key, KeyMaterial::Kind::RsaPublic), std::move(owned));
}

std::string basename_of(const std::string& key_file_path) {
    return std::filesystem::path(key_file_path).filename().string();
}

std::vector<PemBlock>::const_iterator find_private_block(const std::vector<PemBlock>& blocks) {
    return std::find_if(blocks.begin(), blocks.end(),
                        [](const PemBlock& b) { return is_private_label(b.label); });
}

bool is_encrypted(const PemBlock& block) {
    return block.label == "ENCRYPTED PRIVATE KEY" || block.encryption_headers;
}

std::string_view text_of(const SecretBytes& content) {
    return {reinterpret_cast<const char*>(content.data()), content.size()};
}

KeyMaterial read_pem(const SecretBytes& content, const std::string& key_file_path,
                     std::string_view key_password) {
    const std::vector<PemBlock> blocks = pem_blocks(text_of(content));

    const auto private_block = find_private_block(blocks);
    if (private_block != blocks.end()) {
        if (!is_encrypted(*private_block)) return parse_private_block(*private_block, std::nullopt);
        if (key_password.empty()) {
            throw LoadFailure("Encrypted PEM key file '" + basename_of(key_file_path) +
                              "' requires a password.");
        }
        if (private_block->label == "ENCRYPTED PRIVATE KEY") {
            return open_encrypted_pkcs8(*private_block, key_password);
        }
        return parse_private_block(*private_block, key_password);
    }

    const auto public_block = std::find_if(
        blocks.begin(), blocks.end(), [](const PemBlock& b) { return is_public_label(b.label); });
    if (public_block == blocks.end()) {
        throw LoadFailure("Invalid PEM file format: no private or public key block found");
    }
    return parse_public_block(*public_block);
}

// The Base64 of a format 2 key: blanks may stand around it and one line ending may end it, but
// nothing else outside the alphabet (a stray character could hide a truncated or spliced key).
std::optional<SecretBytes> decode_strict_key_text(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    return base64_decode_strict(text);
}

KeyMaterial read_symmetric(const SecretBytes& content, KeyFileFormats formats) {
    const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
    std::optional<SecretBytes> strict = decode_strict_key_text(text);
    // Clean text decodes to the same bytes either way.
    if (strict) return KeyMaterial::from_symmetric(std::move(*strict));
    KeyMaterial material = KeyMaterial::from_symmetric(
        formats == KeyFileFormats::Format2 ? SecretBytes() : base64_decode(text));
    material.strict_text = false;
    return material;
}

KeyMaterial load(const std::string& key_file_path, KeyFileFormats formats,
                 std::string_view key_password) {
    const SecretBytes content = read_key_file(key_file_path);
    if (ends_with_ignoring_case(key_file_path, ".pem")) {
        return read_pem(content, key_file_path, key_password);
    }
    if (ends_with_ignoring_case(key_file_path, ".key")) return read_symmetric(content, formats);
    throw LoadFailure("Unsupported key file extension. Use .pem or .key");
}

}  // namespace

KeyMaterial load_key_from_file(const std::string& key_file_path, KeyFileFormats formats,
                               std::string_view key_password) {
    try {
        return load(key_file_path, formats, key_password);
    } catch (const WrongPassword&) {
        const std::string text =
            "Key file error: the password for " + basename_of(key_file_path) + " is wrong.";
        logger().error("Error loading key from file " + key_file_path + ": " + text);
        throw WrongKeyPasswordError(text);
    } catch (const std::exception& e) {
        logger().error("Error loading key from file " + key_file_path + ": " + e.what());
        throw KeyFileLoadError(std::string("Failed to load key from file: ") + e.what());
    }
}

bool key_file_is_protected(const std::string& key_file_path) {
    if (!ends_with_ignoring_case(key_file_path, ".pem")) return false;
    try {
        const SecretBytes content = read_key_file(key_file_path);
        const std::vector<PemBlock> blocks = pem_blocks(text_of(content));
        const auto private_block = find_private_block(blocks);
        return private_block != blocks.end() && is_encrypted(*private_block);
    } catch (const std::exception&) {
        return false;
    }
}

KeyMaterial accept_for_encryption(KeyMaterial loaded) {
    switch (loaded.kind) {
        case KeyMaterial::Kind::RsaPrivate:
            return KeyMaterial::from_key(KeyMaterial::Kind::RsaPublic, public_half(loaded.key));
        case KeyMaterial::Kind::Symmetric:
            return loaded;
        case KeyMaterial::Kind::RsaPublic:
        case KeyMaterial::Kind::Other:
            break;
    }
    throw KeyRefusedError("Unsupported key file type for encryption.");
}

RecipientKey read_recipient_key(const std::string& path) {
    KeyMaterial material;
    try {
        material = load_key_from_file(path);
    } catch (const KeyFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw KeyFileError(e.what());
    }
    if (material.kind != KeyMaterial::Kind::RsaPublic &&
        material.kind != KeyMaterial::Kind::RsaPrivate) {
        throw KeyFileError("Recipient key " + path + " is not an RSA key.");
    }
    const int bits = EVP_PKEY_get_bits(material.key.get());
    if (bits < 2048) {
        throw KeyFileError("Recipient key " + path + " is too small (" + std::to_string(bits) +
                           " bits); use 2048 bits or more.");
    }
    PKeyPtr key = material.kind == KeyMaterial::Kind::RsaPrivate ? public_half(material.key)
                                                                 : std::move(material.key);
    return RecipientKey{public_key_id(key.get()), std::move(key)};
}

std::vector<RecipientKey> read_recipient_keys(const std::vector<std::string>& paths) {
    std::vector<RecipientKey> keys;
    for (const std::string& path : paths) {
        RecipientKey key = read_recipient_key(path);
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const RecipientKey& other) {
            return other.key_id == key.key_id;
        });
        if (!known) keys.push_back(std::move(key));
    }
    return keys;
}

void check_for_decryption(const KeyMaterial& loaded) {
    if (loaded.kind == KeyMaterial::Kind::RsaPrivate ||
        loaded.kind == KeyMaterial::Kind::Symmetric) {
        return;
    }
    throw KeyRefusedError(
        "Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.");
}

}  // namespace orvane
