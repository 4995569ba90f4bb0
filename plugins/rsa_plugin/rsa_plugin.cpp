// The "RSA" plugin: encrypts a file small enough for one RSA-OAEP block (SHA-256, MGF1 SHA-256,
// no label) directly with a public key.

#include <openssl/bio.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "plugin_host/encryptor_plugin.h"
#include "plugins/common/file_plugin.h"
#include "plugins/common/plugin_support.h"

namespace orvane {
namespace {

namespace ps = plugin_support;

// SHA-256 OAEP costs two hashes and two bytes of every block.
constexpr long long OAEP_OVERHEAD = 2 * 32 + 2;
// Stands in both for a missing length and for an unsupported one.
constexpr long long DEFAULT_KEY_BITS = 2048;

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PKeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// Refuses to supply a passphrase, noting that one was asked for.
int refuse_passphrase(char*, std::size_t, std::size_t*, const OSSL_PARAM[], void* asked) {
    *static_cast<bool*>(asked) = true;
    // Zero tells the decoder that no passphrase is available, so an encrypted key fails to decode;
    // the flag set above lets the caller explain why.
    return 0;
}

// Decodes PEM text into an RSA key holding at least the parts `selection` names; a key that
// needs a passphrase is refused.
PKey decode_rsa_pem(const PluginBytes& text, int selection, bool& passphrase_asked) {
    // Stays null unless the decoder builds a key, so success is judged by this pointer and not by
    // the decoder's return value.
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&raw, "PEM", nullptr, "RSA", selection, nullptr, nullptr),
        &OSSL_DECODER_CTX_free);
    passphrase_asked = false;
    if (decoder) {
        OSSL_DECODER_CTX_set_passphrase_cb(decoder.get(), &refuse_passphrase, &passphrase_asked);
        const unsigned char* data = text.data();
        std::size_t size = text.size();
        OSSL_DECODER_from_data(decoder.get(), &data, &size);
    }
    // Failed attempts leave entries in the thread's OpenSSL error queue; left there, they could
    // turn up when a later, unrelated failure is described.
    ERR_clear_error();
    PKey key(raw, &EVP_PKEY_free);
    if (key && !EVP_PKEY_is_a(key.get(), "RSA")) key.reset();
    return key;
}

// Returns a key that is never null or throws std::invalid_argument, so callers use the result
// unchecked.
PKey public_key_from(const std::optional<PluginBytes>& key) {
    if (!key) throw std::invalid_argument("No RSA public key was given.");
    bool asked = false;
    PKey pkey = decode_rsa_pem(*key, EVP_PKEY_PUBLIC_KEY, asked);
    if (!pkey) throw std::invalid_argument("The key is not an RSA public key in PEM format.");
    return pkey;
}

PKey private_key_from(const std::optional<PluginBytes>& key) {
    if (!key) throw std::invalid_argument("No RSA private key was given.");
    bool asked = false;
    PKey pkey = decode_rsa_pem(*key, EVP_PKEY_KEYPAIR, asked);
    // This test comes before the general one because both cases leave no key; only the flag tells
    // a protected key from text that is no key at all.
    if (!pkey && asked) {
        throw std::invalid_argument(
            "The RSA private key is protected by a password; an unencrypted PEM private key is "
            "needed.");
    }
    if (!pkey) {
        throw std::invalid_argument("The key is not an unencrypted RSA private key in PEM format.");
    }
    return pkey;
}

// The order of the chained calls matters: the operation must be initialised before parameters can
// be set, and OAEP padding chosen before its digests. Both digests are named because OpenSSL's
// OAEP default is SHA-1. Encryption and decryption share this function, so their parameters match.
// A null context ends the chain before any call uses it.
PKeyContext oaep_context(EVP_PKEY* key, bool encrypting) {
    PKeyContext ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), &EVP_PKEY_CTX_free);
    const bool ok =
        ctx &&
        (encrypting ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) == 1 &&
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) == 1 &&
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) == 1;
    if (!ok) throw std::runtime_error(openssl_failure("Could not set up RSA-OAEP"));
    return ctx;
}

