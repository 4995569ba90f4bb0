#include "support/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orvane {

// On Linux the nice value belongs to each thread, and PRIO_PROCESS with a thread id reaches just
// that thread. (Thread priorities of the portable kinds change nothing under the normal
// scheduling policy, which ignores them.)
int this_threads_nice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? nice : 0;
}

void lower_this_threads_priority() {
    const int lowered = std::min(this_threads_nice() + kBackgroundNiceSteps, 19);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), lowered);
}

}  // namespace orvane
