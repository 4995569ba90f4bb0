#include <cstdio>
#include <string>
#include <vector>

#include "app/process_start.h"
#include "gui/windowed_face.h"

// The window's program; `orvane` without a command word hands over to it.
int main(int argc, char** argv) {
    // Over SSH or in a container there is nothing to show the window on; Qt would abort.
    if (!orvane::display_available(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fprintf(stderr, "%s\n", orvane::NO_DISPLAY_TEXT);
        return 2;
    }
    if (const int status = orvane::prepare_process(); status != 0) return status;
    return orvane::run_windowed_face(argc, argv);
}
