// Saves the settings once, as the window's settings writer does when a preference changes: reads
// the file named on the command line, flips the "dark" look on or off, and writes it back.
#include <cstdio>

#include "foundation/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: settings_save FILE\n", stderr);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    orvane::AppSettings settings = orvane::load_settings(file);
    const bool dark = settings.value("theme", std::string()) == "dark";
    settings["theme"] = dark ? "light" : "dark";
    orvane::SettingsWriter writer(file);
    return writer.write_now(settings) ? 0 : 1;
}
