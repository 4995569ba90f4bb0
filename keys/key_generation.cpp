/*
 * Generates RSA key pairs and symmetric keys with OpenSSL and puts key files on disk. A pair is
 * built in memory first: the key object is written as PEM into two memory BIOs, whose contents are
 * then copied into the returned texts. Writing a new pair to disk works like a small transaction,
 * in which each file is held by an object that deletes it on destruction until both files are in
 * place and confirmed. OpenSSL failures become CryptoError exceptions, so cleanup relies on
 * destructors throughout.
 */
#include "keys/key_generation.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "format/crypto.h"
#include "support/atomic_file.h"
#include "support/base64.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"
#include "support/secret.h"

namespace orvane {

namespace {

constexpr int RSA_KEY_BITS = 2048;
constexpr unsigned long RSA_PUBLIC_EXPONENT = 65537;
constexpr std::size_t SYMMETRIC_KEY_BYTES = 32;
constexpr int PRIVATE_KEY_SALT_BYTES = 16;

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

[[noreturn]] void fail(const char* what) { throw CryptoError(openssl_error_text(what)); }

std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> generate_rsa_key() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    std::unique_ptr<BIGNUM, decltype(&BN_free)> exponent(BN_new(), BN_free);
    // The order matters: the context must be initialised for key generation before it accepts the
    // key size and exponent, and the null checks come first so that no call receives a null
    // pointer. The EVP calls may report failure as 0 or a negative value, hence `<= 0`. The
    // context does not take over `exponent`, which is still freed here.
    if (!ctx || !exponent || BN_set_word(exponent.get(), RSA_PUBLIC_EXPONENT) != 1 ||
        EVP_PKEY_keygen_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), RSA_KEY_BITS) <= 0 ||
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), exponent.get()) <= 0) {
        fail("RSA key generation could not be set up");
    }
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_keygen(ctx.get(), &key) <= 0) fail("RSA key generation failed");
    return {key, EVP_PKEY_free};
}

// Copies a memory BIO's content. The private key goes through a BIO_s_secmem, whose buffer is
// wiped when freed, into a wiping string.
template <class Text>
Text bio_text(BIO* bio) {
    // `data` points into the BIO's own buffer, so the text must be copied out while the BIO is
    // alive.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    if (size < 0 || (size > 0 && !data)) fail("PEM output is unavailable");
    return Text(data, static_cast<std::size_t>(size));
}

void write_encrypted_private_key(BIO* bio, EVP_PKEY* key, std::string_view password) {
    // OpenSSL takes the length as an int, so a larger size would change value in the cast below.
    if (password.size() > INT_MAX) throw CryptoError("password is too long");
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(
        EVP_PKEY2PKCS8(key), PKCS8_PRIV_KEY_INFO_free);
    if (!info) fail("private key could not be encoded");
    // PBES2 with AES-256-CBC, a random salt and IV, and PBKDF2-HMAC-SHA256 with the same work
    // factor as the password-based file keys.
    X509_ALGOR* algorithm = PKCS5_pbe2_set_iv(EVP_aes_256_cbc(), PBKDF2_ITERATIONS, nullptr,
                                              PRIVATE_KEY_SALT_BYTES, nullptr, NID_hmacWithSHA256);
    if (!algorithm) fail("private key encryption could not be set up");
    // PKCS8_set0_pbe takes over `algorithm` only when it succeeds.
    std::unique_ptr<X509_SIG, decltype(&X509_SIG_free)> encrypted(
        PKCS8_set0_pbe(password.data(), static_cast<int>(password.size()), info.get(), algorithm),
        X509_SIG_free);
    if (!encrypted) {
        // `algorithm` is a raw pointer and `fail` throws, so it has to be freed first.
        X509_ALGOR_free(algorithm);
        fail("private key could not be encrypted");
    }
    if (PEM_write_bio_PKCS8(bio, encrypted.get()) != 1) fail("private key could not be written");
}

// Uses lstat so that a symbolic link counts even when its target is missing. An error other than
// ENOENT, such as EACCES, also counts as occupied, because absence was not established.
bool something_at(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// A key file created where nothing was, whole or not at all (written beside its name, then
// renamed to it only if nothing stands there); removed again unless kept.
class NewKeyFile {
public:
    NewKeyFile(const std::filesystem::path& path, std::string_view content, mode_t mode)
        : path_(path) {
        StagedFile file(path, mode);
        file.write(content);
        try {
            file.commit_new();
        } catch (const FileError& e) {
            if (e.error_number() == EEXIST) throw KeyFileExists(path.string());
            throw;
        }
        created_ = true;
    }
    ~NewKeyFile() {
        if (created_ && !kept_) ::unlink(path_.c_str());
    }
    // A copy would unlink the same path a second time, possibly after another file had taken the
    // name.
    NewKeyFile(const NewKeyFile&) = delete;
    NewKeyFile& operator=(const NewKeyFile&) = delete;

    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool created_ = false;
    bool kept_ = false;
};

}  // namespace

KeyFileExists::KeyFileExists(const std::string& path)
    : std::runtime_error(path + " already exists; move it away or choose another folder.") {}

void write_new_rsa_key_files(const std::filesystem::path& private_path,
                             const std::filesystem::path& public_path, std::string_view password) {
    // Refused before the slow generation; the exclusive creation below settles any race.
    for (const auto& path : {private_path, public_path}) {
        if (something_at(path)) throw KeyFileExists(path.string());
    }
    const RsaKeyPair pair = generate_rsa_key_pair(password);
    // If creating the public file throws, unwinding destroys `private_file`, which removes the
    // private key again.
    NewKeyFile private_file(private_path, pair.private_pem.view(), 0600);
    NewKeyFile public_file(public_path, pair.public_pem, 0666);
    // A bare file name such as "key.pem" has no parent path, so the current folder is synced.
    const std::filesystem::path folder =
        private_path.has_parent_path() ? private_path.parent_path() : ".";
    sync_directory(folder);
    // Reached only once the sync has succeeded; an exception before this point removes both files.
    private_file.keep();
    public_file.keep();
}

RsaKeyPair generate_rsa_key_pair(std::string_view password) {
    const auto key = generate_rsa_key();

    BioPtr private_bio(BIO_new(BIO_s_secmem()), BIO_free);
    BioPtr public_bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!private_bio || !public_bio) fail("memory for PEM output is unavailable");

    if (!password.empty()) {
        write_encrypted_private_key(private_bio.get(), key.get(), password);
    } else if (PEM_write_bio_PKCS8PrivateKey(private_bio.get(), key.get(), nullptr, nullptr, 0,
                                             nullptr, nullptr) != 1) {
        fail("private key could not be written");
    }
    if (PEM_write_bio_PUBKEY(public_bio.get(), key.get()) != 1) {
        fail("public key could not be written");
    }
    return {bio_text<SecretString>(private_bio.get()), bio_text<std::string>(public_bio.get())};
}

SecretString generate_symmetric_key() {
    const SecretBytes key = random_secret(SYMMETRIC_KEY_BYTES);
    // 32 bytes make ten groups of three and two bytes over, so 11 * 4 = 44 characters with one "="
    // at the end. This plain string does not wipe itself, so it is cleansed once `secret` holds
    // the text.
    std::string text = base64_encode(key);
    SecretString secret(text);
    OPENSSL_cleanse(text.data(), text.size());
    return secret;
}

void write_private_file(const std::filesystem::path& path, std::string_view content) {
    write_file_atomically(path, content, 0600);
}

}  // namespace orvane
