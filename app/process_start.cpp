#include "app/process_start.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <exception>

#include "foundation/constants.h"
#include "foundation/logger.h"

namespace orvane {

int prepare_process() {
    // Before any password or key is read: no core file, and no dump or ptrace attach by another
    // process of the same user that could read the process's memory.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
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
