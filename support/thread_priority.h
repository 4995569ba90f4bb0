#pragma once

namespace orvane {

// How far below its starting priority a background thread runs (in nice steps).
inline constexpr int kBackgroundNiceSteps = 10;

// Lowers the calling thread's scheduling priority by kBackgroundNiceSteps nice steps (at most to
// the lowest, 19), for a thread that does long work on behalf of one that must keep answering (the
// window's). Every thread it starts afterwards, ours or a library's, starts with the lowered
// value. A priority once lowered cannot be raised again without privileges: call it only on a
// thread that ends with its work. Best effort: if the system refuses, the thread runs as before.
void lower_this_threads_priority();

// The calling thread's nice value (from -20, the highest priority, to 19).
int this_threads_nice();

}  // namespace orvane
