#include "keys/key_manager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "foundation/logger.h"
#include "foundation/unreadable_file.h"
#include "support/atomic_file.h"
#include "support/file_descriptor.h"
#include "support/json_text.h"
#include "support/limited_json.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// The elements of the store's array. Only text that is not JSON (or is over the limits of small
// JSON files), or JSON that is not an array, counts as unreadable: any element is kept as it is.
std::vector<Json> parse_elements(const std::string& text) {
    Json parsed = parse_limited_json(text);
    if (!parsed.is_array()) throw std::runtime_error("the key store is not a JSON array");
    return std::move(parsed.get_ref<Json::array_t&>());
}

std::optional<std::string> text_member(const Json& element, const char* member) {
    const auto found = element.find(member);
    if (found == element.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The record an element stands for, when it is an object with a text name.
std::optional<KeyRecord> record_of(const Json& element) {
    if (!element.is_object()) return std::nullopt;
    auto name = text_member(element, "name");
    if (!name) return std::nullopt;
    return KeyRecord{std::move(*name), text_member(element, "type"), text_member(element, "path"),
                     text_member(element, "added_on")};
}

// A relative path would be resolved later against whatever folder the reading process stands in.
std::string absolute_path(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

Json new_element(const std::string& name, const std::string& type, const std::string& path) {
    Json element = Json::object();
    element["name"] = name;
    element["type"] = type;
    element["path"] = absolute_path(path);
    element["added_on"] = format_added_on(std::chrono::system_clock::now());
    return element;
}

// Holds an exclusive advisory lock on "<store>.lock" while the store is read, changed and written,
// so processes that change the store at the same time never lose each other's records.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& store_file) {
        std::filesystem::path lock_file = store_file;
        lock_file += ".lock";
        fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Named after the store: whatever keeps the lock from being made keeps the store too.
        if (fd_ < 0) throw_file_error(errno, store_file);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw_file_error(error, lock_file);
            }
        }
    }
    ~StoreLock() { ::close(fd_); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

std::string format_added_on(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(when);
    const auto micros = duration_cast<microseconds>(when - seconds).count();
    const std::time_t moment = system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string out = text;
    if (micros != 0) {
        std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(micros));
        out += text;
    }
    return out;
}

bool names_same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

KeyManager::KeyManager(std::filesystem::path store_file) : store_file_(std::move(store_file)) {
    load_store();
}

KeyManager::~KeyManager() = default;
KeyManager::KeyManager(KeyManager&&) noexcept = default;
KeyManager& KeyManager::operator=(KeyManager&&) noexcept = default;

void KeyManager::load_store() {
    elements_.clear();
    std::error_code error;
    if (std::filesystem::exists(store_file_, error) || error) {
        try {
            elements_ = parse_elements(read_limited_json_file(store_file_));
        } catch (const std::exception& e) {
            set_aside_unreadable_store(e);
        }
    }
    list_records();
}

void KeyManager::set_aside_unreadable_store(const std::exception& e) {
    logger().error(std::string("Failed to load key store: ") + e.what());
    keep_unreadable_file(store_file_);
    elements_.clear();
}

void KeyManager::list_records() {
    keys_.clear();
    for (const Json& element : elements_) {
        if (auto record = record_of(element)) keys_.push_back(std::move(*record));
    }
}

void KeyManager::read_store_for_change() {
    std::error_code error;
    if (!std::filesystem::exists(store_file_, error) && !error) {
        elements_.clear();
        return;
    }
    // A store that exists but cannot be read is never replaced: that would drop its records. One
    // too large or too deep to be a store is kept aside and replaced, as one that is not JSON.
    std::string text;
    try {
        text = read_limited_json_file(store_file_);
    } catch (const JsonLimitError& e) {
        set_aside_unreadable_store(e);
        return;
    }
    try {
        elements_ = parse_elements(text);
    } catch (const std::exception& e) {
        set_aside_unreadable_store(e);
    }
}

// Applies `change` to the elements once: to the store as it is on disk when it can be read under
// the lock, and then writes it; otherwise to the store in memory only.
template <class Change>
bool KeyManager::change_store(Change&& change) {
    last_change_saved_ = false;
    std::optional<StoreLock> lock;
    bool on_disk = false;
    try {
        lock.emplace(store_file_);
        read_store_for_change();
        list_records();
        on_disk = true;
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save key store: ") + e.what());
    }
    const bool changed = change();
    list_records();
    if (!changed || !on_disk) return changed;
    try {
        write_store();
        last_change_saved_ = true;
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save key store: ") + e.what());
    }
    return true;
}

void KeyManager::write_store() {
    // The paths it holds tell where a user's keys are: for the owner alone.
    write_file_atomically(store_file_, to_ascii_json_text(Json(elements_)), 0600);
}

std::string KeyManager::unique_name(const std::string& name) const {
    const auto taken = [this](const std::string& wanted) {
        return std::any_of(keys_.begin(), keys_.end(),
                           [&](const KeyRecord& key) { return key.name == wanted; });
    };
    std::string candidate = name;
    // Suffixes always build on the requested name: "k_1" taken gives "k_1_1", never "k_2".
    for (unsigned long long counter = 1; taken(candidate); ++counter) {
        candidate = name + "_" + std::to_string(counter);
    }
    return candidate;
}

std::string KeyManager::add_key(const std::string& name, const std::string& type,
                                const std::string& path) {
    std::string stored;
    change_store([&] {
        stored = unique_name(name);
        elements_.push_back(new_element(stored, type, path));
        return true;
    });
    return stored;
}

std::string KeyManager::add_or_replace_key(const std::string& name, const std::string& type,
                                           const std::string& path) {
    std::string stored;
    change_store([&] {
        const auto names_the_file = [&](const Json& element) {
            const auto record = record_of(element);
            return record && record->path && names_same_file(*record->path, path);
        };
        const auto first = std::find_if(elements_.begin(), elements_.end(), names_the_file);
        if (first == elements_.end()) {
            stored = unique_name(name);
            elements_.push_back(new_element(stored, type, path));
            return true;
        }
        // The replaced records give up their names before the new one is chosen.
        const auto place = first - elements_.begin();
        elements_[static_cast<std::size_t>(place)] = nullptr;
        std::erase_if(elements_, names_the_file);
        list_records();
        stored = unique_name(name);
        elements_[static_cast<std::size_t>(place)] = new_element(stored, type, path);
        return true;
    });
    return stored;
}

std::optional<KeyRecord> KeyManager::get_key_by_name(const std::string& name) const {
    const auto found = std::find_if(keys_.begin(), keys_.end(),
                                    [&](const KeyRecord& key) { return key.name == name; });
    if (found == keys_.end()) return std::nullopt;
    return *found;
}

std::vector<KeyRecord> KeyManager::get_keys_by_file(const std::string& path) const {
    std::vector<KeyRecord> found;
    for (const KeyRecord& key : keys_) {
        if (key.path && names_same_file(*key.path, path)) found.push_back(key);
    }
    return found;
}

bool KeyManager::delete_key(const std::string& name) {
    return change_store([&] {
        return std::erase_if(elements_, [&](const Json& element) {
                   const auto record = record_of(element);
                   return record && record->name == name;
               }) > 0;
    });
}

bool KeyManager::delete_record(const KeyRecord& key) {
    return change_store([&] {
        const auto found =
            std::find_if(elements_.begin(), elements_.end(),
                         [&](const Json& element) { return record_of(element) == key; });
        if (found == elements_.end()) return false;
        elements_.erase(found);
        return true;
    });
}

}  // namespace orvane
