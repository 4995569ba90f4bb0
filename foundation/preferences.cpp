#include "foundation/preferences.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "foundation/logger.h"
#include "support/limited_json.h"

namespace orvane {

namespace {

// A number member as the file holds it, a text member as it is, the fallback for anything else.
std::string number_text(const AppSettings* value, long long fallback) {
    if (value && value->is_number()) return value->dump();
    if (value && value->is_string()) return value->get<std::string>();
    return std::to_string(fallback);
}

std::string known_theme(const std::string& theme) {
    return theme == DARK_THEME || theme == SYSTEM_THEME ? theme : DEFAULT_THEME;
}

std::string known_language(const std::string& language) {
    const bool known = std::find(WINDOW_LANGUAGE_CODES.begin(), WINDOW_LANGUAGE_CODES.end(),
                                 language) != WINDOW_LANGUAGE_CODES.end();
    return known ? language : SYSTEM_LANGUAGE;
}

bool is_truthy(const AppSettings& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_null()) return false;
    return !value.empty();  // text, arrays and objects: empty is false
}

}  // namespace

const AppSettings* PreferencesView::member(const char* key) const {
    if (!settings_.is_object()) return nullptr;
    const auto found = settings_.find(key);
    return found == settings_.end() ? nullptr : &*found;
}

std::string PreferencesView::font() const {
    const AppSettings* value = member("font");
    return value && value->is_string() ? value->get<std::string>() : DEFAULT_FONT;
}

std::string PreferencesView::language() const {
    const AppSettings* value = member("language");
    return known_language(value && value->is_string() ? value->get<std::string>()
                                                      : SYSTEM_LANGUAGE);
}

std::string PreferencesView::theme() const {
    const AppSettings* value = member("theme");
    return known_theme(value && value->is_string() ? value->get<std::string>() : DEFAULT_THEME);
}

int PreferencesView::animation_speed() const {
    const AppSettings* value = member("animation_speed");
    if (!value || !value->is_number_integer()) return DEFAULT_ANIMATION_SPEED;
    return static_cast<int>(
        std::clamp<long long>(value->get<long long>(), MIN_ANIMATION_SPEED, MAX_ANIMATION_SPEED));
}

