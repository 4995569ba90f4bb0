#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/constants.h"

namespace orvane {

// One registered key file. The store holds paths only, never key material.
struct KeyRecord {
    std::string name;
    std::string type;      // "RSA" or "Symmetric" by convention; any text is kept
    std::string path;      // exactly as the caller gave it
    std::string added_on;  // local time, see format_added_on

    bool operator==(const KeyRecord&) const = default;
};

// "YYYY-MM-DDTHH:MM:SS.ffffff" in local time; the point and fraction are left out when the
// microseconds are exactly 0.
std::string format_added_on(std::chrono::system_clock::time_point when);

// The registry of key files, kept in a JSON array file. It never throws towards its callers:
// failures to read or write the file are logged at ERROR and the store goes on in memory.
class KeyManager {
public:
    explicit KeyManager(std::filesystem::path store_file = app_paths().key_store_file);

    // Appends a record and saves. Returns the name actually stored: a taken name gets "_1",
    // "_2", ... appended to the requested name. The change is made under a lock to the store as
    // it is on disk at that moment, so records other processes added meanwhile stay. When the
    // file cannot be changed (an ERROR record says why) the record is kept in memory only, and a
    // store that exists but cannot be read is left exactly as it is.
    std::string add_key(const std::string& name, const std::string& type, const std::string& path);

    // The records in insertion order. A deletion replaces the list, so ask again after changes.
    const std::vector<KeyRecord>& get_keys() const { return keys_; }

    // The first record with exactly this name.
    std::optional<KeyRecord> get_key_by_name(const std::string& name) const;

    // Removes every record with exactly this name (under the same lock, from the store as it is on
    // disk); saves and returns true when any was removed.
    bool delete_key(const std::string& name);

    // Whether the last add_key or delete_key reached the file.
    bool last_change_saved() const { return last_change_saved_; }

    // Reads the store file. A missing file is an empty store; an unreadable or malformed one
    // (not an array of records with text members name, type, path and added_on) is logged,
    // kept as "<file>.bak", and gives an empty store.
    std::vector<KeyRecord> _load_keys();
    void _save_keys();

private:
    std::vector<KeyRecord> _read_store_for_change();
    template <class Change>
    bool _change_store(Change&& change);
    void _write_keys();

    std::filesystem::path store_file_;
    std::vector<KeyRecord> keys_;
    bool last_change_saved_ = false;
};

}  // namespace orvane
