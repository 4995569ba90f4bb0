/*
 * Handles SIGINT and SIGTERM in two modes. The job handler records the first signal in an atomic
 * that interrupt_signal reads, while a TerminalRestorer swaps in a handler that resets the
 * terminal and exits, and later swaps the earlier pair back.
 */
#include "cli/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace orvane {

namespace {

std::atomic<int> received{0};

// Set before the handler below is installed and left alone while it is.
int restore_fd = -1;
termios restore_settings{};

extern "C" void on_signal_at_prompt(int signal_number) {
    ::tcsetattr(restore_fd, TCSANOW, &restore_settings);
    const char line_end = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &line_end, 1);
    ::_exit(128 + signal_number);
}

extern "C" void on_interrupt(int signal_number) {
    int expected = 0;
    // Only the first signal is stored. A later SIGINT exits with 130, whichever signal came first;
    // a later SIGTERM changes nothing.
    if (!received.compare_exchange_strong(expected, signal_number) && signal_number == SIGINT) {
        ::_exit(128 + SIGINT);
    }
}

}  // namespace

void install_interrupt_handlers() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    // Restartable system calls cut short by the signal resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

int interrupt_signal() { return received.load(); }

TerminalRestorer::TerminalRestorer(int fd, const termios& saved) {
    restore_fd = fd;
    restore_settings = saved;
    struct sigaction action {};
    action.sa_handler = on_signal_at_prompt;
    sigemptyset(&action.sa_mask);
    // Both signals are held back while the handler runs, so neither can interrupt the other's.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    ::sigaction(SIGINT, &action, &previous_int_);
    ::sigaction(SIGTERM, &action, &previous_term_);
}

TerminalRestorer::~TerminalRestorer() {
    ::sigaction(SIGINT, &previous_int_, nullptr);
    ::sigaction(SIGTERM, &previous_term_, nullptr);
}

}  // namespace orvane
