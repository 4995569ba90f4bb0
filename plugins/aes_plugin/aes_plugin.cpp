// The "AES-256-CBC" plugin: streams a file through AES-CBC with PKCS#7 padding.
//
// Layout: [16-byte salt, only with a password] 16-byte IV, ciphertext, and with an integrity
// choice a trailer of one length byte L followed by an L-byte hash of the file from offset 32 up
// to the trailer. With compression every 65536-byte input chunk is compressed on its own.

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

// Encrypts and decrypts a file in 65536-byte chunks with OpenSSL's AES-CBC, so memory use does not
// grow with the file. Encryption passes a chunk through optional compression, then CbcCipher, then
// HashingWriter, which writes the bytes and hashes them in the same pass. Decryption reads the
// header, checks the trailer in a separate pass when an integrity choice is set, and then returns
// to the ciphertext to decrypt and inflate it. The plugin class joins these steps and leaves key,
// salt and choice handling to its base class. The exported plugin at the end makes the module
// loadable.
constexpr std::size_t CHUNK_SIZE = 65536;
constexpr std::size_t IV_SIZE = 16;
constexpr std::size_t BLOCK_SIZE = 16;
// The integrity hash starts here whatever the header length.
constexpr std::uint64_t HASHED_FROM = 32;

// Picks the AES variant from the key length in bytes and throws for a length AES does not have.
// check_direct_key relies on that throw to validate keys, so a new case here also widens what is
// accepted as a direct key.
const EVP_CIPHER* cbc_cipher_for(std::size_t key_size) {
    switch (key_size) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw std::invalid_argument("Invalid AES key length of " + std::to_string(key_size) +
                                        " bytes; the key must be 16, 24 or 32 bytes long.");
    }
}

// Holds one OpenSSL context for one stream: construct it, call update in stream order, then call
// finish once. CBC chains blocks across update calls, so an object cannot be shared between files.
class CbcCipher {
public:
    // `iv` must point to 16 bytes, since EVP takes no length for it. A wrong key length leaves as
    // std::invalid_argument from cbc_cipher_for, while OpenSSL failures become std::runtime_error.
    // In both cases ctx_ is already built and frees the context.
    CbcCipher(const SecretBytes& key, const unsigned char* iv, bool encrypting)
        : ctx_(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free) {
        if (!ctx_ || EVP_CipherInit_ex(ctx_.get(), cbc_cipher_for(key.size()), nullptr, key.data(),
                                       iv, encrypting ? 1 : 0) != 1) {
            throw std::runtime_error(openssl_failure("Could not set up AES-CBC"));
        }
    }

    // Output holds up to size + 16 bytes.
    std::size_t update(const unsigned char* in, std::size_t size, unsigned char* out) {
        int produced = 0;
        // The count returned can differ from the input size because incomplete blocks are held
        // back. Encrypting 100 bytes yields 96 here and 16 from finish. Decryption also keeps back
        // the last full block, as it may be the padding, so a first 16-byte input yields 0.
        if (EVP_CipherUpdate(ctx_.get(), out, &produced, in, static_cast<int>(size)) != 1) {
            throw std::runtime_error(openssl_failure("AES-CBC failed"));
        }
        return static_cast<std::size_t>(produced);
    }

    // Returns false when the padding at the end of a decrypted stream is invalid.
    bool finish(unsigned char* out, std::size_t& produced) {
        int size = 0;
        const bool ok = EVP_CipherFinal_ex(ctx_.get(), out, &size) == 1;
        // Empties OpenSSL's per-thread error queue, so a padding failure reported by the return
        // value does not linger there and get picked up by a later, unrelated error report.
        ERR_clear_error();
        produced = ok ? static_cast<std::size_t>(size) : 0;
        return ok;
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_;
};

// Writes the output and hashes what lands at or after HASHED_FROM.
class HashingWriter {
public:
    // Keeps a reference to `file`, which must outlive the writer and stand at its start, because
    // offset_ counts from 0.
    HashingWriter(ps::File& file, const EVP_MD* md) : file_(file), digest_(md) {}

