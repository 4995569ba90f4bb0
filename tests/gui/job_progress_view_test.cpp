#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "gui/main_window.h"
#include "gui/pages/crypto_page.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui_fixture.h"
#include "job_pages.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
constexpr qint64 MIB = 1 << 20;

// A job page fed the running reports of a job by hand, on a clock the test moves.
class TimeLeftLine : public testing::JobPagesTest {
protected:
    TimeLeftLine() {
        open_window();
        for (CryptoPage* page : pages()) {
            page->set_clock([this] { return now; });
        }
    }

    // One report of the file's bytes at `at` after the start; returns the status line once the
    // page has shown it (the thin bar has moved to the report's share).
    std::string report(CryptoPage& page, qint64 done, qint64 total, std::chrono::milliseconds at) {
        now = TransferRate::Clock::time_point{} + at;
        page.on_file_bytes(done, total);
        const int percent = static_cast<int>(done * 100 / total);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.file_progress_bar->value() == percent; }))
            << "no report shown at " << at.count() << " ms";
        return page.file_status_label->text().toStdString();
    }

    std::vector<CryptoPage*> pages() const { return {window->encrypt_tab, window->decrypt_tab}; }

    TransferRate::Clock::time_point now{};
};

// While a file larger than 64 MiB streams, the status line adds its speed and the time left,
// changed at most every quarter second; it goes once the file has been read through, and a file
// of 64 MiB or less keeps the plain line.
TEST_F(TimeLeftLine, ALargeFileShowsItsSpeedAndTimeLeftOnTheStatusLine) {
    for (CryptoPage* page : pages()) {
        CryptoPage& p = *page;
        const qint64 total = 400 * MIB;
        p.update_file_progress_label(1, 2, QStringLiteral("/in/big.bin"));
        p.on_file_status(QStringLiteral("Processing: big.bin"));
        const struct {
            std::chrono::milliseconds at;
            qint64 done;
            const char* line;
        } big[] = {
            {0ms, 10 * MIB, "Processing: big.bin"},
            {200ms, 30 * MIB, "Processing: big.bin"},
            {300ms, 40 * MIB, "Processing: big.bin — 100 MiB/s, about 4 s left"},
            {400ms, 90 * MIB, "Processing: big.bin — 100 MiB/s, about 4 s left"},
            {550ms, 100 * MIB, "Processing: big.bin — 164 MiB/s, about 2 s left"},
            {600ms, total, "Processing: big.bin"},
        };
        for (const auto& r : big) {
            EXPECT_EQ(report(p, r.done, total, r.at), r.line) << r.at.count() << " ms";
        }

        // A status told while the file streams keeps the readout after it.
        p.update_file_progress_label(2, 2, QStringLiteral("/in/big2.bin"));
        p.on_file_status(QStringLiteral("Processing: big2.bin"));
        report(p, 10 * MIB, total, 1000ms);
        EXPECT_EQ(report(p, 40 * MIB, total, 1300ms),
                  "Processing: big2.bin — 100 MiB/s, about 4 s left");
        p.on_file_status(QStringLiteral("Still going"));
        EXPECT_EQ(report(p, 50 * MIB, total, 1400ms), "Still going — 100 MiB/s, about 4 s left");

        // 64 MiB is not large: the line stays as the job tells it, also after a large file that
        // stopped half-way.
        p.update_file_progress_label(1, 1, QStringLiteral("/in/small.bin"));
        p.on_file_status(QStringLiteral("Processing: small.bin"));
        for (int step = 1; step <= 8; ++step) {
            EXPECT_EQ(report(p, (step * 8 - 1) * MIB, 64 * MIB, 2000ms + step * 300ms),
                      "Processing: small.bin");
        }
    }
}

// A real job over a large file: its status line gains the readout as it streams, and a
// cancelled run leaves none behind for what the page shows next.
TEST_F(TimeLeftLine, ARealJobShowsTheReadoutAndACancelledRunLeavesNoneBehind) {
    testing::large_file(dir / "in");

    CryptoPage& enc = *window->encrypt_tab;
    enc.set_clock([] { return TransferRate::Clock::now(); });
    fill(enc, dir / "in", dir / "vault");
    use_key_file(enc, write_key("k.key", 'k'));
    enc.action_button->click();

    const QRegularExpression line(
        QString::fromUtf8("^Processing: large\\.bin — [0-9.]+ [KMG]iB/s, about [0-9]+ (s|min|h)( "
                          "[0-9]+ min)? left$"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return line.match(enc.file_status_label->text()).hasMatch(); }, 60000))
        << enc.file_status_label->text().toStdString();
    enc.cancel_button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !enc.is_running(); }, 30000));
    EXPECT_EQ(enc.file_status_label->text(), "Waiting for operation...");

    enc.on_file_status(QStringLiteral("Processing: next.bin"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return enc.file_status_label->text() != "Waiting for operation..."; }));
    EXPECT_EQ(enc.file_status_label->text().toStdString(), "Processing: next.bin");
}

}  // namespace
}  // namespace orvane
