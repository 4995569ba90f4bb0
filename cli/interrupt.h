#pragma once

namespace orvane {

// Turns SIGINT and SIGTERM into a request to stop the running job: the job stops between two
// chunks, removes what it had half written and returns, and the command ends with 128 plus the
// signal's number. A second SIGINT ends the process at once.
void install_interrupt_handlers();

// The signal that asked the job to stop, or 0.
int interrupt_signal();

}  // namespace orvane
