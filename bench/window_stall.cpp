// How long the window's event loop stands still while the window works, on the offscreen platform
// with the real main window. A timer ticks every 2 ms; the longest gap between two ticks is the
// longest time the window could not have answered the user. Prints one figure a line:
// "keygen-ms" the longest gap over three RSA pairs made with a password by the Generate Keys
// page's button, "job-ms" the longest gap while the Encrypt page runs a key-file job of 10 000
// small files and takes in its reports, and "job-seconds" how long that job took.
// The first argument is the folder to work in (it is created; /dev/shm keeps the disk out of it).
// With a second argument "xz" it measures one thing instead: "xz-ms" the longest gap while the
// page runs a job of one 96 MiB file compressed by xz at level 1, every thread of xz busy, and
// "xz-seconds" how long that job took (run it under `taskset -c 0,1` to share two CPUs).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "format/codecs.h"
#include "foundation/constants.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/pages/crypto_page.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/generate_keys_tab.h"

namespace {

namespace fs = std::filesystem;
using orvane::MainWindow;

constexpr int TICK_MS = 2;
constexpr int KEY_PAIRS = 3;
constexpr int FILES = 10000;
constexpr std::size_t XZ_FILE_BYTES = std::size_t{96} << 20;

// The longest gap between two ticks of a fast timer while it runs.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(TICK_MS);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    // The longest gap in milliseconds.
    double stop() {
        timer_.stop();
        return static_cast<double>(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Runs `action` from inside the event loop, then the loop until `done` holds (false after
// `timeout_ms`).
bool run_until(const std::function<void()>& action, const std::function<bool()>& done,
               int timeout_ms) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(0, action);
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    poll.start(TICK_MS);
    loop.exec();
    return done();
}

int fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
}

struct JobRun {
    std::string failure;  // empty when the job ran to its end
    double longest_ms = 0;
    double seconds = 0;
};

// Runs a key-file job of the Encrypt page over `work`/in into `work`/out with the given
// compression (the engine's name of it) and level, measuring the longest stall while it runs.
JobRun run_encrypt_job(MainWindow& window, orvane::DialogScript& boxes, StallMeter& meter,
                       const fs::path& work, orvane::Compression compression, int level = -1) {
    std::ofstream(work / "sym.key") << "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=";
    orvane::EncryptTab* page = window.encrypt_tab;
    window.switch_tab(0);
    page->input_path_entry->setText(QString::fromStdString((work / "in").string()));
    page->output_path_entry->setText(QString::fromStdString((work / "out").string()));
    page->key_file_radio_button->setChecked(true);
    page->key_file_path_entry->setText(QString::fromStdString((work / "sym.key").string()));
    const int compression_index =
        page->compression_algo_dropdown->findData(static_cast<int>(compression));
    if (compression_index < 0)
        return {"no compression " + std::to_string(static_cast<int>(compression))};
    page->compression_algo_dropdown->setCurrentIndex(compression_index);
    page->compression_level_entry->setText(QString::number(level));
    bool job_ended = false;
    const QMetaObject::Connection ending =
        QObject::connect(page, &orvane::CryptoPage::operation_ended, [&] { job_ended = true; });
    const std::size_t shown = boxes.shown().size();
    QElapsedTimer job_clock;
    job_clock.start();
    meter.start();
    // A refused start shows a box and runs nothing.
    const bool ended = run_until(
        [page] { page->action_button->click(); },
        [&] { return job_ended || (boxes.shown().size() > shown && !page->is_running()); }, 600000);
    JobRun run;
    run.longest_ms = meter.stop();
    run.seconds = static_cast<double>(job_clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(ending);
    if (!ended)
        run.failure = "the job did not end within ten minutes";
    else if (!job_ended)
        run.failure = "the job did not start: " + boxes.shown().back().text.toStdString();
    return run;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) return fail("usage: bench_window_stall <working folder>");
    const fs::path work = fs::absolute(argv[1]);
    fs::remove_all(work);
    fs::create_directories(work / "in");

    QApplication app(argc, argv);
    orvane::create_app_folders(orvane::app_paths());
    // Boxes are recorded and answered at once instead of waiting for a click.
    orvane::DialogScript boxes;
    MainWindow window;
    window.show();
    QApplication::processEvents();
    StallMeter meter;

    // ---- one large file compressed by xz, whose threads keep every CPU busy -------------------
    if (argc > 2 && std::string(argv[2]) == "xz") {
        // Text-like bytes, so that xz works as hard as on real documents.
        std::mt19937 random(7);
        std::string content(XZ_FILE_BYTES, ' ');
        for (char& c : content) c = static_cast<char>('a' + random() % 16);
        std::ofstream(work / "in" / "big.txt", std::ios::binary) << content;
        const JobRun job =
            run_encrypt_job(window, boxes, meter, work, orvane::Compression::Lzma, 1);
        if (!job.failure.empty()) return fail(job.failure);
        std::printf("xz-ms %.1f\nxz-seconds %.2f\n", job.longest_ms, job.seconds);
        fs::remove_all(work);
        return 0;
    }

    // ---- RSA pairs with a password, by the Generate Keys page's button ------------------------
    orvane::GenerateKeysTab* keys = window.generate_keys_tab;
    window.switch_tab(2);
    const int rsa = keys->algo_dropdown->findText("RSA");
    if (rsa < 0) return fail("no RSA plugin beside the executable");
    keys->algo_dropdown->setCurrentIndex(rsa);
    keys->key_name_entry->setText("bench");
    keys->rsa_password_entry->setText("correct horse battery staple");
    double keygen_ms = 0;
    for (int pair = 0; pair < KEY_PAIRS; ++pair) {
        const std::size_t shown = boxes.shown().size();
        meter.start();
        const bool ended = run_until([keys] { keys->generate_button->click(); },
                                     [&] { return boxes.shown().size() > shown; }, 120000);
        keygen_ms = std::max(keygen_ms, meter.stop());
        if (!ended) return fail("the key pair was not made within two minutes");
        if (boxes.shown().back().kind != orvane::DialogKind::Information) {
            return fail("key generation failed: " + boxes.shown().back().text.toStdString());
        }
    }

    // ---- a key-file job of many small files reporting to the Encrypt page ---------------------
    for (int i = 0; i < FILES; ++i) {
        std::ofstream(work / "in" / ("f" + std::to_string(i) + ".txt"))
            << "small file number " << i << "\n";
    }
    const JobRun job = run_encrypt_job(window, boxes, meter, work, orvane::Compression::None);
    if (!job.failure.empty()) return fail(job.failure);
    std::size_t pairs = 0;
    for (const auto& entry : fs::directory_iterator(work / "out")) {
        pairs += entry.path().extension() == ".enc";
    }
    if (pairs != FILES) return fail("the job wrote " + std::to_string(pairs) + " payloads");

    std::printf("keygen-ms %.1f\njob-ms %.1f\njob-seconds %.2f\n", keygen_ms, job.longest_ms,
                job.seconds);
    fs::remove_all(work);
    return 0;
}
