#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/constants.h"
#include "app/logger.h"
#include "cli/crypto_cli.h"
#include "gui/windowed_face.h"

namespace {

bool is_command_word(std::string_view word) {
    return word == "encrypt" || word == "decrypt" || word == "gen-rsa";
}

void disable_core_dumps() {
    // A crash must never write key material to disk.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

int main(int argc, char** argv) {
    disable_core_dumps();
    try {
        orvane::create_app_folders(orvane::app_paths());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Cannot create the per-user folders: %s\n", e.what());
        return 1;
    }
    orvane::attach_console_output();

    if (argc > 1 && is_command_word(argv[1])) {
        return orvane::run_command_line(std::vector<std::string>(argv + 1, argv + argc));
    }
    return orvane::run_windowed_face(argc, argv);
}
