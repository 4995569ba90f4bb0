// How long a program takes from exec to its main window mapped on the X server named by DISPLAY.
// Usage: bench_window_start TITLE RUNS PROGRAM [ARGUMENT...]
// Starts the program RUNS times; each time it waits for the server to tell of a top-level window
// titled TITLE being mapped, then ends the program with SIGTERM. Prints one line a run: the
// milliseconds from just before the exec to the map. The server's map notices are read as they
// come, so the figure is not rounded to a polling step and the bench takes no time from the
// program while it starts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

std::string title_of(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return title;
}

// Whether a viewable child of the root window carries the title.
bool mapped(xcb_connection_t* connection, xcb_window_t root, const std::string& title,
            xcb_atom_t net_wm_name, xcb_atom_t utf8) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree) return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        found = viewable &&
                (title_of(connection, children[i], net_wm_name, utf8) == title ||
                 title_of(connection, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title);
    }
    std::free(tree);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TITLE RUNS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const int runs = std::atoi(argv[2]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot reach the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t net_wm_name = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    // Told of every window mapped on the screen.
    const uint32_t notices = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &notices);
    xcb_flush(connection);

    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            // The program's own output stays out of the figures.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execv(argv[3], argv + 3);
            std::perror("exec");
            ::_exit(127);
        }
        double milliseconds = -1;
        while (milliseconds < 0) {
            if (::waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "%s ended before its window was mapped\n", argv[3]);
                return 1;
            }
            pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&ready, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto now = Clock::now();
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && milliseconds < 0) {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    if (title_of(connection, window, net_wm_name, utf8) == title ||
                        title_of(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title) {
                        milliseconds =
                            std::chrono::duration<double, std::milli>(now - start).count();
                    }
                }
                std::free(event);
            }
            if (xcb_connection_has_error(connection)) {
                std::fprintf(stderr, "lost the X server\n");
                return 1;
            }
        }
        std::printf("%.1f\n", milliseconds);
        std::fflush(stdout);
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
        // The window is gone before the next run looks for it.
        while (mapped(connection, root, title, net_wm_name, utf8)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    xcb_disconnect(connection);
    return 0;
}
