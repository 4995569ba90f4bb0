// Saves the settings once, as the window's settings writer does when a preference changes: reads
// the file named on the command line, sets the look to the one named, and writes it back.
#include <cstdio>

#include "foundation/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: powerloss_settings_save FILE THEME\n", stderr);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    orvane::AppSettings settings = orvane::load_settings(file);
    settings["theme"] = argv[2];
    orvane::SettingsWriter writer(file);
    return writer.write_now(settings) ? 0 : 1;
}
