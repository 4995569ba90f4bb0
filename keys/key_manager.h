#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/constants.h"

namespace orvane {

// One registered key file. The store holds paths only, never key material. A record read from the
// file may lack a member, or hold one that is not text: that member is absent here, and the record
// is written back exactly as it was read.
struct KeyRecord {
    std::string name;
    std::optional<std::string> type;      // "RSA" or "Symmetric" by convention; any text is kept
    std::optional<std::string> path;      // absolute and normalised when this store made it
    std::optional<std::string> added_on;  // local time, see format_added_on

    bool operator==(const KeyRecord&) const = default;
};

// "YYYY-MM-DDTHH:MM:SS.ffffff" in local time; the point and fraction are left out when the
// microseconds are exactly 0.
std::string format_added_on(std::chrono::system_clock::time_point when);

// Whether two key paths name the same file: the same text, or the same existing file.
bool names_same_file(const std::string& a, const std::string& b);

// The registry of key files, kept in a JSON array file. It never throws towards its callers:
// failures to read or write the file are logged at ERROR and the store goes on in memory.
//
// Every element of the file's array is kept in its place and written back as it was read. Those
// that are objects with a text `name` are the records this store lists and changes; anything
// else (another value, an object without a text `name`) is neither listed nor changed.
class KeyManager {
public:
    explicit KeyManager(std::filesystem::path store_file = app_paths().key_store_file);
    ~KeyManager();
    KeyManager(KeyManager&&) noexcept;
    KeyManager& operator=(KeyManager&&) noexcept;

    // Appends a record and saves; `path` is stored absolute and normalised. Returns the name
    // actually stored: a taken name gets "_1",
    // "_2", ... appended to the requested name. The change is made under a lock to the store as
    // it is on disk at that moment, so records other processes added meanwhile stay. When the
    // file cannot be changed (an ERROR record says why) the record is kept in memory only, and a
    // store that exists but cannot be read is left exactly as it is.
    std::string add_key(const std::string& name, const std::string& type, const std::string& path);

    // Registers a key file just written at `path`: the records that name the same file are
    // replaced by one new record in the place of the first of them, since that file now holds
    // the new key; without such a record this is add_key. The new name is made unique among the
    // records that stay, as add_key does.
    std::string add_or_replace_key(const std::string& name, const std::string& type,
                                   const std::string& path);

    // The records in insertion order. A change replaces the list, so ask again after changes.
    const std::vector<KeyRecord>& get_keys() const { return keys_; }

    // The first record with exactly this name.
    std::optional<KeyRecord> get_key_by_name(const std::string& name) const;

    // The records whose path names the same file as `path` (see names_same_file).
    std::vector<KeyRecord> get_keys_by_file(const std::string& path) const;

    // Removes every record with exactly this name (under the same lock, from the store as it is on
    // disk); saves and returns true when any was removed.
    bool delete_key(const std::string& name);

    // Removes the first record equal to `key` in every member (under the same lock, from the
    // store as it is on disk), so of two records sharing a name only the one meant goes; saves and
    // returns true when one was removed.
    bool delete_record(const KeyRecord& key);

    // Whether the last change reached the file.
    bool last_change_saved() const { return last_change_saved_; }

private:
    // Reads the store file. A missing file is an empty store; one that is not JSON, is larger than
    // 1 MiB or nested more than 64 levels deep, or whose top level is not an array, is logged,
    // kept as "<file>.bak", and gives an empty store.
    void load_store();
    void set_aside_unreadable_store(const std::exception& e);
    // Replaces the elements with the store as it is on disk; throws when it cannot be read.
    void read_store_for_change();
    template <class Change>
    bool change_store(Change&& change);
    void write_store();
    void list_records();
    std::string unique_name(const std::string& name) const;

    std::filesystem::path store_file_;
    std::vector<nlohmann::ordered_json> elements_;
    std::vector<KeyRecord> keys_;
    bool last_change_saved_ = false;
};

}  // namespace orvane
