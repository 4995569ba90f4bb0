#pragma once

// Helpers the cipher plugin modules share. Header-only; what the core needs as well (file
// descriptors, wiping buffers, OpenSSL error text, random bytes, Base64) comes from the support
// library, which every module links statically and exports nothing of.

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/file_descriptor.h"
#include "support/openssl_error.h"
#include "support/random.h"
#include "support/secret.h"

namespace orvane::plugin_support {

// The name of no choice, for a compression or an integrity check.
constexpr char NONE[] = "None";

// The failure text of every stored-hash mismatch.
constexpr char INTEGRITY_FAILED[] =
    "Integrity check failed: Data may have been tampered with or key is incorrect.";

template <class Buffer = std::vector<unsigned char>>
Buffer random_bytes(std::size_t size) {
    Buffer out(size);
    fill_random(out.data(), size);
    return out;
}

inline long long iteration_count(std::optional<long long> iterations, long long fallback) {
    const long long count = iterations.value_or(fallback);
    if (count < 1 || count > INT_MAX) {
        throw std::invalid_argument("Iterations must be between 1 and 2147483647, got " +
                                    std::to_string(count) + ".");
    }
    return count;
}

// PBKDF2-HMAC-SHA256 over the UTF-8 bytes of the password.
inline SecretBytes pbkdf2_sha256(const std::string& password, const unsigned char* salt,
                                 std::size_t salt_size, long long iterations,
                                 std::size_t key_size) {
    SecretBytes key(key_size);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                          static_cast<int>(salt_size), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(key_size), key.data()) != 1) {
        throw std::runtime_error(openssl_failure("Key derivation failed"));
    }
    return key;
}

// The digest an integrity name selects; nullptr for every other name.
inline const EVP_MD* integrity_digest(const std::string& name) {
    if (name == "sha256") return EVP_sha256();
    if (name == "sha512") return EVP_sha512();
    return nullptr;
}

// Streaming hash; a null digest yields the empty hash.
class Digest {
public:
    explicit Digest(const EVP_MD* md) : md_(md), ctx_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!md_) return;
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), md_, nullptr) != 1) {
            throw std::runtime_error(openssl_failure("Could not start the hash"));
        }
    }
    void update(const unsigned char* data, std::size_t size) {
        if (md_ && size > 0 && EVP_DigestUpdate(ctx_.get(), data, size) != 1) {
            throw std::runtime_error(openssl_failure("Hashing failed"));
        }
    }
    std::vector<unsigned char> finish() {
        if (!md_) return {};
        std::vector<unsigned char> out(EVP_MAX_MD_SIZE);
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(ctx_.get(), out.data(), &size) != 1) {
            throw std::runtime_error(openssl_failure("Hashing failed"));
        }
        out.resize(size);
        return out;
    }

private:
    const EVP_MD* md_;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx_;
};

inline std::vector<unsigned char> hash_of(const EVP_MD* md, const unsigned char* data,
                                          std::size_t size) {
    Digest digest(md);
    digest.update(data, size);
    return digest.finish();
}

// Equal length and equal bytes, in time that does not depend on where they differ.
inline bool same_bytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

// "None" for an absent whole number, as the description texts show it.
inline std::string number_or_none(std::optional<long long> value) {
    return value ? std::to_string(*value) : std::string(NONE);
}

// What generate_key returns when a key derivation is named: such a key comes from a password at
// encryption time, so there is only its description to give. Nothing when `kdf` is absent, empty
// or "None".
inline std::optional<std::string> password_key_description(const std::optional<std::string>& kdf,
                                                           std::optional<long long> salt_len) {
    if (!kdf || kdf->empty() || *kdf == "None") return std::nullopt;
    return "Password-based key (KDF: " + *kdf + ", Salt Length: " + number_or_none(salt_len) +
           " bytes)";
}

// A file opened for reading or for writing, closed when it goes out of scope. Failures read
// "<reason>: '<path>'", as the core's do.
class File : public FileDescriptor {
public:
    static File open_for_reading(const std::string& path) { return File(path, O_RDONLY, 0); }
    // Creates the file or truncates an existing one.
    static File create(const std::string& path) {
        return File(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    }

    using FileDescriptor::write;
    template <class Container>
    void write(const Container& data) {
        write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }

private:
    File(const std::string& path, int flags, mode_t mode) : FileDescriptor(path, flags, mode) {}
};

// Leaves the file at `path` empty; used when a failed decryption must not leave plaintext behind.
inline void empty_file(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored))
        std::filesystem::resize_file(path, 0, ignored);
}

inline void report_progress(const std::function<void(std::uint64_t, std::uint64_t)>& callback,
                            std::uint64_t done, std::uint64_t total) {
    if (callback) callback(done, total);
}

}  // namespace orvane::plugin_support
