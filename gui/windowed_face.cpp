#include "gui/windowed_face.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logger.h"
#include "foundation/preferences.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace orvane {

namespace {

// The write end of the self-pipe: the signal handler only writes the signal's number into it, and
// the window's thread reads it from its event loop.
int signal_pipe_write_end = -1;

void on_close_signal(int signal_number) {
    const int saved_errno = errno;
    const auto number = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe_write_end, &number, 1);
    errno = saved_errno;
}

// SIGTERM (a logout, `kill`) and SIGINT end the window as a confirmed close would: jobs are
// cancelled, the settings saved, and the process exits with 128 + the signal's number. A second
// signal while that is under way ends the process at once.
class CloseOnSignal {
public:
    CloseOnSignal() {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            logger().warning(std::string("Cannot watch for termination signals: ") +
                             std::strerror(errno));
            fds_[0] = fds_[1] = -1;
            return;
        }
        signal_pipe_write_end = fds_[1];
        struct sigaction action {};
        action.sa_handler = on_close_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : {SIGTERM, SIGINT}) ::sigaction(number, &action, nullptr);
    }

    ~CloseOnSignal() {
        if (fds_[0] < 0) return;
        restore_default_actions();
        signal_pipe_write_end = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

    // Signals that came before the window existed wait in the pipe until its event loop runs.
    void watch(MainWindow& window) {
        if (fds_[0] < 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window,
                         [this, &window] { on_signal(window); });
    }

    // The event loop's status, or 128 + the number of the signal that closed the window.
    int exit_status(int loop_status) const {
        return received_ != 0 ? 128 + received_ : loop_status;
    }

private:
    static void restore_default_actions() {
        for (const int number : {SIGTERM, SIGINT}) std::signal(number, SIG_DFL);
    }

    void on_signal(MainWindow& window) {
        unsigned char number = 0;
        if (::read(fds_[0], &number, 1) != 1 || received_ != 0) return;
        received_ = number;
        restore_default_actions();
        logger().info(std::string(number == SIGINT ? "SIGINT" : "SIGTERM") +
                      " received; closing the window.");
        // A box that is up, the exit question among them, is dismissed as a cancel; the close
        // follows once its loop has returned, so it is not taken for part of an earlier close.
        for (QWidget* modal = QApplication::activeModalWidget(); modal;) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
            QWidget* const next = QApplication::activeModalWidget();
            if (next == modal) break;
            modal = next;
        }
        const int status = exit_status(0);
        QTimer::singleShot(0, &window, [&window, status] {
            // The loop ends once the window has closed, also when a box still runs a loop of its
            // own.
            if (QWindow* handle = window.windowHandle()) {
                QObject::connect(handle, &QWindow::visibleChanged, &window, [status](bool visible) {
                    if (!visible) QCoreApplication::exit(status);
                });
            }
            window.close_confirmed();
            if (!window.isVisible()) QCoreApplication::exit(status);
        });
    }

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    int received_ = 0;
};

// Fontconfig reads its configuration and the font caches on first use, and the window's first
// text would wait for that. Reading them on a thread of their own while Qt connects to the display
// overlaps the two; Qt's own first use then finds them read (fontconfig's start is thread-safe).
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp() : thread_([] { FcInit(); }) {}
    ~FontConfigurationWarmUp() { thread_.join(); }
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

private:
    std::thread thread_;
};

// A symbol of the display client library that Qt's platform would load itself; null when the
// library is missing, in which case that platform cannot start either.
template <class Function>
Function client_symbol(const char* library, const char* name) {
    void* const handle = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    return handle ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
}

bool x_display_opens() {
    constexpr const char* library = "libxcb.so.1";
    const auto connect = client_symbol<void* (*)(const char*, int*)>(library, "xcb_connect");
    const auto has_error = client_symbol<int (*)(void*)>(library, "xcb_connection_has_error");
    const auto disconnect = client_symbol<void (*)(void*)>(library, "xcb_disconnect");
    if (!connect || !has_error || !disconnect) return false;
    void* const connection = connect(nullptr, nullptr);
    const bool opened = connection && has_error(connection) == 0;
    if (connection) disconnect(connection);
    return opened;
}

bool wayland_display_opens() {
    constexpr const char* library = "libwayland-client.so.0";
    const auto connect = client_symbol<void* (*)(const char*)>(library, "wl_display_connect");
    const auto disconnect = client_symbol<void (*)(void*)>(library, "wl_display_disconnect");
    if (!connect || !disconnect) return false;
    void* const display = connect(nullptr);
    if (display) disconnect(display);
    return display != nullptr;
}

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The platform names Qt is asked for: "-platform NAME" wins over QT_QPA_PLATFORM, which may list
// several to try ("wayland;xcb"), each with options after a colon.
std::vector<std::string> requested_platforms(const std::vector<std::string>& arguments) {
    std::string list;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform") list = arguments[i + 1];
    }
    if (list.empty() && is_set("QT_QPA_PLATFORM")) list = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        std::string entry = list.substr(start, end - start);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) names.push_back(entry);
        start = end + 1;
    }
    return names;
}

bool platform_starts(const std::string& name) {
    if (name == "xcb") return is_set("DISPLAY") && x_display_opens();
    if (name.starts_with("wayland")) return is_set("WAYLAND_DISPLAY") && wayland_display_opens();
    return true;  // offscreen, minimal, eglfs, vnc, ...: no display server needed
}

}  // namespace

bool display_available(const std::vector<std::string>& arguments) {
    std::vector<std::string> platforms = requested_platforms(arguments);
    if (platforms.empty()) platforms = {"wayland", "xcb"};
    return std::any_of(platforms.begin(), platforms.end(), platform_starts);
}

QString read_startup_font(const std::filesystem::path& settings_file) {
    return qt_text(font_from_settings_file(settings_file));
}

void set_application_font(const QString& family) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamily(family);
    QApplication::setFont(font);
}

int run_windowed_face(int& argc, char** argv) {
    const FontConfigurationWarmUp font_configuration;
    QApplication app(argc, argv);
    CloseOnSignal close_on_signal;
    set_application_font(read_startup_font());

    if (const auto logo = logo_path(); !std::filesystem::exists(logo)) {
        logger().warning("Orvane logo not found at " + logo.string() +
                         ". Please add it to the assets folder.");
    }

    MainWindow window;
    close_on_signal.watch(window);
    // QApplication has taken its own options out of the list.
    if (const auto open = path_to_open(std::vector<std::string>(argv + 1, argv + argc))) {
        window.open_path(open->path, open->page);
    }
    window.show();
    return close_on_signal.exit_status(app.exec());
}

}  // namespace orvane
