#pragma once

#include <signal.h>
#include <termios.h>

namespace orvane {

// Turns SIGINT and SIGTERM into a request to stop the running job: the job stops between two
// chunks, removes what it had half written and returns, and the command ends with 128 plus the
// signal's number. A second SIGINT ends the process at once.
void install_interrupt_handlers();

// The signal that asked the job to stop, or 0.
int interrupt_signal();

// While one lives, SIGINT and SIGTERM put the terminal on `fd` back as `saved`, end the line and
// end the process with 128 plus the signal's number: a person who gives up at a hidden prompt
// gets their echo back. The handlers found at construction come back at destruction.
class TerminalRestorer {
public:
    TerminalRestorer(int fd, const termios& saved);
    ~TerminalRestorer();
    TerminalRestorer(const TerminalRestorer&) = delete;
    TerminalRestorer& operator=(const TerminalRestorer&) = delete;

private:
    struct ::sigaction previous_int_ {};
    struct ::sigaction previous_term_ {};
};

}  // namespace orvane
