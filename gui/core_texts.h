#pragma once

#include <span>

namespace orvane {

// The English texts the core reports to the window (the reasons a file or a job failed, what a
// key deletion keeps, the time-left readout, the system's own reasons), as they are marked for
// translation in the "CoreText" context. `{name}` stands for a value the core fills in.
std::span<const char* const> core_window_texts();

}  // namespace orvane
