#include "support/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/secret.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::random_content;
using testing::TempDir;
using testing::write_file;

template <class Buffer>
std::string text_of(const Buffer& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(FileDescriptor, FailuresNameTheReasonAndThePath) {
    TempDir dir;
    const fs::path file = dir / "file";
    const fs::path missing = dir / "missing";
    write_file(file, "content");
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string text;
        int error_number;
    };
    const Case cases[] = {
        {"missing file", [&] { FileDescriptor(missing, O_RDONLY); },
         "No such file or directory: '" + missing.string() + "'", ENOENT},
        {"folder opened for writing", [&] { FileDescriptor(dir.path(), O_WRONLY); },
         "Is a directory: '" + dir.path().string() + "'", EISDIR},
        {"folder read",
         [&] {
             unsigned char byte;
             FileDescriptor(dir.path(), O_RDONLY).read(&byte, 1);
         },
         "Is a directory: '" + dir.path().string() + "'", EISDIR},
        {"write to a read-only descriptor", [&] { FileDescriptor(file, O_RDONLY).write("more"); },
         "Bad file descriptor: '" + file.string() + "'", EBADF},
        // A temporary file's failures are reported under its target's name.
        {"shown path", [&] { FileDescriptor(file, O_WRONLY | O_CREAT | O_EXCL, 0600, "target"); },
         "File exists: 'target'", EEXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
            EXPECT_EQ(e.error_number(), c.error_number);
        }
    }
}

TEST(FileDescriptor, ReadFillsUntilTheEndAndThenReturnsFewerBytes) {
    TempDir dir;
    write_file(dir / "ten", "0123456789");
    FileDescriptor file(dir / "ten", O_RDONLY);
    EXPECT_EQ(file.size(), 10u);
    unsigned char buffer[4];
    EXPECT_EQ(file.read(buffer, 4), 4u);
    EXPECT_EQ(file.read(buffer, 4), 4u);
    EXPECT_EQ(file.read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, buffer + 2), "89");
    EXPECT_EQ(file.read(buffer, 4), 0u);

    file.seek(3);
    EXPECT_EQ(text_of(file.read_to_end()), "3456789");
    EXPECT_EQ(text_of(file.read_to_end()), "");
}

TEST(FileDescriptor, ReadsToTheEndWhateverTheSizeSays) {
    TempDir dir;
    const std::string content = random_content(300000);
    write_file(dir / "file", content);
    EXPECT_EQ(text_of(FileDescriptor(dir / "file", O_RDONLY).read_to_end<SecretBytes>()), content);

    // A pipe reports no size at all.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        FileDescriptor out(fifo, O_WRONLY);
        out.write(content);
    });
    FileDescriptor in(fifo, O_RDONLY);
    EXPECT_EQ(in.size(), 0u);
    EXPECT_EQ(text_of(in.read_to_end()), content);
    writer.join();
}

// Descriptors must not leak into the programs the process starts.
TEST(FileDescriptor, IsClosedOnExecAndCreatesWithTheGivenMode) {
    TempDir dir;
    const fs::path path = dir / "private";
    FileDescriptor created(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    FileDescriptor opened(path, O_RDONLY);
    EXPECT_NE(::fcntl(created.get(), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(opened.get(), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace orvane
