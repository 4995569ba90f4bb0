#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app_settings.h"

namespace orvane {

// The value a preference has when its member is missing, and the limits a stored value is held
// to. The settings of a first start are made of these too.
inline constexpr const char* DEFAULT_THEME = "black_and_white";
inline constexpr const char* DARK_THEME = "dark";
// The desktop's look: dark while the desktop is dark.
inline constexpr const char* SYSTEM_THEME = "system";
inline constexpr const char* DEFAULT_FONT = "Segoe UI";
// The window's language: the start locale's, or one of WINDOW_LANGUAGE_CODES.
inline constexpr const char* SYSTEM_LANGUAGE = "system";
inline constexpr std::array<const char*, 7> WINDOW_LANGUAGE_CODES = {"en",    "de", "es",   "fr",
                                                                     "pt_BR", "ja", "zh_CN"};
inline constexpr long long DEFAULT_SHREDDING_PASSES = 0;
inline constexpr long long MIN_SHREDDING_PASSES = 0;
inline constexpr int DEFAULT_ANIMATION_SPEED = 5;
inline constexpr int MIN_ANIMATION_SPEED = 1;
inline constexpr int MAX_ANIMATION_SPEED = 10;
inline constexpr long long DEFAULT_MAX_LOG_SIZE_MB = 5;
inline constexpr long long MIN_MAX_LOG_SIZE_MB = 1;
inline constexpr long long MAX_MAX_LOG_SIZE_MB = 1024;
inline constexpr bool DEFAULT_LOG_ROTATION = true;
inline constexpr bool DEFAULT_CONFIRM_ON_EXIT = false;
inline constexpr int DEFAULT_FILE_FORMAT = 1;
// The most recipient keys the Encrypt page remembers; a longer list keeps its first ones.
inline constexpr std::size_t MAX_RECIPIENTS = 256;

// A typed view of the settings object: every reader of a preference goes through it, so the
// fallbacks and limits live here alone. A member that is missing, or whose value is not of the
// preference's type (a file edited by hand), reads as the fallback. The view holds a reference;
// it never copies or saves the settings.
class PreferencesView {
public:
    explicit PreferencesView(const AppSettings& settings) : settings_(settings) {}

    std::string font() const;
    // SYSTEM_LANGUAGE or one of WINDOW_LANGUAGE_CODES; anything else reads as SYSTEM_LANGUAGE.
    std::string language() const;
    // DEFAULT_THEME, DARK_THEME or SYSTEM_THEME; any other value reads as DEFAULT_THEME.
    std::string theme() const;
    // Held to 1 to 10: a value outside shows at the nearer end.
    int animation_speed() const;
    // Empty when none is stored.
    std::string default_output_folder() const;
    // Nothing when none is stored (null, the empty choice).
    std::optional<std::string> default_encryption_algorithm() const;
    // The stored number of passes, 0 when missing.
    long long default_shredding_passes() const;
    // The number as the file holds it, for a text field; a text member is shown as it is.
    std::string default_shredding_passes_text() const;
    // The log file's size limit in units of 1024 * 1024 bytes, 5 when missing, held to 1–1024.
    double max_log_size_mb() const;
    // The size as the file holds it ("7", "2.5"; a text member as it is), "5" when missing; a
    // number outside 1–1024 as the limit it is held to.
    std::string max_log_size_text() const;
    // True when missing; a stored value of another type counts by its truth: false, null, 0 and
    // "" are off.
    bool enable_log_rotation() const;
    bool confirm_on_exit() const;
    // The file format the Encrypt page writes: 1 or 2; anything else reads as 1.
    int file_format() const;
    // The key files the Encrypt page seals for, in the order added; empty unless the member is a
    // list of texts, and at most MAX_RECIPIENTS of them.
    std::vector<std::string> recipients() const;
    // The page area's and the log panel's heights as the user left them; nothing unless the member
    // holds two whole numbers from 1 to 100000 (pixels a screen could show).
    std::optional<std::array<int, 2>> log_panel_sizes() const;

protected:
    const AppSettings* member(const char* key) const;

private:
    const AppSettings& settings_;
};

// The view with the writers: every preference a page changes is stored through it.
class Preferences : public PreferencesView {
public:
    explicit Preferences(AppSettings& settings) : PreferencesView(settings), writable_(settings) {}

    // The ten members of a first start, in the order they are written.
    static AppSettings defaults();

    void set_font(const std::string& family);
    // A code of WINDOW_LANGUAGE_CODES is stored as it is, anything else as SYSTEM_LANGUAGE.
    void set_language(const std::string& language);
    // DARK_THEME and SYSTEM_THEME are stored as they are, anything else as DEFAULT_THEME.
    void set_theme(const std::string& theme);
    // Held to 1 to 10.
    void set_animation_speed(int speed);
    // False, storing nothing, when that folder is stored already.
    bool set_default_output_folder(const std::string& folder);
    // The empty name is stored as null.
    void set_default_encryption_algorithm(const std::string& name);
    // Held to 0 or more.
    void set_default_shredding_passes(long long passes);
    // 2 is stored as 2, anything else as 1.
    void set_file_format(int format);
    // Stored as a list of texts, at most MAX_RECIPIENTS.
    void set_recipients(const std::vector<std::string>& paths);
    // Both together, the size held to 1–1024.
    void set_log_settings(long long max_size_mb, bool rotation);
    void set_confirm_on_exit(bool confirm);
    void set_log_panel_sizes(int page_area, int log_panel);

private:
    AppSettings& writable_;
};

// The font family read straight from the settings file, before the window and its settings object
// exist. A file that cannot be read or parsed gives the fallback after the ERROR record "Failed to
// load settings for GUI startup: {e}"; an absent one gives it silently.
std::string font_from_settings_file(const std::filesystem::path& file);

}  // namespace orvane
