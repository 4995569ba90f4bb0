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

#include "app/logger.h"
#include "engine/atomic_file.h"
#include "engine/file_io.h"
#include "engine/json_text.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

std::string text_member(const Json& record, const char* member, std::size_t index) {
    const auto found = record.find(member);
    if (found == record.end() || !found->is_string()) {
        throw std::runtime_error("record " + std::to_string(index + 1) + " has no text member '" +
                                 member + "'");
    }
    return found->get<std::string>();
}

// Anything but an array of complete records would be lost or mangled by the next save, so it
// counts as unreadable.
std::vector<KeyRecord> parse_records(const std::string& text) {
    const Json parsed = Json::parse(text);
    if (!parsed.is_array()) throw std::runtime_error("the key store is not a JSON array");
    std::vector<KeyRecord> records;
    records.reserve(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const Json& element = parsed[i];
        if (!element.is_object()) {
            throw std::runtime_error("record " + std::to_string(i + 1) + " is not a JSON object");
        }
        records.push_back({text_member(element, "name", i), text_member(element, "type", i),
                           text_member(element, "path", i), text_member(element, "added_on", i)});
    }
    return records;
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

KeyManager::KeyManager(std::filesystem::path store_file) : store_file_(std::move(store_file)) {
    keys_ = _load_keys();
}

std::vector<KeyRecord> KeyManager::_load_keys() {
    std::error_code error;
    if (!std::filesystem::exists(store_file_, error) && !error) return {};
    try {
        return parse_records(read_whole_file(store_file_));
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to load key store: ") + e.what());
    }
    keep_unreadable_file(store_file_);
    return {};
}

std::vector<KeyRecord> KeyManager::_read_store_for_change() {
    std::error_code error;
    if (!std::filesystem::exists(store_file_, error) && !error) return {};
    // A store that exists but cannot be read is never replaced: that would drop its records.
    const std::string text = read_whole_file(store_file_);
    try {
        return parse_records(text);
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to load key store: ") + e.what());
    }
    keep_unreadable_file(store_file_);
    return {};
}

template <class Change>
bool KeyManager::_change_store(Change&& change) {
    last_change_saved_ = false;
    try {
        const StoreLock lock(store_file_);
        keys_ = _read_store_for_change();
        if (!change()) return false;
        _write_keys();
        last_change_saved_ = true;
        return true;
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save key store: ") + e.what());
    }
    // The file could not be changed: the store goes on in memory.
    return change();
}

void KeyManager::_save_keys() {
    try {
        const StoreLock lock(store_file_);
        _write_keys();
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save key store: ") + e.what());
    }
}

void KeyManager::_write_keys() {
    {
        Json records = Json::array();
        for (const KeyRecord& key : keys_) {
            Json record = Json::object();
            record["name"] = key.name;
            record["type"] = key.type;
            record["path"] = key.path;
            record["added_on"] = key.added_on;
            records.push_back(std::move(record));
        }
        write_file_atomically(store_file_, to_ascii_json_text(records));
    }
}

std::string KeyManager::add_key(const std::string& name, const std::string& type,
                                const std::string& path) {
    std::string candidate;
    _change_store([&] {
        const auto taken = [this](const std::string& wanted) {
            return std::any_of(keys_.begin(), keys_.end(),
                               [&](const KeyRecord& key) { return key.name == wanted; });
        };
        candidate = name;
        // Suffixes always build on the requested name: "k_1" taken gives "k_1_1", never "k_2".
        for (unsigned long long counter = 1; taken(candidate); ++counter) {
            candidate = name + "_" + std::to_string(counter);
        }
        keys_.push_back({candidate, type, path, format_added_on(std::chrono::system_clock::now())});
        return true;
    });
    return candidate;
}

std::optional<KeyRecord> KeyManager::get_key_by_name(const std::string& name) const {
    const auto found = std::find_if(keys_.begin(), keys_.end(),
                                    [&](const KeyRecord& key) { return key.name == name; });
    if (found == keys_.end()) return std::nullopt;
    return *found;
}

bool KeyManager::delete_key(const std::string& name) {
    return _change_store([&] {
        return std::erase_if(keys_, [&](const KeyRecord& key) { return key.name == name; }) > 0;
    });
}

}  // namespace orvane