    void write(const unsigned char* data, std::size_t size) {
        file_.write(data, size);
        // Hashes only the part of this write that lies at or beyond the threshold. Salt and IV
        // together end at 32, so neither is hashed. For a write of 65536 bytes at offset 16, skip
        // is 16 and 65520 bytes go into the digest.
        if (offset_ + size > HASHED_FROM) {
            const std::size_t skip =
                offset_ >= HASHED_FROM ? 0 : static_cast<std::size_t>(HASHED_FROM - offset_);
            digest_.update(data + skip, size - skip);
        }
        offset_ += size;
    }
    template <class Container>
    void write(const Container& data) {
        write(data.data(), data.size());
    }
    std::vector<unsigned char> finish() { return digest_.finish(); }

private:
    ps::File& file_;
    ps::Digest digest_;
    // Bytes written through this object so far, which stands for the file position. Writing header
    // bytes straight to the file instead would shift the start of the hash.
    std::uint64_t offset_ = 0;
};

class AesCbcPlugin : public ps::PasswordCipherPlugin {
public:
    // nonce_bits has to agree with IV_SIZE: 128 bits are the 16 bytes that encrypt writes and
    // decrypt reads.
    AesCbcPlugin()
        : PasswordCipherPlugin(Cipher{
              .name = "AES-256-CBC",
              .nonce_bits = 128,
              .cipher_mode = "CBC",
              .padding_scheme = "PKCS7",
          }) {}

    GeneratedKey generate_key(std::optional<long long> length,
                              const std::optional<std::string>& kdf,
                              std::optional<long long> salt_len,
                              const std::optional<std::vector<std::string>>&) override {
        // A missing length counts as 256. Another value draws a warning but no failure, and the
        // length has no effect on the key that is returned.
        if (length.value_or(256) != 256) {
            log(PluginLogLevel::Warning,
                name + " plugin only supports 256-bit keys for direct use.");
        }
        // With a password-based request the result is a description instead of key bytes; random
        // bytes are made only when there is none.
        if (auto description = ps::password_key_description(kdf, salt_len)) return *description;
        return ps::random_bytes<PluginBytes>(KEY_SIZE);
    }

private:
    void encrypt(const FileJob& job) override {
        // Key problems reach the caller before any file is touched.
        const auto salt = new_salt(job);
        const SecretBytes aes_key = key_for(job, salt);
        // A fresh IV for each file keeps equal plaintexts under the same key from giving equal
        // ciphertexts. It is not secret and goes into the header.
        const auto iv = ps::random_bytes(IV_SIZE);
        CbcCipher cipher(aes_key, iv.data(), true);

        // The lambda uses the cipher made above by reference, and that cipher is spent after
        // finish, so the lambda can run only once per call of encrypt.
        encrypt_with_choices(job, [&](ps::File& in, ps::File& out, const Choices& choices) {
            const std::uint64_t input_size = in.size();
            const EVP_MD* md = ps::integrity_digest(choices.integrity);
            HashingWriter writer(out, md);
            // Salt, then IV, is the order in which decrypt reads them. The salt is empty with a
            // direct key, and the header is then 16 bytes instead of 32.
            writer.write(salt);
            writer.write(iv);

            const auto format = ps::zlib_format(choices.compression);
            std::vector<unsigned char> chunk(CHUNK_SIZE);
            std::vector<unsigned char> encrypted;
            std::uint64_t read_so_far = 0;
            // An empty input never enters the loop. It still produces one 16-byte block of padding
            // from finish below, which is why decrypt can reject a ciphertext of length zero.
            while (const std::size_t got = in.read(chunk.data(), chunk.size())) {
                read_so_far += got;
                std::vector<unsigned char> compressed;
                const unsigned char* plain = chunk.data();
                std::size_t plain_size = got;
                if (format) {
                    compressed =
                        ps::compress(*format, ps::compression_level(*format), chunk.data(), got);
                    plain = compressed.data();
                    plain_size = compressed.size();
                }
                // Sized from the compressed length, which can exceed the chunk for data that does
                // not compress; the extra block leaves room for bytes held back from the previous
                // round.
                encrypted.resize(plain_size + BLOCK_SIZE);
                writer.write(encrypted.data(), cipher.update(plain, plain_size, encrypted.data()));
                // Counts bytes read from the input, not compressed bytes, so that progress ends at
                // input_size.
                ps::report_progress(job.progress_callback, read_so_far, input_size);
            }
            unsigned char last[BLOCK_SIZE];
            std::size_t last_size = 0;
            // PKCS#7 always adds 1 to 16 bytes, so a full extra block appears when the data is
            // already a multiple of 16.
            if (!cipher.finish(last, last_size)) throw std::runtime_error("AES-CBC padding failed");
            writer.write(last, last_size);

            if (choices.integrity != ps::NONE) {
                // The hash is closed first and the trailer goes directly to `out`, so the trailer
                // never hashes itself. A 100-byte file with a password, no compression and a
                // 32-byte hash comes to 32 + 112 + 33 = 177 bytes.
                const auto hash = writer.finish();
                const unsigned char length = static_cast<unsigned char>(hash.size());
                out.write(&length, 1);
                out.write(hash);
            }
        });
    }

