// The "ChaCha20-Poly1305" plugin: seals a whole file with ChaCha20-Poly1305.
//
// Layout: [16-byte salt, only with a password] 12-byte nonce, compression flag (0 none, 1 gzip,
// 2 zlib), hash length L, L-byte hash of the (compressed) data, ciphertext, 16-byte tag. The
// flag, L and the hash are not covered by the tag; the hash check makes up for that.

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "plugin_host/encryptor_plugin.h"
#include "plugins/common/file_plugin.h"
#include "plugins/common/password_cipher_plugin.h"
#include "plugins/common/plugin_support.h"
#include "plugins/common/zlib_codec.h"

namespace orvane {
namespace {

namespace ps = plugin_support;

// Encrypts and decrypts a file held entirely in memory, so memory use grows with the file.
// Encryption compresses if asked, hashes the result, writes the header and then the ciphertext
// with its tag. Decryption goes the other way: it reads the header, decrypts into a private
// buffer, verifies the tag, compares the hash, and only then decompresses and writes. ChaChaCipher
// wraps the OpenSSL context, while the plugin class owns the file layout and takes keys, salts and
// choices from its base class.
constexpr std::size_t TAG_SIZE = 16;
// EVP takes int lengths; bigger buffers go through in slices.
constexpr std::size_t CIPHER_SLICE = std::size_t{1} << 30;

// These values are stored in the file header as a single byte, so changing one would make existing
// files read wrongly.
enum CompressionFlag : unsigned char { FLAG_NONE = 0, FLAG_GZIP = 1, FLAG_ZLIB = 2 };

std::string stored_compression_name(unsigned char flag) {
    if (flag == FLAG_GZIP) return "gzip";
    if (flag == FLAG_ZLIB) return "zlib";
    // A flag other than 1 or 2 is treated like 0, as uncompressed data.
    return ps::NONE;
}

// Thrown when the tag does not authenticate; it carries no text.
struct TagMismatch : std::runtime_error {
    TagMismatch() : std::runtime_error("") {}
};

// Good for one message: construct, call update for the data, then call the finish method that
// matches the direction given to the constructor.
class ChaChaCipher {
public:
    // `key` must hold 32 bytes, because OpenSSL reads that many from the pointer and is told no
    // length.
    ChaChaCipher(const SecretBytes& key, const std::vector<unsigned char>& nonce, bool encrypting)
        : ctx_(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free) {
        // The order matters. The first call selects the cipher and direction, the nonce length is
        // set next, and only then are key and nonce loaded. The final -1 leaves the direction as
        // it was.
        if (!ctx_ ||
            EVP_CipherInit_ex(ctx_.get(), EVP_chacha20_poly1305(), nullptr, nullptr, nullptr,
                              encrypting ? 1 : 0) != 1 ||
            EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_AEAD_SET_IVLEN, static_cast<int>(nonce.size()),
                                nullptr) != 1 ||
            EVP_CipherInit_ex(ctx_.get(), nullptr, nullptr, key.data(), nonce.data(), -1) != 1) {
            throw std::runtime_error(openssl_failure("Could not set up ChaCha20-Poly1305"));
        }
    }

    // Appends the result to `out`, keeping what is already there. This is a stream cipher, so the
    // output is exactly as long as the input and `produced` need not be read. `in` must not point
    // into `out`, since the resize may move its storage.
    template <class Out>
    void update(const unsigned char* in, std::size_t size, Out& out) {
        const std::size_t start = out.size();
        out.resize(start + size);
        for (std::size_t offset = 0; offset < size;) {
            // For 2.5 GiB of input the slices are 1 GiB, 1 GiB and 0.5 GiB; the context carries on
            // between them, so the result is the same as from one call.
            const std::size_t slice = std::min(size - offset, CIPHER_SLICE);
            int produced = 0;
            if (EVP_CipherUpdate(ctx_.get(), out.data() + start + offset, &produced, in + offset,
                                 static_cast<int>(slice)) != 1) {
                throw std::runtime_error(openssl_failure("ChaCha20-Poly1305 failed"));
            }
            offset += slice;
        }
    }

    std::vector<unsigned char> finish_encryption() {
        unsigned char unused[16];
        int produced = 0;
        std::vector<unsigned char> tag(TAG_SIZE);
        // The final call writes no bytes for this cipher but completes the tag, which cannot be
        // fetched before it.
        if (EVP_CipherFinal_ex(ctx_.get(), unused, &produced) != 1 ||
            EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(TAG_SIZE),
                                tag.data()) != 1) {
            throw std::runtime_error(openssl_failure("ChaCha20-Poly1305 failed"));
        }
        return tag;
    }

