#pragma once

#include <openssl/crypto.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

// Allocator that wipes every buffer before giving it back, so secrets do not linger on the heap
// after a container grows or dies.
template <class T>
struct CleansingAllocator {
    using value_type = T;
    CleansingAllocator() noexcept = default;
    template <class U>
    CleansingAllocator(const CleansingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept {
        OPENSSL_cleanse(p, n * sizeof(T));
        std::allocator<T>{}.deallocate(p, n);
    }
    template <class U>
    bool operator==(const CleansingAllocator<U>&) const noexcept {
        return true;
    }
};

// Key bytes, derived keys and file keys.
using SecretBytes = std::vector<unsigned char, CleansingAllocator<unsigned char>>;

// Password text. Also wipes the small-string buffer that lives inside the object itself.
class SecretString
    : public std::basic_string<char, std::char_traits<char>, CleansingAllocator<char>> {
public:
    using Base = std::basic_string<char, std::char_traits<char>, CleansingAllocator<char>>;
    using Base::Base;
    SecretString(const SecretString&) = default;
    SecretString(SecretString&&) noexcept = default;
    SecretString& operator=(const SecretString&) = default;
    SecretString& operator=(SecretString&&) noexcept = default;
    explicit SecretString(const std::string& text) : Base(text.begin(), text.end()) {}
    SecretString& operator=(const std::string& text) {
        assign(text.begin(), text.end());
        return *this;
    }
    SecretString& operator=(const char* text) {
        assign(text);
        return *this;
    }
    ~SecretString() { OPENSSL_cleanse(this->data(), this->capacity()); }
    std::string_view view() const { return {data(), size()}; }
};

using Bytes = std::vector<unsigned char>;

}  // namespace orvane
