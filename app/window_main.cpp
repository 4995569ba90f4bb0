#include "app/process_start.h"
#include "gui/windowed_face.h"

// The window's program; `orvane` without a command word hands over to it.
int main(int argc, char** argv) {
    if (const int status = orvane::prepare_process(); status != 0) return status;
    return orvane::run_windowed_face(argc, argv);
}
