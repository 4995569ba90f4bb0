/*
 * Wraps OpenSSL for random buffers, password key derivation, SHA-256, streamed AES-GCM and
 * RSA-OAEP key wrapping. The sealer and the opener get their context from gcm_context and push
 * data through gcm_update, so they differ only in direction and in how they treat the tag. Call
 * update() as often as needed and then finish() once: sealing yields the tag there, and opening
 * checks it there. OpenSSL failures surface as CryptoError, except that a failed final step on
 * opening becomes AuthenticationError.
 */
#include "format/crypto.h"

#include <openssl/err.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace orvane {

Bytes random_bytes(std::size_t size) {
    Bytes out(size);
    fill_random(out.data(), size);
    return out;
}

// Differs from random_bytes only in the container: key bytes belong in SecretBytes, while salts
// and nonces that get published can live in plain Bytes.
SecretBytes random_secret(std::size_t size) {
    SecretBytes out(size);
    fill_random(out.data(), size);
    return out;
}

// The password is passed with its length because a string_view need not end in a NUL. PBKDF2
// repeats its full iteration count for each 32 bytes of output, so a 32-byte key costs one run and
// a 33-byte key would cost two.
SecretBytes pbkdf2_hmac_sha256(std::string_view password, const unsigned char* salt,
                               std::size_t salt_size, int iterations, std::size_t key_size) {
    SecretBytes key(key_size);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                          static_cast<int>(salt_size), iterations, EVP_sha256(),
                          static_cast<int>(key_size), key.data()) != 1) {
        throw CryptoError(openssl_error_text("key derivation failed"));
    }
    return key;
}

std::string to_hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // The high nibble goes first: 0xa7 gives digits[10] and digits[7], written as "a7".
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1) {
        throw CryptoError(openssl_error_text("SHA-256 unavailable"));
    }
}

void Sha256::update(const unsigned char* data, std::size_t size) {
    // An empty update leaves the hash as it is, and data may then be null.
    if (size > 0 && EVP_DigestUpdate(ctx_.get(), data, size) != 1) {
        throw CryptoError(openssl_error_text("SHA-256 failed"));
    }
}

// SHA-256 sets length to 32, so the result has 64 digits although the buffer has room for larger
// hashes. The context is finished afterwards and nothing here starts it again, so one object
// serves one digest.
std::string Sha256::hex_digest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) {
        throw CryptoError(openssl_error_text("SHA-256 failed"));
    }
    return to_hex(digest, length);
}

namespace {

constexpr std::size_t kTagSize = 16;

// The size is in bytes but the error reports bits: a 20-byte key is refused as 160. Throwing here
// keeps an unsupported key from reaching OpenSSL at all.
const EVP_CIPHER* gcm_cipher_for(std::size_t key_size) {
    switch (key_size) {
        case 16:
            return EVP_aes_128_gcm();
        case 24:
            return EVP_aes_192_gcm();
        case 32:
            return EVP_aes_256_gcm();
        default:
            throw CryptoError("Invalid key size (" + std::to_string(key_size * 8) +
                              ") for AES-GCM; the key must be 128, 192 or 256 bits.");
    }
}

std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> gcm_context(const SecretBytes& key,
                                                                            const Bytes& nonce,
                                                                            bool encrypt) {
    const EVP_CIPHER* cipher = gcm_cipher_for(key.size());
    if (nonce.size() < 8 || nonce.size() > 128) {
        throw CryptoError("Invalid nonce size (" + std::to_string(nonce.size()) +
                          " bytes) for AES-GCM; it must be between 8 and 128 bytes.");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // The order of the three calls matters. The first picks the cipher, the second sets the nonce
    // length, and only the third loads key and nonce. Loading the nonce before its length is set
    // would make OpenSSL read its default of 12 bytes, whatever the real size.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr, encrypt) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()),
                            nullptr) != 1 ||
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data(), encrypt) != 1) {
        throw CryptoError(openssl_error_text("AES-GCM set-up failed"));
    }
    return ctx;
}

// EVP_CipherUpdate takes an int length, so larger input goes in steps of at most 1 GiB: 2.5 GiB
// becomes 1, 1 and 0.5 GiB. The out buffer must hold size bytes.
void gcm_update(EVP_CIPHER_CTX* ctx, const unsigned char* in, std::size_t size,
                unsigned char* out) {
    while (size > 0) {
        const int chunk = static_cast<int>(std::min<std::size_t>(size, 1u << 30));
        int written = 0;
        // GCM works as a stream cipher and holds nothing back between calls, so a count other than
        // chunk is a failure; out could no longer advance in step with in.
        if (EVP_CipherUpdate(ctx, out, &written, in, chunk) != 1 || written != chunk) {
            throw CryptoError(openssl_error_text("AES-GCM failed"));
        }
        in += chunk;
        out += chunk;
        size -= static_cast<std::size_t>(chunk);
    }
}

}  // namespace

AesGcmSealer::AesGcmSealer(const SecretBytes& key, const Bytes& nonce)
    : ctx_(gcm_context(key, nonce, true)) {}

void AesGcmSealer::update(const unsigned char* in, std::size_t size, unsigned char* out) {
    gcm_update(ctx_.get(), in, size, out);
}