std::string PreferencesView::default_output_folder() const {
    const AppSettings* value = member("default_output_folder");
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<std::string> PreferencesView::default_encryption_algorithm() const {
    const AppSettings* value = member("default_encryption_algorithm");
    if (value && value->is_string()) return value->get<std::string>();
    return std::nullopt;
}

long long PreferencesView::default_shredding_passes() const {
    const AppSettings* value = member("default_shredding_passes");
    return value && value->is_number_integer() ? value->get<long long>() : DEFAULT_SHREDDING_PASSES;
}

std::string PreferencesView::default_shredding_passes_text() const {
    return number_text(member("default_shredding_passes"), DEFAULT_SHREDDING_PASSES);
}

double PreferencesView::max_log_size_mb() const {
    const AppSettings* value = member("max_log_size_mb");
    if (!value || !value->is_number()) return static_cast<double>(DEFAULT_MAX_LOG_SIZE_MB);
    // A hand-edited file may say -3 or 1e300: neither a log that rotates at every line nor one
    // that fills the disk.
    return std::clamp(value->get<double>(), static_cast<double>(MIN_MAX_LOG_SIZE_MB),
                      static_cast<double>(MAX_MAX_LOG_SIZE_MB));
}

std::string PreferencesView::max_log_size_text() const {
    const AppSettings* value = member("max_log_size_mb");
    if (value && value->is_number()) {
        const double size = value->get<double>();
        if (size < MIN_MAX_LOG_SIZE_MB) return std::to_string(MIN_MAX_LOG_SIZE_MB);
        if (size > MAX_MAX_LOG_SIZE_MB) return std::to_string(MAX_MAX_LOG_SIZE_MB);
    }
    return number_text(value, DEFAULT_MAX_LOG_SIZE_MB);
}

bool PreferencesView::enable_log_rotation() const {
    const AppSettings* value = member("enable_log_rotation");
    return value ? is_truthy(*value) : DEFAULT_LOG_ROTATION;
}

bool PreferencesView::confirm_on_exit() const {
    const AppSettings* value = member("confirm_on_exit");
    return value && value->is_boolean() ? value->get<bool>() : DEFAULT_CONFIRM_ON_EXIT;
}

int PreferencesView::file_format() const {
    const AppSettings* value = member("file_format");
    return value && value->is_number_integer() && value->get<long long>() == 2
               ? 2
               : DEFAULT_FILE_FORMAT;
}

std::vector<std::string> PreferencesView::recipients() const {
    const AppSettings* value = member("recipients");
    if (!value || !value->is_array()) return {};
    std::vector<std::string> paths;
    for (const AppSettings& path : *value) {
        if (!path.is_string()) return {};
        if (paths.size() < MAX_RECIPIENTS) paths.push_back(path.get<std::string>());
    }
    return paths;
}

AppSettings Preferences::defaults() {
    AppSettings settings = AppSettings::object();
    settings["theme"] = DEFAULT_THEME;
    settings["enabled_plugins"] = AppSettings::object();
    settings["default_shredding_passes"] = DEFAULT_SHREDDING_PASSES;
    settings["font"] = DEFAULT_FONT;
    settings["animation_speed"] = DEFAULT_ANIMATION_SPEED;
    settings["max_log_size_mb"] = DEFAULT_MAX_LOG_SIZE_MB;
    settings["enable_log_rotation"] = DEFAULT_LOG_ROTATION;
    settings["default_output_folder"] = "";
    settings["default_encryption_algorithm"] = nullptr;
    settings["confirm_on_exit"] = DEFAULT_CONFIRM_ON_EXIT;
    return settings;
}

void Preferences::set_font(const std::string& family) { writable_["font"] = family; }

void Preferences::set_language(const std::string& language) {
    writable_["language"] = known_language(language);
}

void Preferences::set_theme(const std::string& theme) { writable_["theme"] = known_theme(theme); }

void Preferences::set_animation_speed(int speed) {
    writable_["animation_speed"] = std::clamp(speed, MIN_ANIMATION_SPEED, MAX_ANIMATION_SPEED);
}

bool Preferences::set_default_output_folder(const std::string& folder) {
    const AppSettings* stored = member("default_output_folder");
    if (stored && *stored == folder) return false;
    writable_["default_output_folder"] = folder;
    return true;
}

void Preferences::set_default_encryption_algorithm(const std::string& name) {
    writable_["default_encryption_algorithm"] =
        name.empty() ? AppSettings(nullptr) : AppSettings(name);
}

void Preferences::set_default_shredding_passes(long long passes) {
    writable_["default_shredding_passes"] = std::max(MIN_SHREDDING_PASSES, passes);
}

void Preferences::set_log_settings(long long max_size_mb, bool rotation) {
    writable_["max_log_size_mb"] =
        std::clamp(max_size_mb, MIN_MAX_LOG_SIZE_MB, MAX_MAX_LOG_SIZE_MB);
    writable_["enable_log_rotation"] = rotation;
}

void Preferences::set_confirm_on_exit(bool confirm) { writable_["confirm_on_exit"] = confirm; }

void Preferences::set_file_format(int format) { writable_["file_format"] = format == 2 ? 2 : 1; }

void Preferences::set_recipients(const std::vector<std::string>& paths) {
    AppSettings list = AppSettings::array();
    for (std::size_t i = 0; i < paths.size() && i < MAX_RECIPIENTS; ++i) list.push_back(paths[i]);
    writable_["recipients"] = std::move(list);
}

void Preferences::set_log_panel_sizes(int page_area, int log_panel) {
    writable_["log_panel_sizes"] = AppSettings::array({page_area, log_panel});
}

std::optional<std::array<int, 2>> PreferencesView::log_panel_sizes() const {
    const AppSettings* sizes = member("log_panel_sizes");
    if (!sizes || !sizes->is_array() || sizes->size() != 2) return std::nullopt;
    std::array<int, 2> read{};
    for (std::size_t i = 0; i < 2; ++i) {
        const AppSettings& size = (*sizes)[i];
        if (!size.is_number_integer() || size.get<long long>() < 1 ||
            size.get<long long>() > 100000) {
            return std::nullopt;
        }
        read[i] = static_cast<int>(size.get<long long>());
    }
    return read;
}

std::string font_from_settings_file(const std::filesystem::path& file) {
    AppSettings settings = AppSettings::object();
    std::error_code missing;
    if (std::filesystem::exists(file, missing)) {
        try {
            settings = parse_limited_json(read_limited_json_file(file));
        } catch (const std::exception& e) {
            logger().error(std::string("Failed to load settings for GUI startup: ") + e.what());
        }
    }
    return PreferencesView(settings).font();
}

}  // namespace orvane
