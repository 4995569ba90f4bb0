// Which files a job would replace in its output folder, asked before the job starts.
#include "engine/job_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// The outputs found, relative to `root` and sorted (a folder's listing order is the file
// system's).
std::vector<std::string> relative_outputs(const BatchParams& params, JobKind kind,
                                          const fs::path& root) {
    std::vector<std::string> found;
    for (const fs::path& path : existing_outputs(params, kind)) {
        found.push_back(path.lexically_relative(root).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ExistingOutputs, AnEncryptionNamesEachPairThatStandsWhereItWrites) {
    TempDir dir;
    for (const char* name : {"in/a.txt", "in/b.txt", "in/c.txt", "in/d.txt", "in/sub/e.txt"}) {
        write_file(dir / name, "x");
    }
    write_file(dir / "out/a.txt.enc", "old");       // a whole pair: the payload is named
    write_file(dir / "out/a.txt.enc.meta", "old");  //
    write_file(dir / "out/b.txt.enc.meta", "old");  // a sidecar alone is replaced too
    fs::create_directories(dir / "out/c.txt.enc");  // a folder is never replaced: the job fails
    write_file(dir / "out/sub/e.txt.enc", "old");   // in the mirrored subfolder
    write_file(dir / "out/unrelated.enc", "old");   // no file of the job writes there

    BatchParams params;
    params.input_path = (dir / "in").string();
    params.output_path = (dir / "out").string();
    EXPECT_EQ(relative_outputs(params, JobKind::Encryption, dir / "out"),
              (std::vector<std::string>{"a.txt.enc", "b.txt.enc.meta", "sub/e.txt.enc"}));

    // One file as the input: its own pair only.
    params.input_path = (dir / "in/a.txt").string();
    EXPECT_EQ(relative_outputs(params, JobKind::Encryption, dir / "out"),
              std::vector<std::string>{"a.txt.enc"});

    params.input_path = (dir / "in/d.txt").string();
    EXPECT_TRUE(existing_outputs(params, JobKind::Encryption).empty());
    params.input_path = (dir / "gone").string();
    EXPECT_TRUE(existing_outputs(params, JobKind::Encryption).empty());
}

TEST(ExistingOutputs, ADecryptionNamesTheFilesOfPairsItWouldWrite) {
    TempDir dir;
    for (const char* name : {"vault/a.txt.enc", "vault/a.txt.enc.meta", "vault/b.txt.enc",
                             "vault/sub/c.txt.enc", "vault/sub/c.txt.enc.meta", "vault/notes"}) {
        write_file(dir / name, "x");
    }
    write_file(dir / "out/a.txt", "old");
    write_file(dir / "out/b.txt", "old");  // its payload has no sidecar: skipped, not replaced
    write_file(dir / "out/sub/c.txt", "old");
    write_file(dir / "out/notes", "old");  // not a payload: the job leaves it alone

    BatchParams params;
    params.input_path = (dir / "vault").string();
    params.output_path = (dir / "out").string();
    EXPECT_EQ(relative_outputs(params, JobKind::Decryption, dir / "out"),
              (std::vector<std::string>{"a.txt", "sub/c.txt"}));

    // A verification writes nothing, so it replaces nothing.
    params.verify_only = true;
    EXPECT_TRUE(existing_outputs(params, JobKind::Decryption).empty());
}

TEST(ExistingOutputs, AnOutputThatIsAnInputOfTheJobIsNotCounted) {
    // Decrypting a folder into itself: a.txt is an input the job refuses to replace, so the
    // question must not claim it will be.
    TempDir dir;
    for (const char* name : {"v/a.txt", "v/a.txt.enc", "v/a.txt.enc.meta"}) {
        write_file(dir / name, "x");
    }
    BatchParams params;
    params.input_path = (dir / "v").string();
    params.output_path = (dir / "v").string();
    EXPECT_TRUE(existing_outputs(params, JobKind::Decryption).empty());
    // Encrypting the folder into itself: every pair it would write is one of its inputs, or
    // (a.txt.enc.enc) is not there yet.
    EXPECT_TRUE(existing_outputs(params, JobKind::Encryption).empty());
}

}  // namespace
}  // namespace orvane
