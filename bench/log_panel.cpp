// How fast the window's log panel takes in entries posted the way the pages post them, painting
// included, and what they cost in memory. Prints one figure a line:
//   append              seconds for the entries in a burst (the event loop runs after every
//                       thousand, as it does between the user's actions)
//   append-cpu          processor seconds of the same
//   heap-per-entry      bytes the heap grew by per entry of the burst, everything included (the
//                       entries, the filter's row map, the table's row heights)
//   resident-per-entry  the same for the resident memory of the process
//   held-per-entry      bytes the panel's own entry list holds per entry, spare capacity included
//   paced-ms            milliseconds per entry for a thousand more, each followed by a pass of the
//                       event loop, onto the full table
//   search              seconds to show the entries matching a search text, painting included
//   search-cleared      seconds to show every entry again once the search text is removed
// The number of entries may be given as the first argument (1 000 000 by default).
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "foundation/constants.h"
#include "gui/log_viewer.h"
#include "gui/main_window.h"

namespace {

double heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double seconds_since(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::create_app_folders(orvane::app_paths());
    orvane::MainWindow window(std::vector<std::filesystem::path>{});
    window.show();
    QApplication::processEvents();

    const int ENTRIES = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const char* levels[] = {"info", "info", "warning", "error"};
    const double heap_before = heap_bytes();
    const double resident_before = resident_bytes();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu_start = std::clock();
    for (int i = 0; i < ENTRIES; ++i) {
        emit window.log_signal(QString("Key saved to /home/user/keys/key_%1_private.pem").arg(i),
                               levels[i % 4]);
        if (i % 1000 == 999) QApplication::processEvents();
    }
    QApplication::processEvents();
    const double append_seconds = seconds_since(timer);
    const double append_cpu_seconds =
        static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const double heap_per_entry = (heap_bytes() - heap_before) / ENTRIES;
    const double resident_per_entry = (resident_bytes() - resident_before) / ENTRIES;
    const double held_per_entry =
        static_cast<double>(window.log_viewer->log_entries.memory_bytes()) / ENTRIES;

    constexpr int PACED = 1000;
    timer.restart();
    for (int i = 0; i < PACED; ++i) {
        emit window.log_signal(QString("Plugin 'Fernet' disabled. %1").arg(i), "info");
        QApplication::processEvents();
    }
    const double paced_ms = seconds_since(timer) * 1e3 / PACED;

    timer.restart();
    window.log_viewer->search_entry->setText("_7");
    QApplication::processEvents();
    const double search_seconds = seconds_since(timer);
    const int found = window.log_viewer->log_table->model()->rowCount();

    timer.restart();
    window.log_viewer->search_entry->clear();
    QApplication::processEvents();
    const double cleared_seconds = seconds_since(timer);

    const auto total = static_cast<std::size_t>(ENTRIES + PACED);
    if (window.log_viewer->log_entries.size() != total || found == 0 ||
        window.log_viewer->log_table->model()->rowCount() != static_cast<int>(total)) {
        std::fprintf(stderr, "the panel lost entries\n");
        return 1;
    }
    std::printf(
        "entries %d\nappend %.3f\nappend-cpu %.3f\nheap-per-entry %.1f\nresident-per-entry %.1f\n"
        "held-per-entry %.1f\npaced-ms %.3f\nsearch %.3f\nsearch-cleared %.3f\n",
        ENTRIES, append_seconds, append_cpu_seconds, heap_per_entry, resident_per_entry,
        held_per_entry, paced_ms, search_seconds, cleared_seconds);
    return 0;
}
