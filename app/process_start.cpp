#include "app/process_start.h"

#include <sys/resource.h>

#include <cstdio>
#include <exception>

#include "foundation/constants.h"
#include "foundation/logger.h"

namespace orvane {

int prepare_process() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    try {
        create_app_folders(app_paths());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Cannot create the per-user folders: %s\n", e.what());
        return 1;
    }
    attach_console_output();
    return 0;
}

}  // namespace orvane
