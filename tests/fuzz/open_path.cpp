// What the window takes for a path: the arguments of `orvane PATH` (NUL-separated parts of the
// input) and a path dropped on a field, each then told apart as missing, folder or file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/opened_path.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    (void)fuzz::scratch();
    fuzz::Input input(data, size);
    std::vector<std::string> arguments;
    while (!input.empty() && arguments.size() < 4) arguments.emplace_back(input.until('\0'));
    if (const auto open = path_to_open(arguments)) (void)opened_path_kind(open->path);
    for (const std::string& dropped : arguments) (void)opened_path_kind(dropped);
    return 0;
}
