/*
 * Compresses and decompresses files in temporary folders and judges the result by the bytes on
 * disk, the true or false answer and the exact log lines. The standard command-line tools act as a
 * second reader, so a stream that only this program could open would not pass. The failing cases
 * also look at what is left in the folder: a refused or broken run must neither create the output
 * nor touch an earlier one. LogCapture is set up just before the calls under test, so its records
 * hold their lines alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "file_compression.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::compress_file;
using testing::decompress_file;
using testing::LogCapture;
using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

// Walks the folders of PATH in order and returns the first that holds `name`, falling back to
// /usr/bin and /bin when PATH is unset. A missing tool marks the test as failed but still returns
// the bare name, so the caller carries on with a usable string.
std::string tool(const std::string& name) {
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = fs::path(dir) / name;
        if (fs::exists(candidate)) return candidate.string();
    }
    ADD_FAILURE() << name << " not found on the PATH";
    return name;
}

// Adds numbered lines until `size` is reached, then cuts the last one to fit: 12 gives "record
// 0\n" followed by "rec". Size 0 gives an empty string. The text is the same on every call.
std::string sample_content(std::size_t size) {
    std::string out;
    for (std::size_t i = 0; out.size() < size; ++i) out += "record " + std::to_string(i) + "\n";
    out.resize(size);
    return out;
}

// Pairs the algorithm name that compress_file takes with the command that can read its output;
// LZMA output is read by xz.
const struct {
    const char* algorithm;
    const char* tool;
} FORMATS[] = {{"Gzip", "gzip"}, {"Bzip2", "bzip2"}, {"LZMA", "xz"}};

TEST(CompressFile, RoundTripsThroughTheStandardToolsAndLogsEachStep) {
    TempDir dir;
    // The empty content matters on its own: the packed file must still be a complete stream that
    // the tools accept, not an empty file.
    for (const std::string& content : {std::string(), sample_content(700000)}) {
        for (const auto& format : FORMATS) {
            const std::string input = (dir / "plain.txt").string();
            const std::string packed = (dir / "plain.txt.comp_temp").string();
            const std::string restored = (dir / "restored.txt").string();
            write_file(input, content);
            // Both outputs already hold longer, unrelated bytes: they must be replaced whole.
            write_file(packed, std::string(800000, 'z'));
            // Also longer than the 700000 bytes restored, so a write without truncation would
            // leave a tail of z behind.
            write_file(restored, std::string(800000, 'z'));

            LogCapture log;
            ASSERT_TRUE(compress_file(input, packed, format.algorithm)) << format.algorithm;
            // With -c the tool writes to standard output and leaves `packed` in place for
            // decompress_file below.
            const auto by_tool = run_process({tool(format.tool), "-dc", packed});
            EXPECT_EQ(by_tool.status, 0) << by_tool.err;
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both large strings.
            EXPECT_TRUE(by_tool.out == content) << format.algorithm;

            ASSERT_TRUE(decompress_file(packed, restored, format.algorithm)) << format.algorithm;
            EXPECT_TRUE(read_file(restored) == content) << format.algorithm;
            EXPECT_EQ(log.records(),
                      (std::vector<std::string>{"INFO - Compressed " + input + " to " + packed +
                                                    " using " + format.algorithm,
                                                "INFO - Decompressed " + packed + " to " +
                                                    restored + " using " + format.algorithm}));
        }
    }
}

TEST(CompressFile, GzipHeaderNamesTheOutputFileWithoutFolders) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    const std::string input = (dir / "in.txt").string();
    const std::string output = (dir / "sub" / "named.bin.gz").string();
    write_file(input, "content");
    ASSERT_TRUE(compress_file(input, output, "Gzip"));
    const std::string out = read_file(output);
    // Byte 3 of a gzip header holds the flags, and 0x08 says that a file name is stored.
    EXPECT_EQ(static_cast<unsigned char>(out[3]) & 0x08, 0x08);
    // The fixed part of the header takes 10 bytes, so the name starts at offset 10. It is 12
    // characters plus the closing zero byte, hence 13; the folder `sub` must not appear in it.
    EXPECT_EQ(out.substr(10, 13), std::string("named.bin.gz") + '\0');
    // gzip itself reports the stored name.
    const auto listed = run_process({tool("gzip"), "-l", "-N", output});
    EXPECT_NE(listed.out.find("named.bin.gz"), std::string::npos) << listed.out;
}

TEST(CompressFile, FailuresAreLoggedAndAnswerFalse) {
    TempDir dir;
    const std::string input = (dir / "in.txt").string();
    const std::string output = (dir / "out.bin").string();
    const std::string missing = (dir / "missing.txt").string();
    const std::string no_folder = (dir / "nowhere" / "out.bin").string();
    write_file(input, "some content");
    // Names are case-sensitive: `gzip` is refused where `Gzip` is known. An empty `error` marks a
    // level out of range, where only the level itself has to appear in the message.
    const struct {
        std::string input;
        std::string output;
        std::string algorithm;
        int level;
        std::string error;  // the text after "Error compressing file {input}: "
    } cases[] = {
        {input, output, "gzip", -1, "Unsupported compression algorithm: gzip"},
        {input, output, "None", 5, "Unsupported compression algorithm: None"},
        {missing, output, "Gzip", -1, "No such file or directory: '" + missing + "'"},
        {input, no_folder, "Bzip2", -1, "No such file or directory: '" + no_folder + "'"},
        {input, output, "Bzip2", 0, ""},
        {input, output, "Gzip", 10, ""},
        {input, output, "Bzip2", 10, ""},
        {input, output, "LZMA", 10, ""},
    };
    for (const auto& c : cases) {
        // Clears what an earlier case may have left, so that the last check of the loop speaks for
        // this case alone.
        fs::remove(output);
        LogCapture log;
        EXPECT_FALSE(compress_file(c.input, c.output, c.algorithm, c.level))
            << c.algorithm << " " << c.level;
        const auto records = log.records();
        // Fatal, because records[0] is read right below.
        ASSERT_EQ(records.size(), 1u);
        const std::string prefix = "ERROR - Error compressing file " + c.input + ": ";
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(records[0].rfind(prefix, 0), 0u) << records[0];
        if (!c.error.empty()) {
            EXPECT_EQ(records[0], prefix + c.error);
        } else {
            EXPECT_NE(records[0].find(std::to_string(c.level)), std::string::npos) << records[0];
        }
        // Refused before anything was written.
        EXPECT_FALSE(fs::exists(output)) << c.algorithm << " " << c.level;
    }
}

TEST(DecompressFile, UnsupportedNameIsLoggedWithItsOwnText) {
    TempDir dir;
    const std::string input = (dir / "in.gz").string();
    write_file(input, "whatever");
    LogCapture log;
    EXPECT_FALSE(decompress_file(input, (dir / "out").string(), "gzip"));
    EXPECT_EQ(log.records(),
              (std::vector<std::string>{"ERROR - Error decompressing file " + input +
                                        ": Unsupported decompression algorithm: gzip"}));
}

// A failure part-way leaves no partial output: an earlier file at the target keeps its bytes and
// no temporary file stays in the folder.
TEST(DecompressFile, FailurePartWayLeavesNoPartialOutput) {
    TempDir dir;
    const std::string content = sample_content(3000000);
    const std::string input = (dir / "in.txt").string();
    const std::string packed = (dir / "packed").string();
    const std::string output = (dir / "out.txt").string();
    write_file(input, content);
    struct Case {
        std::string packed_with;
        std::string opened_with;
        bool truncate;
        std::string error;
    };
    // Gzip data opened as Bzip2 fails at its first bytes; the cases added below fail at the end of
    // the data instead.
    std::vector<Case> cases = {{"Gzip", "Bzip2", false, "Invalid Bzip2 data: not a bzip2 stream"}};
    for (const auto& format : FORMATS) {
        cases.push_back({format.algorithm, format.algorithm, true,
                         std::string(format.algorithm) +
                             " data ended before the end of the compressed stream"});
    }
    for (const auto& c : cases) {
        ASSERT_TRUE(compress_file(input, packed, c.packed_with, 1));
        // The first three quarters keep a valid beginning, so the error comes from the missing end
        // and not from an unreadable header.
        if (c.truncate) {
            const std::string whole = read_file(packed);
            write_file(packed, whole.substr(0, whole.size() * 3 / 4));
        }
        write_file(output, "earlier output");
        LogCapture log;
        EXPECT_FALSE(decompress_file(packed, output, c.opened_with)) << c.error;
        EXPECT_EQ(read_file(output), "earlier output") << c.error;
        EXPECT_EQ(log.records(), (std::vector<std::string>{"ERROR - Error decompressing file " +
                                                           packed + ": " + c.error}));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted first. Comparing the
        // whole list catches a leftover temporary file whatever it is called.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"in.txt", "out.txt", "packed"})) << c.error;
    }
}

TEST(DecompressFile, MissingInputCreatesNoOutput) {
    TempDir dir;
    const std::string missing = (dir / "missing.gz").string();
    LogCapture log;
    EXPECT_FALSE(decompress_file(missing, (dir / "out").string(), "Gzip"));
    // The missing input has to be noticed without leaving an empty file at the target.
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_EQ(log.records(),
              (std::vector<std::string>{"ERROR - Error decompressing file " + missing +
                                        ": No such file or directory: '" + missing + "'"}));
}

}  // namespace
}  // namespace orvane
