#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app_settings.h"
#include "foundation/constants.h"

namespace orvane {

// The ten preferences of a first start, in the order they are written.
AppSettings default_settings();

// Reads the settings file. An absent file gives the defaults; a file that cannot be read or
// parsed, is larger than 1 MiB or nested more than 64 levels deep, or whose top level is not an
// object, gives the defaults after an ERROR record, and a copy of it is kept beside it as
// "<file>.bak" (with a WARNING). Never throws.
AppSettings load_settings(const std::filesystem::path& file = app_paths().settings_file);

// Replaces the settings file with the whole object (four-blank indentation, pure ASCII). A failure
// is logged at ERROR and answered with false; the file is then left as it was. Never throws.
bool save_settings(const AppSettings& settings,
                   const std::filesystem::path& file = app_paths().settings_file);

// Writes the settings file for the window, which must never wait for the device: the window hands
// texts over with submit() and has write_waiting() run off its thread. The object is turned into
// text at once, by the caller; a text still waiting when a newer one comes is dropped unwritten,
// and an older text never lands after a newer one. Safe from any thread.
class SettingsWriter {
public:
    explicit SettingsWriter(std::filesystem::path file = app_paths().settings_file);
    // Writes what still waits.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Takes the settings as they are now, labelled for a failure's report, to be written by the
    // next write_waiting().
    void submit(const AppSettings& settings, std::string label = {});
    // Whether a text submitted waits for its write.
    bool has_waiting() const;
    // Writes the waiting texts until none waits, and gives back the labels of those whose write
    // failed (the ERROR record is logged already).
    std::vector<std::string> write_waiting();
    // Writes the settings as they are now on the caller's thread and returns once they are on the
    // device; a text still waiting is dropped, this one holds all of it. False when it failed.
    bool write_now(const AppSettings& settings);
    // Files written (or attempted) so far, by write_waiting and write_now alike.
    std::uint64_t writes() const;

private:
    struct Text {
        std::uint64_t sequence;
        std::string content;
        std::string label;
    };

    // Writes unless a newer text has been written meanwhile.
    bool write(const Text& text);

    const std::filesystem::path file_;

    mutable std::mutex mutex_;  // guards everything below but write_mutex_
    std::optional<Text> waiting_;
    std::uint64_t next_sequence_ = 0;
    std::uint64_t writes_ = 0;

    std::mutex write_mutex_;  // one write at a time; guards written_sequence_
    std::uint64_t written_sequence_ = 0;
};

}  // namespace orvane