    void finish_decryption(const unsigned char* tag) {
        unsigned char unused[16];
        int produced = 0;
        // The expected tag has to be set before the final call, because that call does the
        // comparison. The const_cast only satisfies the control function's signature; setting the
        // tag reads the bytes.
        const bool ok =
            EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(TAG_SIZE),
                                const_cast<unsigned char*>(tag)) == 1 &&
            EVP_CipherFinal_ex(ctx_.get(), unused, &produced) == 1;
        ERR_clear_error();
        if (!ok) throw TagMismatch();
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_;
};

class ChaCha20Poly1305Plugin : public ps::PasswordCipherPlugin {
public:
    // nonce_bits of 96 matches the 12-byte nonce in the file layout; nonce_size turns bits into
    // bytes.
    ChaCha20Poly1305Plugin()
        : PasswordCipherPlugin(Cipher{
              .name = "ChaCha20-Poly1305",
              .nonce_bits = 96,
              .cipher_mode = "ChaCha20-Poly1305",
              .padding_scheme = "AEAD",
          }) {}

    GeneratedKey generate_key(std::optional<long long> length,
                              const std::optional<std::string>& kdf,
                              std::optional<long long> salt_len,
                              const std::optional<std::vector<std::string>>&) override {
        // Returns before the length is looked at, so a password-based request never triggers the
        // warning below.
        if (auto description = ps::password_key_description(kdf, salt_len)) return *description;
        // Compares whole bytes, rounding down: 256 to 263 bits all give 32 and pass without a
        // warning for a 32-byte KEY_SIZE, while 264 gives 33 and 128 gives 16, and both warn.
        if (length && floor_div(*length, 8) != static_cast<long long>(KEY_SIZE)) {
            log(PluginLogLevel::Warning, name + " key generation ignores length parameter " +
                                             std::to_string(*length) + "; always generates " +
                                             std::to_string(KEY_SIZE * 8) + "-bit key.");
        }
        return ps::random_bytes<PluginBytes>(KEY_SIZE);
    }

private:
    void encrypt(const FileJob& job) override {
        // Key problems reach the caller before any file is touched.
        const auto salt = new_salt(job);
        const SecretBytes cipher_key = key_for(job, salt);
        // Must be new for each file: repeating a nonce under the same key repeats the keystream
        // and breaks both secrecy and the tag.
        const auto nonce = ps::random_bytes(nonce_size());
        ChaChaCipher cipher(cipher_key, nonce, true);

        encrypt_with_choices(job, [&](ps::File& in, ps::File& out, const Choices& choices) {
            std::vector<unsigned char> data = in.read_to_end();
            // Taken before compression replaces `data`, so progress refers to the original size.
            const std::uint64_t input_size = data.size();

            unsigned char flag = FLAG_NONE;
            if (const auto format = ps::zlib_format(choices.compression)) {
                data =
                    ps::compress(*format, ps::compression_level(*format), data.data(), data.size());
                flag = *format == ps::ZlibFormat::Gzip ? FLAG_GZIP : FLAG_ZLIB;
            }
            // Covers the bytes as they will be encrypted, after compression, so decrypt can
            // compare it before it decompresses anything.
            const auto hash =
                ps::hash_of(ps::integrity_digest(choices.integrity), data.data(), data.size());
            const unsigned char hash_size = static_cast<unsigned char>(hash.size());

            // decrypt reads these fields back in exactly this order. With a direct key, a 32-byte
            // hash and 100 bytes of uncompressed data the file is 12 + 1 + 1 + 32 + 100 + 16 = 162
            // bytes; a password adds 16 for the salt.
            out.write(salt);
            out.write(nonce);
            out.write(&flag, 1);
            out.write(&hash_size, 1);
            out.write(hash);
            std::vector<unsigned char> sealed;
            cipher.update(data.data(), data.size(), sealed);
            const auto tag = cipher.finish_encryption();
            // The tag goes last, where decrypt cuts it off by its fixed size.
            sealed.insert(sealed.end(), tag.begin(), tag.end());
            out.write(sealed);
            ps::report_progress(job.progress_callback, input_size, input_size);
        });
    }

