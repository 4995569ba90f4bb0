#include "support/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Whoever may write in the output folder can swap the temporary name for a link to a file of
// the user's. The mode must reach the file being written, and never the file behind the link.
TEST(StagedFile, SetsTheModeOfTheOpenFileNotOfWhatItsNameNowNames) {
    TempDir dir;
    const fs::path victim = dir / "private.key";
    write_file(victim, "secret");
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(dir / "out");
    StagedFile output(dir / "out" / "plain.txt", 0600);
    output.write("decrypted");
    const fs::path moved = dir / "moved-away";
    fs::rename(output.temporary_path(), moved);
    fs::create_symlink(victim, output.temporary_path());

    output.set_final_mode(0644);
    EXPECT_EQ(mode_of(moved), 0600u);  // private while it is written
    output.sync();
    EXPECT_EQ(mode_of(victim), 0600u);
    EXPECT_EQ(mode_of(moved), 0644u);
    EXPECT_EQ(read_file(moved), "decrypted");
    EXPECT_EQ(read_file(victim), "secret");
}

// A file whose flush is left to the job's end stays private under its temporary name, however
// far it got, and takes its final mode with its name.
TEST(StagedFile, ADeferredFileKeepsItsCreationModeUntilItHasItsName) {
    TempDir dir;
    const fs::path target = dir / "plain.txt";
    StagedFile output(target, 0600);
    output.defer_sync();
    output.write("decrypted");
    output.set_final_mode(0644);
    output.sync();
    EXPECT_EQ(mode_of(output.temporary_path()), 0600u);
    EXPECT_FALSE(fs::exists(target));
    output.commit();
    EXPECT_EQ(mode_of(target), 0644u);
    EXPECT_EQ(read_file(target), "decrypted");
    EXPECT_FALSE(fs::exists(output.temporary_path()));
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file staged unnamed shows nowhere until it is committed, takes its place over what stands
// there (old or new, never neither), and leaves nothing when it is dropped.
TEST(StagedFile, AnUnnamedFileShowsOnlyOnceCommitted) {
    TempDir dir;
    const fs::path fresh = dir / "fresh.enc";
    const fs::path replaced = dir / "replaced.enc";
    const fs::path dropped = dir / "dropped.enc";
    write_file(replaced, "old");
    {
        StagedFile first(fresh, 0600, StagedFile::Staging::Unnamed);
        StagedFile second(replaced, 0666, StagedFile::Staging::Unnamed);
        StagedFile third(dropped, 0666, StagedFile::Staging::Unnamed);
        // tmpfs and the usual disk file systems all have unnamed files.
        ASSERT_TRUE(first.unnamed() && second.unnamed() && third.unnamed());
        for (StagedFile* file : {&first, &second, &third}) {
            file->defer_sync();
            file->write("new");
        }
        first.set_final_mode(0640);
        first.sync();
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"replaced.enc"});
        EXPECT_EQ(read_file(replaced), "old");

        first.commit();
        second.commit();
        EXPECT_THROW(StagedFile(dir / "missing" / "x.enc", 0666, StagedFile::Staging::Unnamed),
                     FileError);
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fresh.enc", "replaced.enc"}));
    EXPECT_EQ(read_file(fresh), "new");
    EXPECT_EQ(mode_of(fresh), 0640u);
    EXPECT_EQ(read_file(replaced), "new");

    // Made durable file by file, it is still named only at commit; commit_new never replaces.
    StagedFile durable(replaced, 0666, StagedFile::Staging::Unnamed);
    durable.write("newer");
    durable.sync();
    EXPECT_EQ(read_file(replaced), "new");
    try {
        durable.commit_new();
        ADD_FAILURE() << "commit_new replaced a file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.error_number(), EEXIST);
    }
    EXPECT_EQ(read_file(replaced), "new");
}

}  // namespace
}  // namespace orvane
