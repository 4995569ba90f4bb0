/*
 * Runs secure_delete_file on real files in a temporary folder and checks the returned value, what
 * is left on disk and the exact log records. A regular file is overwritten and removed; a link, or
 * a file with further hard links, loses just that name; a missing path, a folder or a read-only
 * file gives false and stays as it was. Each LogCapture is created right before the calls it
 * watches, because the whole list of records is compared.
 */
#include "engine/shredder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(SecureDeleteFile, OverwritesAndRemovesFilesOfAnyLength) {
    TempDir dir;
    const struct {
        std::size_t size;
        // Zero and negative pass counts still remove the file, report success and log the usual
        // record.
        int passes;
    } cases[] = {{0, 3}, {1, 3}, {200000, 3}, {70000, 1}, {5000, 0}, {5000, -2}};
    for (const auto& c : cases) {
        const std::string path = (dir / "secret.txt").string();
        write_file(path, testing::random_content(c.size));
        LogCapture log;
        EXPECT_TRUE(secure_delete_file(path, c.passes)) << c.size << " bytes, " << c.passes;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(log.records(),
                  (std::vector<std::string>{"INFO - Securely shredded file: " + path}));
    }
}

// Told to stop, the shredder removes the file at once, without its remaining passes, and leaves
// the saying to its caller; never told, it shreds as usual.
TEST(SecureDeleteFile, AStopRequestRemovesTheFileAtOnce) {
    TempDir dir;
    const std::string path = (dir / "secret.bin").string();
    const struct {
        // The file is 1 MiB and a pass takes 16 chunks with a question for each, so 20 go-aheads
        // cover the first pass and 4 chunks of the second, while 1000 is more than the 48
        // questions of three full passes.
        int stop_after;  // questions answered "go on"
        ShredOutcome outcome;
        std::vector<std::string> records;
    } cases[] = {
        {0, ShredOutcome::CutShort, {}},   // before the first byte
        {20, ShredOutcome::CutShort, {}},  // in the second pass of 16 chunks
        {1000, ShredOutcome::Shredded, {"INFO - Securely shredded file: " + path}},
    };
    for (const auto& c : cases) {
        write_file(path, testing::random_content(1 << 20));
        LogCapture log;
        int asked = 0;
        // The count before this question is compared: with stop_after 0 the first question already
        // gets a yes and asked ends at 1, with 20 it ends at 21. Asking again after the yes would
        // break the count checked below.
        EXPECT_EQ(secure_delete_file(path, 3, [&] { return asked++ >= c.stop_after; }), c.outcome)
            << c.stop_after;
        EXPECT_FALSE(fs::exists(path)) << c.stop_after;
        EXPECT_EQ(log.records(), c.records) << c.stop_after;
        if (c.outcome == ShredOutcome::CutShort) {
            EXPECT_EQ(asked, c.stop_after + 1) << "stopped at the first yes";
        }
    }
}

TEST(SecureDeleteFile, ALinkIsRemovedAndItsTargetNeverWritten) {
    TempDir dir;
    const auto target = dir / "outside" / "target.bin";
    const auto link = dir / "link.bin";
    const std::string content = testing::random_content(100000);
    write_file(target, content);
    fs::create_symlink(target, link);
    LogCapture log;
    EXPECT_TRUE(secure_delete_file(link.string()));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(read_file(target), content);
    EXPECT_EQ(log.records(), (std::vector<std::string>{"INFO - Removed link " + link.string() +
                                                       "; the file it points to was left "
                                                       "untouched."}));
}

// Overwriting a file with other names would destroy it under them too: only this name goes.
TEST(SecureDeleteFile, AFileWithOtherHardLinksLosesOnlyThisName) {
    TempDir dir;
    const auto path = dir / "secret.bin";
    const auto other = dir / "elsewhere" / "same.bin";
    const std::string content = testing::random_content(100000);
    write_file(path, content);
    fs::create_directories(other.parent_path());
    fs::create_hard_link(path, other);
    LogCapture log;
    // The stop question is answered no throughout, so Shredded here also covers removing a name
    // without overwriting anything.
    EXPECT_EQ(secure_delete_file(path.string(), 3, [] { return false; }), ShredOutcome::Shredded);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(read_file(other), content);
    EXPECT_EQ(log.records(),
              (std::vector<std::string>{"WARNING - " + path.string() +
                                        " has other hard links; removed this name without "
                                        "overwriting it, so its content is still reachable "
                                        "through them."}));
}

TEST(SecureDeleteFile, NothingAtThePathIsAWarning) {
    TempDir dir;
    const auto missing = dir / "missing.txt";
    const auto dangling = dir / "dangling";
    // A link to nowhere counts as a missing file, not as a link to remove.
    fs::create_symlink(dir / "gone", dangling);
    for (const auto& path : {missing, dangling}) {
        LogCapture log;
        EXPECT_FALSE(secure_delete_file(path.string()));
        EXPECT_EQ(log.records(),
                  (std::vector<std::string>{"WARNING - Attempted to shred non-existent file: " +
                                            path.string()}));
    }
    // Opening for writing with creation would have left a file here or, through the link, at its
    // target.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST(SecureDeleteFile, FolderIsAnErrorAndStays) {
    TempDir dir;
    const auto folder = dir / "folder";
    fs::create_directory(folder);
    write_file(folder / "inside.txt", "kept");
    LogCapture log;
    EXPECT_FALSE(secure_delete_file(folder.string()));
    EXPECT_EQ(log.records(), (std::vector<std::string>{
                                 "ERROR - Error during secure file shredding of " +
                                 folder.string() + ": Is a directory: '" + folder.string() + "'"}));
    EXPECT_EQ(read_file(folder / "inside.txt"), "kept");
}

TEST(SecureDeleteFile, ReadOnlyFileIsAnErrorAndKeepsItsContent) {
    // Root is not held back by permission bits, so as root the call below would not meet
    // Permission denied. When the helper returns true, this process has nothing left to check.
    if (testing::rerun_as_unprivileged_user()) return;
    TempDir dir;
    const auto path = dir / "readonly.txt";
    write_file(path, "original");
    fs::permissions(path, fs::perms::owner_read);
    LogCapture log;
    EXPECT_FALSE(secure_delete_file(path.string()));
    EXPECT_EQ(
        log.records(),
        (std::vector<std::string>{"ERROR - Error during secure file shredding of " + path.string() +
                                  ": Permission denied: '" + path.string() + "'"}));
    // Removing a name needs write permission on the folder, not on the file, so the file could
    // have been unlinked. Its intact content shows that the shredder gives up when it cannot
    // overwrite.
    EXPECT_EQ(read_file(path), "original");
}

}  // namespace
}  // namespace orvane
