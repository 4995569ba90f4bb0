#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/process_start.h"
#include "cli/command_grammar.h"
#include "cli/crypto_cli.h"
#include "foundation/constants.h"

namespace {

// Replaces this process with the window's program (same process, same arguments), so the
// command line never pays for loading Qt and the libraries below it.
int start_window(char** argv) {
    const std::string program = orvane::window_program_path().string();
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Cannot start the window: %s: '%s'\n", std::strerror(errno),
                 program.c_str());
    return 1;
}

// The help lists the commands: the window has no help of its own, and the text shown where no
// window can open points here.
bool asks_for_help(int argc, char** argv) {
    return argc == 2 &&
           (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help");
}

}  // namespace

int main(int argc, char** argv) {
    if (asks_for_help(argc, argv)) return orvane::run_command_line({argv[1]});
    if (argc < 2 || !orvane::is_command_word(argv[1])) return start_window(argv);
    if (const int status = orvane::prepare_process(); status != 0) return status;
    return orvane::run_command_line(std::vector<std::string>(argv + 1, argv + argc));
}
