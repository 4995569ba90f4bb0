#include "cli/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace orvane {

namespace {

std::atomic<int> received{0};

extern "C" void on_interrupt(int signal_number) {
    int expected = 0;
    if (!received.compare_exchange_strong(expected, signal_number) && signal_number == SIGINT) {
        ::_exit(128 + SIGINT);
    }
}

}  // namespace

void install_interrupt_handlers() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int interrupt_signal() { return received.load(); }

}  // namespace orvane