Bytes AesGcmSealer::finish() {
    // GCM has no padding, so the final step writes no data; the buffer only satisfies the call.
    unsigned char ignored[32];
    int written = 0;
    Bytes tag(kTagSize);
    // The tag can be read only after the final step has completed it, hence the order of the two
    // calls.
    if (EVP_EncryptFinal_ex(ctx_.get(), ignored, &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1) {
        throw CryptoError(openssl_error_text("AES-GCM failed"));
    }
    return tag;
}

// The context starts out null so that the tag size is checked before any cipher set-up. The
// expected tag is stored now, but it is compared only in finish().
AesGcmOpener::AesGcmOpener(const SecretBytes& key, const Bytes& nonce, const Bytes& tag)
    : ctx_(nullptr, &EVP_CIPHER_CTX_free) {
    if (tag.size() != kTagSize) {
        throw CryptoError("Invalid authentication tag size (" + std::to_string(tag.size()) +
                          " bytes); it must be 16 bytes.");
    }
    ctx_ = gcm_context(key, nonce, false);
    if (EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                            const_cast<unsigned char*>(tag.data())) != 1) {
        throw CryptoError(openssl_error_text("AES-GCM set-up failed"));
    }
}

void AesGcmOpener::update(const unsigned char* in, std::size_t size, unsigned char* out) {
    gcm_update(ctx_.get(), in, size, out);
}

void AesGcmOpener::finish() {
    unsigned char ignored[32];
    int written = 0;
    // The final step compares the computed tag with the one set in the constructor. A wrong key,
    // nonce or tag and altered ciphertext all end here alike.
    if (EVP_DecryptFinal_ex(ctx_.get(), ignored, &written) != 1) {
        // A mismatch is an expected outcome, so its entries are dropped from OpenSSL's error
        // queue; left there, they could be reported as the cause of a later, unrelated failure.
        ERR_clear_error();
        throw AuthenticationError();
    }
}

// Encodes the key as a public-key DER structure and parses it back, which leaves the private part
// behind. The result is a separate key object with its own lifetime; the one passed in is
// unchanged.
PKeyPtr public_half(const PKeyPtr& key) {
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key.get(), &der);
    if (length <= 0) throw CryptoError(openssl_error_text("cannot extract the public key"));
    // d2i_PUBKEY advances the pointer it is given, so it gets a copy and der still points to the
    // start of the block for OPENSSL_free.
    const unsigned char* cursor = der;
    EVP_PKEY* public_key = d2i_PUBKEY(nullptr, &cursor, length);
    OPENSSL_free(der);
    if (!public_key) throw CryptoError(openssl_error_text("cannot extract the public key"));
    return PKeyPtr(public_key, &EVP_PKEY_free);
}

// i2d_PUBKEY writes only the public part even for a private key, which is why both halves of a
// pair hash to the same id.
std::string public_key_id(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    if (length <= 0) throw CryptoError(openssl_error_text("cannot extract the public key"));
    Sha256 digest;
    digest.update(der, static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return digest.hex_digest();
}

namespace {

// Both directions share this set-up because the padding, hash and MGF1 hash must agree or nothing
// unwraps. OpenSSL defaults to SHA-1 for OAEP, so both hashes are set explicitly. A null ctx
// counts as a failed init.
std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> oaep_context(EVP_PKEY* key,
                                                                         bool encrypt) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    const int init =
        ctx ? (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) : 0;
    if (init != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) != 1) {
        throw CryptoError(openssl_error_text("RSA-OAEP set-up failed"));
    }
    return ctx;
}

}  // namespace

// OAEP with SHA-256 takes at most the modulus size less 66 bytes: a 2048-bit key accepts 256 - 66
// = 190 bytes, ample for a 32-byte key but not for bulk data.
Bytes rsa_oaep_sha256_encrypt(EVP_PKEY* public_key, const unsigned char* data, std::size_t size) {
    auto ctx = oaep_context(public_key, true);
    std::size_t length = 0;
    // With a null output buffer the call only reports how much room is needed.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, data, size) != 1) {
        throw CryptoError(openssl_error_text("RSA-OAEP encryption failed"));
    }
    Bytes out(length);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, data, size) != 1) {
        throw CryptoError(openssl_error_text("RSA-OAEP encryption failed"));
    }
    out.resize(length);
    return out;
}

SecretBytes rsa_oaep_sha256_decrypt(EVP_PKEY* private_key, const unsigned char* data,
                                    std::size_t size) {
    auto ctx = oaep_context(private_key, false);
    std::size_t length = 0;
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, data, size) != 1) {
        throw CryptoError(openssl_error_text("RSA-OAEP decryption failed"));
    }
    SecretBytes out(length);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, data, size) != 1) {
        throw CryptoError(openssl_error_text("RSA-OAEP decryption failed"));
    }
    // The first call gives an upper bound, the second the real length. With a 2048-bit key the
    // buffer may be 256 bytes for a 32-byte plaintext; without this trim, callers that check the
    // key size would refuse it.
    out.resize(length);
    return out;
}

}  // namespace orvane
