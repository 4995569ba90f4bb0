// How fast the window's log panel takes in entries posted the way the pages post them, painting
// included. Prints one figure a line: "append" the seconds for 100 000 entries in a burst (the
// event loop runs after every thousand), "append-cpu" the processor seconds of the same,
// "paced-ms" the milliseconds per entry for a thousand more, each followed by a pass of the event
// loop, and "rebuild" the seconds to rebuild the table for a search text.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/constants.h"
#include "gui/log_viewer.h"
#include "gui/main_window.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::create_app_folders(orvane::app_paths());
    orvane::OrvaneEncryptorSuite window(std::vector<std::filesystem::path>{});
    window.show();
    QApplication::processEvents();

    // The number of entries may be given as the first argument.
    const int ENTRIES = argc > 1 ? std::atoi(argv[1]) : 100000;
    const char* levels[] = {"info", "info", "warning", "error"};
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < ENTRIES; ++i) {
        emit window.log_signal(QString("Key saved to /home/user/keys/key_%1_private.pem").arg(i),
                               levels[i % 4]);
        // The event loop runs between the user's actions; let it paint now and then.
        if (i % 1000 == 999) QApplication::processEvents();
    }
    QApplication::processEvents();
    const double append_seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double append_cpu_seconds =
        static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

    // One at a time onto the full table, the event loop running after each, as entries arrive
    // from the user's actions.
    constexpr int PACED = 1000;
    timer.restart();
    for (int i = 0; i < PACED; ++i) {
        emit window.log_signal(QString("Plugin 'Fernet' disabled. %1").arg(i), "info");
        QApplication::processEvents();
    }
    const double paced_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6 / PACED;

    timer.restart();
    window.log_viewer->search_entry->setText("_7");
    QApplication::processEvents();
    const double rebuild_seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    if (window.log_viewer->log_entries.size() != static_cast<std::size_t>(ENTRIES + PACED)) {
        return 1;
    }
    std::printf("append %.3f\nappend-cpu %.3f\npaced-ms %.3f\nrebuild %.3f\n", append_seconds,
                append_cpu_seconds, paced_ms, rebuild_seconds);
    return 0;
}
