#pragma once
// What the fuzz targets share: a scratch folder of their own, the per-user folders inside it, and
// a reader that splits one input into the parts a target needs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orvane::fuzz {

// A folder for this process, made once; the per-user folders (settings, key store, logs) are
// pointed into it before anything reads them, so a target never touches the real ones.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-fuzz-XXXXXX");
        if (!::mkdtemp(pattern.data())) std::abort();
        const std::filesystem::path made = pattern;
        ::setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
        ::setenv("HOME", made.c_str(), 1);
        std::filesystem::create_directories(made / "data");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch(), ignored);
        });
        return made;
    }();
    return folder;
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Takes an input apart front to back; past its end every read answers zero or empty.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }
    std::uint16_t u16() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    // Up to `size` bytes.
    std::string_view take(std::size_t size) {
        const std::string_view part = rest_.substr(0, size);
        rest_.remove_prefix(part.size());
        return part;
    }
    // A part preceded by its length in two bytes.
    std::string_view part() { return take(u16()); }
    // Up to the next `separator` (dropped) or the end.
    std::string_view until(char separator) {
        const std::size_t at = rest_.find(separator);
        const std::string_view part = rest_.substr(0, at);
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return part;
    }
    std::string_view rest() {
        const std::string_view all = rest_;
        rest_ = {};
        return all;
    }
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

}  // namespace orvane::fuzz