std::string pem_text(BIO* bio) {
    char* data = nullptr;
    // The memory still belongs to the BIO and has no terminating null, so it is copied by length
    // while the BIO is alive.
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// Both directions take one path: parse the PEM key, let run_encryption or run_decryption supply
// the two files, read the whole input, do a single RSA operation and write the result. Nothing is
// split into blocks, so the key size limits the input.
class RsaPlugin : public ps::FilePlugin {
public:
    RsaPlugin()
        : FilePlugin(PluginAttributes{
              .name = "RSA",
              .key_length = std::string("Variable"),
              .nonce_length = std::string("N/A"),
              .cipher_mode = "OAEP",
              .padding_scheme = "OAEP",
              .compression_supported = false,
              .integrity_supported = true,
              .kdf_supported = false,
              .key_derivation_functions = {},
              .salt_length_bytes = std::string("N/A"),
              .key_usage_options = {"Encryption", "Decryption", "Signing", "Key Exchange"},
          }) {}

    // The unnamed parameters have no effect. An unsupported length does not fail: 512 logs a
    // warning and yields a 2048-bit pair, so a caller cannot assume it got the size it asked for.
    GeneratedKey generate_key(std::optional<long long> length, const std::optional<std::string>&,
                              std::optional<long long>,
                              const std::optional<std::vector<std::string>>&) override {
        long long bits = length.value_or(DEFAULT_KEY_BITS);
        if (bits != 1024 && bits != 2048 && bits != 3072 && bits != 4096) {
            log(PluginLogLevel::Warning, "RSA key generation: Unsupported key length " +
                                             std::to_string(bits) + ". Defaulting to 2048.");
            bits = DEFAULT_KEY_BITS;
        }
        // The default public exponent is 65537.
        PKey pair(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(bits)),
                  &EVP_PKEY_free);
        if (!pair) throw std::runtime_error(openssl_failure("RSA key generation failed"));

        // The null cipher and passphrase below produce an unencrypted PKCS#8 key, the form
        // private_key_from can read back.
        std::unique_ptr<BIO, decltype(&BIO_free)> private_bio(BIO_new(BIO_s_secmem()), &BIO_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> public_bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!private_bio || !public_bio ||
            PEM_write_bio_PKCS8PrivateKey(private_bio.get(), pair.get(), nullptr, nullptr, 0,
                                          nullptr, nullptr) != 1 ||
            PEM_write_bio_PUBKEY(public_bio.get(), pair.get()) != 1) {
            throw std::runtime_error(openssl_failure("Could not write the RSA key pair as PEM"));
        }
        return RsaKeyPairText{pem_text(private_bio.get()), pem_text(public_bio.get())};
    }

private:
    // A job's password, iterations, compression and integrity_check are accepted and ignored.
    void encrypt(const FileJob& job) override {
        // The key is parsed first, so a missing or malformed one throws before run_encryption is
        // entered.
        const PKey public_key = public_key_from(job.key);
        run_encryption(job.input_filepath, job.output_filepath, [&](ps::File& in, ps::File& out) {
            const std::vector<unsigned char> data = in.read_to_end();
            // A 2048-bit key has a 256-byte modulus and leaves 256 - 66 = 190 bytes for data. The
            // arithmetic has to stay signed: a 512-bit key gives -2, which rejects every file,
            // where an unsigned value would wrap to a huge limit.
            const long long max_chunk_size = EVP_PKEY_get_size(public_key.get()) - OAEP_OVERHEAD;
            if (static_cast<long long>(data.size()) > max_chunk_size) {
                throw std::runtime_error(
                    "File too large for direct RSA encryption. Max " +
                    std::to_string(max_chunk_size) +
                    " bytes. Consider a hybrid encryption approach for large files.");
            }
            const PKeyContext ctx = oaep_context(public_key.get(), true);
            // With a null output buffer the first call only reports how many bytes to reserve; the
            // second encrypts and replaces `size` with the number written.
            std::size_t size = 0;
            if (EVP_PKEY_encrypt(ctx.get(), nullptr, &size, data.data(), data.size()) != 1) {
                throw std::runtime_error(openssl_failure("RSA-OAEP encryption failed"));
            }
            std::vector<unsigned char> ciphertext(size);
            if (EVP_PKEY_encrypt(ctx.get(), ciphertext.data(), &size, data.data(), data.size()) !=
                1) {
                throw std::runtime_error(openssl_failure("RSA-OAEP encryption failed"));
            }
            ciphertext.resize(size);
            out.write(ciphertext);
            ps::report_progress(job.progress_callback, data.size(), data.size());
            out.close();
            log_done(Operation::Encryption, job.input_filepath, job.output_filepath);
        });
    }

    void decrypt(const FileJob& job) override {
        const PKey private_key = private_key_from(job.key);
        run_decryption(job.input_filepath, job.output_filepath, [&](ps::File& in, ps::File& out) {
            const std::vector<unsigned char> ciphertext = in.read_to_end();
            const PKeyContext ctx = oaep_context(private_key.get(), false);
            // The plaintext is always shorter than the modulus, so a buffer of that size is
            // enough. `size` carries the capacity in and the real length out, to which the buffer
            // is then cut.
            SecretBytes plaintext(static_cast<std::size_t>(EVP_PKEY_get_size(private_key.get())));
            std::size_t size = plaintext.size();
            if (EVP_PKEY_decrypt(ctx.get(), plaintext.data(), &size, ciphertext.data(),
                                 ciphertext.size()) != 1) {
                // The detailed OpenSSL reason is dropped: every failure of this call gives the
                // same message, and no entry stays queued for a later report.
                ERR_clear_error();
                throw std::runtime_error(
                    "RSA-OAEP decryption failed: the key is wrong or the data is damaged.");
            }
            plaintext.resize(size);
            out.write(plaintext);
            ps::report_progress(job.progress_callback, ciphertext.size(), ciphertext.size());
            out.close();
            log_done(Operation::Decryption, job.input_filepath, job.output_filepath);
        });
    }
};

}  // namespace
}  // namespace orvane

// The macro stands outside the namespaces, so the class is named with its namespace; the unnamed
// one inside needs no mention within this source file.
ORVANE_EXPORT_PLUGIN(orvane::RsaPlugin)
