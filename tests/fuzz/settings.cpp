// The settings file as the programs read it at start (the window's font first, then the whole
// file), and every preference read from what was loaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/preferences.h"
#include "foundation/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto file = fuzz::scratch() / "settings.json";
    std::error_code ignored;
    std::filesystem::remove(file.string() + ".bak", ignored);
    fuzz::write_file(file, std::string_view(reinterpret_cast<const char*>(data), size));
    (void)font_from_settings_file(file);
    const AppSettings settings = load_settings(file);
    const PreferencesView view(settings);
    (void)view.font();
    (void)view.animation_speed();
    (void)view.default_output_folder();
    (void)view.default_encryption_algorithm();
    (void)view.default_shredding_passes();
    (void)view.default_shredding_passes_text();
    (void)view.max_log_size_mb();
    (void)view.max_log_size_text();
    (void)view.enable_log_rotation();
    (void)view.confirm_on_exit();
    (void)view.file_format();
    (void)view.log_panel_sizes();
    return 0;
}
