// The command-line grammar: any argument vector gives a parse or a usage error (or help), never a
// crash. Arguments are the input's NUL-separated parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_grammar.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::Input input(data, size);
    std::vector<std::string> args;
    while (!input.empty() && args.size() < 64) args.emplace_back(input.until('\0'));
    const ParseOutcome outcome = parse_command_line(args);
    // Exactly one of: arguments to run, help (status 0 and text out), a usage error (status 2).
    if (outcome.args) {
        if (outcome.exit_status != 0 || !outcome.err.empty()) std::abort();
        if (!outcome.args->action.empty() && !is_command_word(outcome.args->action)) std::abort();
    } else if (!((outcome.exit_status == 0 && !outcome.out.empty()) ||
                 (outcome.exit_status == 2 && !outcome.err.empty()))) {
        std::abort();
    }
    return 0;
}
