#include "engine/transfer_rate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Clock = TransferRate::Clock;

constexpr double MiB = 1024.0 * 1024.0;
constexpr std::uint64_t MIB = 1ull << 20;

TEST(TransferRate, SpeedsReadInTheLargestUnitThatKeepsThemAboveOne) {
    const struct {
        double bytes_per_second;
        const char* text;
    } cases[] = {
        {0, "0 B/s"},
        {-5, "0 B/s"},
        {512, "512 B/s"},
        {1023.6, "1.0 KiB/s"},  // rounds up into the next unit, never "1024 B/s"
        {1536, "1.5 KiB/s"},
        {850 * 1024.0, "850 KiB/s"},
        {4.5 * MiB, "4.5 MiB/s"},
        {9.94 * MiB, "9.9 MiB/s"},
        {9.96 * MiB, "10 MiB/s"},
        {412.4 * MiB, "412 MiB/s"},
        {1023.7 * MiB, "1.0 GiB/s"},
        {1.5 * 1024 * MiB, "1.5 GiB/s"},
        {2048.0 * 1024 * MiB, "2048 GiB/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_speed(c.bytes_per_second), c.text) << c.bytes_per_second;
    }
}

TEST(TransferRate, TimeLeftReadsInSecondsThenMinutesThenHours) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "about 1 s left"},
        {0.2, "about 1 s left"},
        {2.6, "about 3 s left"},
        {59.4, "about 59 s left"},
        {59.6, "about 1 min left"},
        {89, "about 1 min left"},
        {91, "about 2 min left"},
        {3569, "about 59 min left"},
        {3571, "about 1 h left"},
        {7500, "about 2 h 5 min left"},
        {1e300, "about 277777 h 47 min left"},  // a stream that has all but stopped
    };
    for (const auto& c : cases) EXPECT_EQ(format_time_left(c.seconds), c.text) << c.seconds;
}

TEST(TransferRate, RateIsToldOnceSamplesSpanAQuarterSecondAndFollowsTheLastTwoSeconds) {
    const Clock::time_point start{};
    TransferRate rate;
    EXPECT_FALSE(rate.bytes_per_second());

    // 100 MiB/s reported every 40 ms.
    std::uint64_t done = 0;
    auto at = start;
    for (int i = 0; i < 6; ++i, at += 40ms) {
        done += 4 * MIB;
        rate.add(done, at);
    }
    EXPECT_FALSE(rate.bytes_per_second()) << "200 ms of samples";
    rate.add(done += 4 * MIB, at);  // 240 ms
    EXPECT_FALSE(rate.bytes_per_second());
    at += 40ms;
    rate.add(done += 4 * MIB, at);  // 280 ms
    ASSERT_TRUE(rate.bytes_per_second());
    EXPECT_NEAR(*rate.bytes_per_second(), 100 * MiB, 1);
    EXPECT_NEAR(*rate.seconds_left(done + 250 * MIB), 2.5, 1e-9);
    EXPECT_EQ(*rate.seconds_left(done), 0.0);

    // The device slows to 25 MiB/s: once two seconds have passed only the new speed counts.
    for (int i = 0; i < 100; ++i) {
        at += 40ms;
        rate.add(done += MIB, at);
        if (i == 10) {
            EXPECT_GT(*rate.bytes_per_second(), 40 * MiB) << "old and new speed mixed";
        }
    }
    EXPECT_NEAR(*rate.bytes_per_second(), 25 * MiB, 1);

    // Reports come far more often than the samples kept: the rate is still exact.
    for (int i = 0; i < 5000; ++i) {
        at += 1ms;
        rate.add(done += 50 * 1024, at);
    }
    EXPECT_NEAR(*rate.bytes_per_second(), 50 * 1024 * 1000.0, 1);

    // Nothing moved for a whole window: no rate rather than a stale one.
    for (int i = 0; i < 60; ++i) rate.add(done, at += 40ms);
    EXPECT_FALSE(rate.bytes_per_second());
    EXPECT_FALSE(rate.seconds_left(done + 1));

    rate.reset();
    rate.add(0, at);
    rate.add(10, at + 1s);
    EXPECT_NEAR(*rate.bytes_per_second(), 10, 1e-9) << "a new file starts over";
}

// A stream as a face sees it: the readout's text after each report.
struct Report {
    std::chrono::milliseconds at;
    std::uint64_t done;
    std::string text;
};

void expect_readout(TimeLeftReadout& readout, std::uint64_t total,
                    const std::vector<Report>& reports) {
    std::string previous = readout.text();
    for (const auto& r : reports) {
        const bool changed = readout.update(r.done, total, Clock::time_point{} + r.at);
        EXPECT_EQ(readout.text(), r.text) << "at " << r.at.count() << " ms";
        EXPECT_EQ(changed, r.text != previous) << "at " << r.at.count() << " ms";
        previous = readout.text();
    }
}

TEST(TransferRate, ReadoutChangesAtMostFourTimesASecondAndOnlyForLargeFiles) {
    TimeLeftReadout readout;
    const std::uint64_t total = 400 * MIB;
    expect_readout(readout, total,
                   {
                       {0ms, 10 * MIB, ""},
                       {200ms, 30 * MIB, ""},  // too early to tell
                       {300ms, 40 * MIB, "100 MiB/s, about 4 s left"},
                       {400ms, 90 * MIB, "100 MiB/s, about 4 s left"},  // burst, held back
                       {540ms, 95 * MIB, "100 MiB/s, about 4 s left"},
                       {550ms, 100 * MIB, "164 MiB/s, about 2 s left"},
                       {700ms, 110 * MIB, "164 MiB/s, about 2 s left"},
                       {900ms, 150 * MIB, "156 MiB/s, about 2 s left"},
                       // Read through: the readout goes at once, without waiting its turn.
                       {950ms, total, ""},
                   });

    // The next file starts from nothing.
    readout.start_file();
    expect_readout(readout, total,
                   {{1000ms, 10 * MIB, ""},
                    {1200ms, 20 * MIB, ""},
                    {1400ms, 50 * MIB, "100 MiB/s, about 4 s left"}});
    readout.start_file();
    EXPECT_EQ(readout.text(), "");

    // 64 MiB exactly is not large: never a readout, however long it takes.
    TimeLeftReadout small;
    for (int i = 0; i <= 64; ++i) {
        EXPECT_FALSE(small.update(i * MIB, 64 * MIB, Clock::time_point{} + i * 1s));
        EXPECT_EQ(small.text(), "");
    }
    TimeLeftReadout just_larger;
    just_larger.update(0, 64 * MIB + 1, Clock::time_point{});
    EXPECT_TRUE(just_larger.update(MIB, 64 * MIB + 1, Clock::time_point{} + 1s));
    EXPECT_EQ(just_larger.text(), "1.0 MiB/s, about 1 min left");
}

}  // namespace
}  // namespace orvane
