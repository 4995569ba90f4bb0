#include "foundation/logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "test_support.h"

namespace orvane {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(LogLine, HasTimeLevelAndMessage) {
    const std::string line =
        format_log_line(std::chrono::system_clock::now(), LogLevel::Warning, "Careful.");
    EXPECT_TRUE(std::regex_match(
        line, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3} - WARNING - Careful\.\n)")))
        << line;
}

TEST(RotatingFileOutput, KeepsFiveNewestBackupsAfterSixRotations) {
    TempDir dir;
    const auto log = dir / "app.log";
    // Each line is 9 bytes; with a 25-byte limit a file holds two lines, so 21 lines rotate ten
    // times.
    RotatingFileOutput output(log, 25, 5);
    for (int i = 0; i < 21; ++i) {
        output.write_line("line-" + std::string(3, static_cast<char>('a' + i)) + "\n");
    }
    // 21 lines, two per file: the current file holds the last one, the backups the ten before.
    EXPECT_EQ(read_file(log), "line-uuu\n");
    EXPECT_EQ(read_file(dir / "app.log.1"), "line-sss\nline-ttt\n");
    EXPECT_EQ(read_file(dir / "app.log.5"), "line-kkk\nline-lll\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "app.log.6"));
}

TEST(RotatingFileOutput, WritesAnOversizedRecordWholeIntoAnEmptyFile) {
    TempDir dir;
    const auto log = dir / "app.log";
    RotatingFileOutput output(log, 4, 5);
    output.write_line("a long record\n");
    EXPECT_EQ(read_file(log), "a long record\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "app.log.1"));
    output.write_line("next\n");
    EXPECT_EQ(read_file(log), "next\n");
    EXPECT_EQ(read_file(dir / "app.log.1"), "a long record\n");
}

// Two windows may write one log: when the other rotates the file away, this one follows the name
// instead of filling the backup.
TEST(RotatingFileOutput, FollowsTheNameWhenAnotherWriterRotatedTheFile) {
    TempDir dir;
    const auto log = dir / "app.log";
    RotatingFileOutput output(log, 25, 5);
    output.write_line("line-aaa\n");
    std::filesystem::rename(log, dir / "app.log.1");
    output.write_line("line-bbb\n");
    EXPECT_EQ(read_file(log), "line-bbb\n");
    EXPECT_EQ(read_file(dir / "app.log.1"), "line-aaa\n");
}

// The records name the files a user encrypts: a new log and one left open by an older version
// are both for their owner alone, and so are the backups.
TEST(RotatingFileOutput, KeepsItsFilesPrivate) {
    TempDir dir;
    const auto mode_of = [](const std::filesystem::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777u;
    };
    testing::write_file(dir / "old.log", "earlier\n");
    ::chmod((dir / "old.log").c_str(), 0644);
    RotatingFileOutput fresh(dir / "new.log", 25, 5);
    RotatingFileOutput older(dir / "old.log", 25, 5);
    for (int i = 0; i < 4; ++i) fresh.write_line("line-eee\n");
    older.write_line("line-fff\n");
    EXPECT_EQ(mode_of(dir / "new.log"), 0600u);
    EXPECT_EQ(mode_of(dir / "new.log.1"), 0600u);
    EXPECT_EQ(mode_of(dir / "old.log"), 0600u);
}

TEST(RotatingFileOutput, ZeroLimitNeverRotates) {
    TempDir dir;
    RotatingFileOutput output(dir / "app.log", 0, 5);
    for (int i = 0; i < 50; ++i) output.write_line("0123456789\n");
    EXPECT_EQ(read_file(dir / "app.log").size(), 550u);
    EXPECT_FALSE(std::filesystem::exists(dir / "app.log.1"));
}

}  // namespace
}  // namespace orvane
