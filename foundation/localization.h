#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orvane {

// A named value for a message placeholder: an integer, a floating-point number or text.
class CatalogueValue {
public:
    using Variant = std::variant<long long, unsigned long long, double, std::string>;

    template <std::signed_integral T>
    CatalogueValue(T value) : value_(static_cast<long long>(value)) {}

    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) CatalogueValue(T value)
        : value_(static_cast<unsigned long long>(value)) {}

    template <std::floating_point T>
    CatalogueValue(T value) : value_(static_cast<double>(value)) {}

    CatalogueValue(std::string value) : value_(std::move(value)) {}
    CatalogueValue(std::string_view value) : value_(std::string(value)) {}
    CatalogueValue(const char* value) : value_(std::string(value)) {}

    // A flag has no agreed text form; make the caller choose one.
    CatalogueValue(bool) = delete;

    const Variant& value() const { return value_; }

private:
    Variant value_;
};

// Named values, e.g. {{"count", 3}, {"path", path.string()}}. The first value of a name counts.
using CatalogueArgs = std::vector<std::pair<std::string, CatalogueValue>>;

// A message text that cannot be filled: an unmatched brace or an unsupported placeholder form.
class CatalogueFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A message text names a placeholder for which the caller gave no value.
class MissingPlaceholderError : public CatalogueFormatError {
public:
    explicit MissingPlaceholderError(std::string placeholder);
    const std::string& placeholder() const { return placeholder_; }

private:
    std::string placeholder_;
};

// Fills `{name}` and `{name:format}` placeholders of `text` from `args`; "{{" and "}}" stand for
// single braces. Supported formats: ".Nf"/".NF" and "f"/"F" (numbers, fixed-point),
// "d" (integers) and "s" (text). Integers print in decimal, text as it is, and other numbers in
// their shortest round-trip form ("2.5", "1.0", "1e-05"). Values the text does not use are ignored.
// Throws MissingPlaceholderError or CatalogueFormatError.
std::string fill_placeholders(std::string_view text, const CatalogueArgs& args);

// One language's texts by key, keeping the order in which they were given.
class TranslationTable {
public:
    using Entry = std::pair<std::string, std::string>;

    TranslationTable() = default;
    TranslationTable(std::initializer_list<Entry> entries);
    // Throws std::invalid_argument when a key occurs twice.
    explicit TranslationTable(std::vector<Entry> entries);

    // The text of `key`, or nullptr when the table lacks it.
    const std::string* find(std::string_view key) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

// The message catalogue: every user-visible text that is looked up by key.
class LocalizationManager {
public:
    LocalizationManager();

    // The text of `key` in the current language's table (the whole "en" table when that language
    // has none), or the key itself when the table lacks it, with its placeholders filled. Never
    // throws: it runs inside Qt slots, which must not let an exception out. A missing key, or a
    // text that cannot be filled (which then comes back unfilled), is logged once per problem.
    std::string get_string(std::string_view key, const CatalogueArgs& args = {}) const;

    std::string current_language;
    std::map<std::string, std::shared_ptr<const TranslationTable>, std::less<>> translations;
    // The built-in English table; the same object is registered under "en".
    std::shared_ptr<const TranslationTable> default_english_translations;

private:
    // Logs the record unless the same one was logged before; the catalogue is shared by threads.
    void log_once(bool is_error, std::string message) const;

    mutable std::mutex reported_mutex_;
    mutable std::set<std::string, std::less<>> reported_;
};

// The catalogue of this process, built on first use; read-only and safe to share between threads.
const LocalizationManager& loc();

}  // namespace orvane
