#include "foundation/settings_file.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "foundation/logger.h"
#include "foundation/preferences.h"
#include "foundation/unreadable_file.h"
#include "support/atomic_file.h"
#include "support/json_text.h"
#include "support/limited_json.h"

namespace orvane {

namespace {

// Held to the limits of small JSON files: the window copies and writes the settings object whole,
// and a deep one would grow with every save (each level indents the next).
AppSettings read_settings_file(const std::filesystem::path& file) {
    AppSettings settings = parse_limited_json(read_limited_json_file(file));
    // Every reader looks members up by name; any other top level would break them all.
    if (!settings.is_object()) throw std::runtime_error("the settings are not a JSON object");
    return settings;
}

bool save_settings_text(const std::string& text, const std::filesystem::path& file) {
    try {
        // Its folders and fonts tell which files a user works on: for the owner alone.
        write_file_atomically(file, text, 0600);
        return true;
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to save settings: ") + e.what());
        return false;
    }
}

}  // namespace

AppSettings default_settings() { return Preferences::defaults(); }

AppSettings load_settings(const std::filesystem::path& file) {
    std::error_code error;
    // Only a file that is surely absent means a first start; anything else is reported below.
    if (!std::filesystem::exists(file, error) && !error) return default_settings();
    try {
        return read_settings_file(file);
    } catch (const std::exception& e) {
        logger().error(std::string("Failed to load settings: ") + e.what());
    }
    keep_unreadable_file(file);
    return default_settings();
}

bool save_settings(const AppSettings& settings, const std::filesystem::path& file) {
    return save_settings_text(to_ascii_json_text(settings), file);
}

SettingsWriter::SettingsWriter(std::filesystem::path file) : file_(std::move(file)) {}

SettingsWriter::~SettingsWriter() { write_waiting(); }

void SettingsWriter::submit(const AppSettings& settings, std::string label) {
    std::string content = to_ascii_json_text(settings);
    const std::lock_guard lock(mutex_);
    waiting_ = Text{++next_sequence_, std::move(content), std::move(label)};
}

bool SettingsWriter::has_waiting() const {
    const std::lock_guard lock(mutex_);
    return waiting_.has_value();
}

std::vector<std::string> SettingsWriter::write_waiting() {
    std::vector<std::string> failed;
    for (;;) {
        std::optional<Text> text;
        {
            const std::lock_guard lock(mutex_);
            text.swap(waiting_);
        }
        if (!text) return failed;
        if (!write(*text)) failed.push_back(std::move(text->label));
    }
}

bool SettingsWriter::write_now(const AppSettings& settings) {
    Text text{0, to_ascii_json_text(settings), {}};
    {
        const std::lock_guard lock(mutex_);
        text.sequence = ++next_sequence_;
        waiting_.reset();
    }
    return write(text);
}

std::uint64_t SettingsWriter::writes() const {
    const std::lock_guard lock(mutex_);
    return writes_;
}

bool SettingsWriter::write(const Text& text) {
    const std::lock_guard write_lock(write_mutex_);
    // write_now may have put a newer text in place while this one was on its way.
    if (text.sequence < written_sequence_) return true;
    written_sequence_ = text.sequence;
    const bool written = save_settings_text(text.content, file_);
    const std::lock_guard lock(mutex_);
    ++writes_;
    return written;
}

}  // namespace orvane