    void decrypt(const FileJob& job) override {
        // CBC output is unauthenticated: what was written before a failure must go.
        decrypt_with_choices(job, [&](ps::File& in, ps::File& out, const Choices& choices) {
            const std::uint64_t file_size = in.size();

            // Must come first: it moves the file past the salt to the IV, and key_for below needs
            // the salt.
            const auto salt = read_salt(in, job);
            const std::uint64_t header_size = salt.size() + IV_SIZE;
            unsigned char iv[IV_SIZE];
            if (in.read(iv, IV_SIZE) < IV_SIZE) {
                throw std::runtime_error("Expected 16-byte IV but could not read enough bytes.");
            }
            const SecretBytes aes_key = key_for(job, salt);
            CbcCipher cipher(aes_key, iv, false);

            // Without an integrity choice everything up to the end of the file counts as
            // ciphertext. An unexpected 33-byte trailer after 112 bytes gives 145, which the block
            // length check below rejects.
            std::uint64_t ciphertext_end = file_size;
            if (choices.integrity != ps::NONE) {
                // Runs before any output is written, so a damaged file fails early. It leaves the
                // read position at the end of the file, hence the seek back to the first
                // ciphertext byte.
                ciphertext_end = check_integrity(in, file_size, header_size, choices.integrity);
                log_integrity_passed(job);
                in.seek(header_size);
            }

            const std::uint64_t total = ciphertext_end - header_size;
            if (total == 0 || total % BLOCK_SIZE != 0) {
                throw std::runtime_error("Invalid ciphertext length of " + std::to_string(total) +
                                         " bytes; it must be a non-zero multiple of 16.");
            }

            const auto format = choices.compression != ps::NONE
                                    ? ps::zlib_format(choices.compression)
                                    : std::nullopt;
            std::optional<ps::Inflater> inflater;
            if (format) inflater.emplace(*format);
            // Passes decrypted bytes on, through the inflater if there is one. Compressed pieces
            // do not line up with the chunks read here, so one inflater serves the whole stream
            // and has to carry its state from call to call.
            auto emit = [&](const unsigned char* data, std::size_t size) {
                if (size == 0) return;
                if (inflater) {
                    inflater->feed(data, size, [&out](const unsigned char* piece, std::size_t n) {
                        out.write(piece, n);
                    });
                } else {
                    out.write(data, size);
                }
            };

            std::vector<unsigned char> chunk(CHUNK_SIZE);
            std::vector<unsigned char> plain(CHUNK_SIZE + BLOCK_SIZE);
            std::uint64_t done = 0;
            while (done < total) {
                // Limits the last read to what is left of the ciphertext, so trailer bytes never
                // reach the cipher.
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(CHUNK_SIZE, total - done));
                if (in.read(chunk.data(), want) < want) {
                    throw std::runtime_error("The encrypted file ended early.");
                }
                done += want;
                emit(plain.data(), cipher.update(chunk.data(), want, plain.data()));
                ps::report_progress(job.progress_callback, done, total);
            }
            std::size_t last_size = 0;
            // The buffer can be reused because its contents have already been emitted. For 112
            // bytes of ciphertext holding 100 bytes of data, update gave 96 and this gives the
            // last 4.
            if (!cipher.finish(plain.data(), last_size)) {
                throw std::runtime_error(
                    "Invalid padding: the key is wrong or the data is damaged.");
            }
            emit(plain.data(), last_size);
            // Has to follow the last emit, since the final block may still carry the end of the
            // compressed data.
            if (inflater) inflater->finish();
            ps::report_progress(job.progress_callback, total, total);
        });
    }