    void decrypt(const FileJob& job) override {
        decrypt_with_choices(job, [&](ps::File& in, ps::File& out, const Choices& choices) {
            const std::string& requested = choices.compression;
            const std::uint64_t input_size = in.size();

            const auto salt = read_salt(in, job);
            std::vector<unsigned char> nonce(nonce_size());
            if (in.read(nonce.data(), nonce.size()) < nonce.size()) {
                throw std::runtime_error("Invalid nonce length read from file. Expected " +
                                         std::to_string(nonce.size()) + " bytes.");
            }
            unsigned char flag = 0;
            if (in.read(&flag, 1) < 1) {
                throw std::runtime_error("Could not read compression flag from file.");
            }
            unsigned char hash_size = 0;
            if (in.read(&hash_size, 1) < 1) {
                throw std::runtime_error("Could not read integrity hash length from file.");
            }
            // A length of 0 gives an empty buffer, and the check after the read then passes
            // because nothing was expected.
            std::vector<unsigned char> stored_hash(hash_size);
            if (in.read(stored_hash.data(), stored_hash.size()) < stored_hash.size()) {
                throw std::runtime_error("Could not read full integrity hash from file.");
            }
            const SecretBytes cipher_key = key_for(job, salt);

            std::vector<unsigned char> sealed = in.read_to_end();
            // Too short to hold even a tag, so it is reported like a failed authentication. The
            // test also keeps the subtraction below from wrapping; 116 bytes here mean 100 of
            // ciphertext.
            if (sealed.size() < TAG_SIZE) throw TagMismatch();
            const std::size_t ciphertext_size = sealed.size() - TAG_SIZE;
            ChaChaCipher cipher(cipher_key, nonce, false);
            // Plaintext only leaves this buffer once the tag has authenticated it.
            SecretBytes data;
            cipher.update(sealed.data(), ciphertext_size, data);
            cipher.finish_decryption(sealed.data() + ciphertext_size);

            // The length stored in the file decides whether there is a hash to compare; 0 skips
            // both the comparison and the log entry. Otherwise the integrity choice must name the
            // hash used for encryption, or the comparison fails.
            if (hash_size > 0) {
                const auto hash =
                    ps::hash_of(ps::integrity_digest(choices.integrity), data.data(), data.size());
                if (!ps::same_bytes(hash, stored_hash)) {
                    throw std::runtime_error(ps::INTEGRITY_FAILED);
                }
                log_integrity_passed(job);
            }

            const std::string stored = stored_compression_name(flag);
            // Four cases: if both sides name a format, the requested one is tried even when they
            // differ; if only the file or only the request names one, the job fails; if neither
            // does, the data is written as it is.
            if (requested != ps::NONE && stored != ps::NONE) {
                if (requested != stored) {
                    log(PluginLogLevel::Warning, "Requested decompression '" + requested +
                                                     "' but file was compressed with '" + stored +
                                                     "'. Attempting with requested.");
                }
                if (const auto format = ps::zlib_format(requested)) {
                    auto plain = ps::decompress(*format, data.data(), data.size());
                    data.assign(plain.begin(), plain.end());
                    // Wipes the temporary plaintext once `data` has its copy. Unlike a plain
                    // memset before the memory is released, this call is not optimized away.
                    OPENSSL_cleanse(plain.data(), plain.size());
                }
            } else if (stored != ps::NONE) {
                throw std::runtime_error("File was compressed with '" + stored +
                                         "' but no decompression was selected. Please select '" +
                                         stored + "'.");
            } else if (requested != ps::NONE) {
                throw std::runtime_error("Decompression '" + requested +
                                         "' was selected but file was not compressed.");
            }

            out.write(data);
            ps::report_progress(job.progress_callback, input_size, input_size);
        });
    }

    void check_direct_key(const std::optional<PluginBytes>& key) const override {
        // Unlike the AES plugin, this one takes a single key length. The cipher setup does not
        // check the length itself, so a direct key has to be checked here.
        if (!key || key->size() != KEY_SIZE) {
            throw std::invalid_argument("Direct key must be " + std::to_string(KEY_SIZE) +
                                        " bytes for " + name + ".");
        }
    }

    std::size_t nonce_size() const {
        // std::get throws std::bad_variant_access if nonce_length does not hold a number. 96 bits
        // give 12 bytes.
        return static_cast<std::size_t>(std::get<long long>(nonce_length) / 8);
    }
    static long long floor_div(long long a, long long b) {
        // C++ division rounds toward zero, so 1 is subtracted when there is a remainder and the
        // signs differ: -1 divided by 8 gives -1 here instead of 0.
        return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
    }
};

}  // namespace
}  // namespace orvane

ORVANE_EXPORT_PLUGIN(orvane::ChaCha20Poly1305Plugin)
