#pragma once

namespace orvane {

// What both programs do before anything else: no core dumps and no dumping at all (a crash must
// never write key material to disk, nor may another process of the user read it out), the
// per-user folders, and the logger's console output. Answers 0, or the exit status 1 after
// printing why the folders could not be made.
int prepare_process();

}  // namespace orvane