    void check_direct_key(const std::optional<PluginBytes>& key) const override {
        if (!key) throw std::invalid_argument("No key or password was given.");
        // Called for its exception alone; the returned cipher is dropped.
        cbc_cipher_for(key->size());
    }

    // Reads the trailer (length byte, then hash) whose size the integrity name fixes, compares the
    // hash of bytes HASHED_FROM up to the trailer with it, and returns where the trailer starts.
    static std::uint64_t check_integrity(ps::File& in, std::uint64_t file_size,
                                         std::uint64_t header_size, const std::string& integrity) {
        const EVP_MD* md = ps::integrity_digest(integrity);
        const std::uint64_t hash_size = md ? static_cast<std::uint64_t>(EVP_MD_get_size(md)) : 0;
        // Keeps the unsigned subtraction below from wrapping: a 20-byte file with a 32-byte hash
        // would otherwise give a huge trailer_start.
        if (file_size < 1 + hash_size) throw std::runtime_error(ps::INTEGRITY_FAILED);
        const std::uint64_t trailer_start = file_size - 1 - hash_size;
        // The trailer may not overlap the header, and the second test keeps `left` in the loop
        // below from wrapping. In the 177-byte example trailer_start is 144, leaving 112 bytes to
        // hash.
        if (trailer_start < header_size || trailer_start < HASHED_FROM) {
            throw std::runtime_error(ps::INTEGRITY_FAILED);
        }
        std::vector<unsigned char> trailer(static_cast<std::size_t>(1 + hash_size));
        in.seek(trailer_start);
        // The stored length must match the chosen hash, so a file written with a hash of another
        // size fails here before its contents are read.
        if (in.read(trailer.data(), trailer.size()) < trailer.size() || trailer[0] != hash_size) {
            throw std::runtime_error(ps::INTEGRITY_FAILED);
        }
        const std::vector<unsigned char> stored(trailer.begin() + 1, trailer.end());

        ps::Digest digest(md);
        in.seek(HASHED_FROM);
        std::vector<unsigned char> chunk(CHUNK_SIZE);
        for (std::uint64_t left = trailer_start - HASHED_FROM; left > 0;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), left));
            if (in.read(chunk.data(), want) < want) throw std::runtime_error(ps::INTEGRITY_FAILED);
            digest.update(chunk.data(), want);
            left -= want;
        }
        if (!ps::same_bytes(digest.finish(), stored)) {
            throw std::runtime_error(ps::INTEGRITY_FAILED);
        }
        return trailer_start;
    }
};

}  // namespace
}  // namespace orvane

// The macro stands outside the namespaces and so needs the full class name. PluginManager finds a
// plugin through its factory symbol and silently passes over a module without one.
ORVANE_EXPORT_PLUGIN(orvane::AesCbcPlugin)
