#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "job_fixtures.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Starts the binary without waiting for it; its standard output goes to `out`.
pid_t spawn_orvane(const std::vector<std::string>& args, const fs::path& cwd,
                   const fs::path& data_home, const fs::path& out = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        if (!freopen(out.c_str(), "w", stdout)) _exit(125);
        std::vector<std::string> argv{ORVANE_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    return pid;
}

// Kills `encrypt --delete-original` at random moments; afterwards every original must either be
// untouched or have a pair that decrypts to it byte for byte.
TEST(KillSafety, AnOriginalIsNeverGoneWithoutAPairThatOpensToIt) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    testing::write_key_file(dir / "job.key", 'K', /*line_feed=*/false);

    std::mt19937 random(20261215);
    std::map<std::string, std::string> originals;  // path below the input folder -> content
    for (int i = 0; i < 24; ++i) {
        const std::size_t size = (i % 4 == 0)
                                     ? (1u << 20) + static_cast<std::size_t>(random() % 4096)
                                     : static_cast<std::size_t>(random() % 20000);
        const std::string relative = (i % 3 == 0   ? "nested/deeper/"
                                      : i % 3 == 1 ? "nested/"
                                                   : "") +
                                     std::string("file") + std::to_string(i) + ".dat";
        originals[relative] = testing::random_content(size);
    }
    auto make_tree = [&](const fs::path& root) {
        for (const auto& [relative, content] : originals)
            write_file(root / "in" / relative, content);
    };
    auto encrypt_args = [&](bool shred) {
        std::vector<std::string> args{"encrypt",
                                      "-i",
                                      "in",
                                      "-o",
                                      "out",
                                      "-a",
                                      "AES-256-CBC",
                                      "--key-file",
                                      (dir / "job.key").string(),
                                      "--delete-original"};
        if (shred) args.insert(args.end(), {"--shred-passes", "1"});
        return args;
    };

    // One undisturbed run tells how long the job lasts here.
    make_tree(dir / "calibration");
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(spawn_orvane(encrypt_args(false), dir / "calibration", data_home), &status, 0);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    for (int trial = 0; trial < 30; ++trial) {
        const fs::path root = dir / ("trial" + std::to_string(trial));
        make_tree(root);
        const pid_t pid = spawn_orvane(encrypt_args(trial % 2 == 1), root, data_home);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (duration.count() + 1)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);

        testing::ProcessOptions options;
        options.working_dir = root;
        options.environment["XDG_DATA_HOME"] = data_home.string();
        // The same command again must finish the work without damaging anything it finds.
        if (trial % 3 == 0) {
            EXPECT_EQ(testing::run_orvane(encrypt_args(trial % 2 == 1), options).status, 0)
                << "trial " << trial;
        }
        if (fs::exists(root / "out")) {
            testing::run_orvane(
                {"decrypt", "-i", "out", "-o", "check", "--key-file", (dir / "job.key").string()},
                options);
        }
        for (const auto& [relative, content] : originals) {
            const fs::path original = root / "in" / relative;
            const fs::path decrypted = root / "check" / relative;
            const bool intact = fs::exists(original) && read_file(original) == content;
            const bool recoverable = fs::exists(decrypted) && read_file(decrypted) == content;
            EXPECT_TRUE(intact || recoverable) << "trial " << trial << ": " << relative;
        }
    }
}

std::vector<fs::path> files_below(const fs::path& folder);

// Kills at chosen system calls (the n-th fsync, through strace): while an original is being
// shredded, and while a decrypted file is being written. Afterwards no damaged bytes ever sit
// under an original's name, and the same command run again leaves neither debris nor damage.
TEST(KillSafety, KillsAtChosenMomentsLeaveNothingARerunCannotMend) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    std::map<std::string, std::string> originals;
    for (int i = 0; i < 10; ++i) {
        originals["f" + std::to_string(i) + ".bin"] = testing::random_content(30000 + 1000 * i);
    }
    const std::vector<std::string> shred = {"encrypt",
                                            "-i",
                                            "in",
                                            "-o",
                                            "out",
                                            "-a",
                                            "AES",
                                            "--key-file",
                                            key,
                                            "--delete-original",
                                            "--shred-passes",
                                            "1"};
    const std::vector<std::string> decrypt = {"decrypt", "-i",         "out", "-o",
                                              "back",    "--key-file", key};
    // Shredding, per file: payload, sidecar and folder are synced, then the random and the zero
    // pass. A decryption syncs nothing file by file (its one syncfs comes at its end): it is
    // killed just before the first and the sixth decrypted file take their names, and in its
    // final sync, with every file renamed into place.
    struct Case {
        std::vector<std::string> args;
        std::string call;
        int when;
    };
    const Case cases[] = {{shred, "fsync", 4},   {shred, "fsync", 5},    {shred, "fsync", 27},
                          {shred, "fsync", 50},  {decrypt, "rename", 1}, {decrypt, "rename", 6},
                          {decrypt, "syncfs", 1}};
    for (const auto& c : cases) {
        const std::string moment =
            c.args[0] + " killed at " + c.call + " " + std::to_string(c.when);
        const fs::path root = dir / ("run" + std::to_string(&c - cases));
        for (const auto& [name, content] : originals) write_file(root / "in" / name, content);
        testing::ProcessOptions options;
        options.working_dir = root;
        options.environment["XDG_DATA_HOME"] = data_home.string();
        if (c.args == decrypt) {
            ASSERT_EQ(testing::run_orvane(shred, options).status, 0);
        }

        std::vector<std::string> traced = {
            "/usr/bin/strace",
            "-f",
            "-o",
            "/dev/null",
            "-e",
            "trace=" + c.call,
            "-e",
            "inject=" + c.call + ":signal=KILL:when=" + std::to_string(c.when),
            ORVANE_BINARY};
        traced.insert(traced.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(testing::run_process(traced, options).status, 128 + SIGKILL) << moment;
        for (const auto& [name, content] : originals) {
            const fs::path original = root / "in" / name;
            if (fs::exists(original)) {
                EXPECT_EQ(read_file(original), content) << moment << name;
            }
        }
        // Unverified plaintext on its way out is readable by its owner alone.
        for (const auto& left : files_below(root / "back")) {
            if (left.filename().string().find(".part-") != std::string::npos) {
                EXPECT_EQ(fs::status(left).permissions() & fs::perms::others_read, fs::perms::none)
                    << moment << ": readable temporary " << left;
            }
        }

        EXPECT_EQ(testing::run_orvane(c.args, options).status, 0) << moment;
        if (c.args == shred) {
            ASSERT_EQ(testing::run_orvane(decrypt, options).status, 0) << moment;
        }
        for (const auto& [name, content] : originals) {
            EXPECT_EQ(read_file(root / "back" / name), content) << moment << name;
        }
        for (const auto& left : files_below(root)) {
            const std::string name = left.filename().string();
            EXPECT_TRUE(name.find(".part-") == std::string::npos &&
                        name.find(".shred-") == std::string::npos)
                << moment << ": debris " << left;
        }
    }
}

// Two jobs over the same files at once lose nothing: each file is processed by one of them at a
// time, so every original that is gone has a pair that opens to exactly its bytes, and every pair
// on disk is whole.
TEST(KillSafety, TwoJobsOverTheSameFilesAtOnceLoseNothing) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    std::map<std::string, std::string> originals;
    for (int i = 0; i < 150; ++i) {
        originals["sub" + std::to_string(i % 7) + "/f" + std::to_string(i)] =
            testing::random_content(static_cast<std::size_t>(100 + (i * 7919) % 20000));
    }
    for (const bool remove : {false, true}) {
        const fs::path root = dir / (remove ? "deleting" : "keeping");
        for (const auto& [name, content] : originals) write_file(root / "in" / name, content);
        std::vector<std::string> args = {"encrypt", "-i",  "in",         "-o", "out",
                                         "-a",      "AES", "--key-file", key};
        if (remove) args.push_back("--delete-original");
        const pid_t first = spawn_orvane(args, root, data_home);
        const pid_t second = spawn_orvane(args, root, data_home);
        waitpid(first, nullptr, 0);
        waitpid(second, nullptr, 0);

        testing::ProcessOptions options;
        options.working_dir = root;
        options.environment["XDG_DATA_HOME"] = data_home.string();
        const auto decrypted = testing::run_orvane(
            {"decrypt", "-i", "out", "-o", "check", "--key-file", key}, options);
        EXPECT_EQ(decrypted.status, 0) << (remove ? "deleting" : "keeping") << decrypted.out;
        for (const auto& [name, content] : originals) {
            EXPECT_EQ(read_file(root / "check" / name), content) << name;
            if (fs::exists(root / "in" / name)) {
                EXPECT_FALSE(remove) << name << " was kept although a job removed originals";
                EXPECT_EQ(read_file(root / "in" / name), content) << name;
            }
        }
    }
}

// Eight key generations sharing one per-user folder register eight keys.
TEST(KillSafety, SimultaneousKeyGenerationsRegisterEveryKey) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    std::vector<pid_t> runs;
    for (int i = 0; i < 8; ++i) {
        fs::create_directories(dir / ("keys" + std::to_string(i)));
        runs.push_back(
            spawn_orvane({"gen-rsa", "-o", "keys" + std::to_string(i)}, dir.path(), data_home));
    }
    for (const pid_t pid : runs) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string store =
        read_file(data_home / "Orvane Encryptor Suite" / "keys" / "key_store.json");
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(store.find("keys" + std::to_string(i) + "/private_key.pem"), std::string::npos)
            << store;
    }
}

// The temporary file a job is streaming into below `folder`, once it holds at least `bytes`.
std::optional<fs::path> growing_temporary(const fs::path& folder, std::uintmax_t bytes) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".part-") != std::string::npos && entry.is_regular_file(ignored) &&
            entry.file_size(ignored) >= bytes) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::vector<fs::path> files_below(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (!entry.is_directory()) files.push_back(entry.path());
    }
    return files;
}

// Writes `mib` MiB made of one random MiB, quick to write and to compare, and answers that MiB.
std::string write_repeated_mib(const fs::path& path, std::size_t mib) {
    const std::string block = testing::random_content(1 << 20);
    std::string big;
    big.reserve(mib << 20);
    for (std::size_t i = 0; i < mib; ++i) big += block;
    write_file(path, big);
    return block;
}

// SIGINT or SIGTERM in the middle of a large file: the command stops within a second with
// 128 + the signal, leaves no temporary or half-written file and keeps the original as it was.
TEST(KillSafety, ASignalStopsAJobCleanlyInsideALargeFile) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    const std::string block = write_repeated_mib(dir / "in" / "big.bin", 192);
    auto original_intact = [&] {
        const std::string now = read_file(dir / "in" / "big.bin");
        if (now.size() != (192u << 20)) return false;
        for (std::size_t at = 0; at < now.size(); at += block.size()) {
            if (now.compare(at, block.size(), block) != 0) return false;
        }
        return true;
    };

    struct Case {
        const char* what;
        std::vector<std::string> args;
        fs::path output;
        int signal_number;
    };
    const Case cases[] = {
        {"encrypt, SIGINT",
         {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--key-file", key, "--delete-original",
          "--shred-passes", "1"},
         dir / "out",
         SIGINT},
        {"decrypt, SIGTERM",
         {"decrypt", "-i", "pairs", "-o", "restored", "--key-file", key},
         dir / "restored",
         SIGTERM},
    };
    // The pair that the decryption case opens.
    {
        testing::ProcessOptions options;
        options.working_dir = dir.path();
        options.environment["XDG_DATA_HOME"] = data_home.string();
        ASSERT_EQ(
            testing::run_orvane(
                {"encrypt", "-i", "in", "-o", "pairs", "-a", "AES", "--key-file", key}, options)
                .status,
            0);
    }
    for (const auto& c : cases) {
        const pid_t pid = spawn_orvane(c.args, dir.path(), data_home);
        std::optional<fs::path> temporary;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(temporary = growing_temporary(c.output, 16u << 20)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(temporary) << c.what << ": the job never got going";
        const std::uintmax_t written_at_signal = fs::file_size(*temporary);
        const auto sent = std::chrono::steady_clock::now();
        kill(pid, c.signal_number);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - sent);
        const std::string moment =
            std::string(c.what) + ", signal after " + std::to_string(written_at_signal) + " bytes";
        ASSERT_TRUE(WIFEXITED(status)) << moment;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal_number) << moment;
        EXPECT_LT(took.count(), 5000) << moment;
        const auto left = files_below(c.output);
        EXPECT_TRUE(left.empty()) << moment << ": " << left.front();
        EXPECT_TRUE(original_intact()) << moment;
    }
}

// Waits (a minute at most) for a file whose name contains `marker` directly in `folder`.
std::optional<fs::path> wait_for_file(const fs::path& folder, const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.path().filename().string().find(marker) != std::string::npos) {
                return entry.path();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// SIGINT while the xz encoder holds blocks back for its threads, and while an original is being
// shredded over several passes. Compression stops with nothing written and the original as it
// was; shredding is cut short with the original removed at once (its pair was verified first),
// and says so. Both end with 130.
TEST(KillSafety, SigintStopsCompressionAndShreddingCleanly) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    std::string text;
    // More than one block of the xz encoder (24 MiB at the default preset), so its threads are
    // busy when the signal comes.
    for (std::size_t i = 0; text.size() < (40u << 20); ++i) {
        text += "entry " + std::to_string(i * 7919 % 1000003) + " of a long compressible log\n";
    }
    write_file(dir / "lzma" / "big.txt", text);
    const std::string block = testing::random_content(1 << 20);
    std::string random;
    for (int i = 0; i < 48; ++i) random += block;
    write_file(dir / "shred" / "big.bin", random);

    struct Case {
        const char* what;
        std::vector<std::string> args;
        fs::path watched;    // where the moment to signal shows
        std::string marker;  // ... as a file whose name holds this
        int settle_ms;       // and how long after it appeared
    };
    const Case cases[] = {
        {"LZMA",
         {"encrypt", "-i", "lzma/big.txt", "-o", "lzma-out", "-a", "AES", "-c", "LZMA",
          "--key-file", key},
         dir / "lzma-out",
         ".part-",
         500},
        {"shredding",
         {"encrypt", "-i", "shred/big.bin", "-o", "shred-out", "-a", "AES", "--key-file", key,
          "--delete-original", "--shred-passes", "5"},
         dir / "shred",
         ".shred-",
         0},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / (std::string(c.what) + ".out");
        const pid_t pid = spawn_orvane(c.args, dir.path(), data_home, out);
        const auto seen = wait_for_file(c.watched, c.marker);
        ASSERT_TRUE(seen) << c.what << ": the job never got there";
        std::this_thread::sleep_for(std::chrono::milliseconds(c.settle_ms));
        kill(pid, SIGINT);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 130) << c.what;
        const std::string printed = read_file(out);
        EXPECT_NE(printed.find("\nOperation cancelled by user.\n"), std::string::npos)
            << c.what << printed;

        if (std::string(c.what) == "LZMA") {
            const auto left = files_below(dir / "lzma-out");
            EXPECT_TRUE(left.empty()) << c.what << ": " << left.front();
            EXPECT_TRUE(read_file(dir / "lzma" / "big.txt") == text) << c.what;
            continue;
        }
        EXPECT_NE(printed.find(" - WARNING - Shredding of big.bin was cut short; the file was "
                               "removed without its remaining passes.\n"),
                  std::string::npos)
            << printed;
        const auto left = files_below(dir / "shred");
        EXPECT_TRUE(left.empty()) << c.what << ": " << left.front();
        testing::ProcessOptions options;
        options.working_dir = dir.path();
        options.environment["XDG_DATA_HOME"] = data_home.string();
        EXPECT_EQ(testing::run_orvane(
                      {"decrypt", "-i", "shred-out", "-o", "back", "--key-file", key}, options)
                      .status,
                  0);
        EXPECT_TRUE(read_file(dir / "back" / "big.bin") == random);
    }
}

// The bytes a running process has read so far, from its /proc entry (0 once it is gone).
std::uint64_t bytes_read_by(pid_t pid) {
    std::error_code ignored;
    const fs::path io = fs::path("/proc") / std::to_string(pid) / "io";
    if (!fs::exists(io, ignored)) return 0;
    const std::string text = read_file(io);
    const auto at = text.find("rchar: ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 7));
}

// SIGINT while `verify` streams a large pair: it stops as the other jobs do, with 130 and the
// cancellation line instead of the count, and nothing anywhere has changed.
TEST(KillSafety, SigintStopsAVerificationInsideALargePair) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    write_repeated_mib(dir / "in" / "big.bin", 96);
    testing::ProcessOptions options;
    options.working_dir = dir.path();
    options.environment["XDG_DATA_HOME"] = data_home.string();
    ASSERT_EQ(testing::run_orvane(
                  {"encrypt", "-i", "in", "-o", "pairs", "-a", "AES", "--key-file", key}, options)
                  .status,
              0);
    const auto before = testing::tree_snapshot(dir / "pairs");

    const fs::path out = dir / "verify.out";
    const pid_t pid =
        spawn_orvane({"verify", "-i", "pairs", "--key-file", key}, dir.path(), data_home, out);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (bytes_read_by(pid) < (16u << 20) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string printed = read_file(out);
    EXPECT_NE(printed.find("\nOperation cancelled by user.\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("pair(s) opened"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("OK: "), std::string::npos) << printed;
    EXPECT_TRUE(testing::tree_snapshot(dir / "pairs") == before);
    EXPECT_EQ(files_below(dir / "in"), std::vector<fs::path>{dir / "in" / "big.bin"});
}

// The resident memory of a running process in KiB, from its /proc entry (0 once it is gone).
std::uint64_t resident_kib_of(pid_t pid) {
    std::error_code ignored;
    const fs::path status = fs::path("/proc") / std::to_string(pid) / "status";
    if (!fs::exists(status, ignored)) return 0;
    const std::string text = read_file(status);
    const auto at = text.find("VmRSS:");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 6));
}

// Sidecars edited to ask for the largest settings there are (1 GiB, 16 passes, 16 lanes), each
// with a salt of its own: a signal while the first derivation runs ends the job at once, with
// 128 + the signal and nothing written, instead of waiting for the derivation to finish.
TEST(KillSafety, ASignalDuringADerivationOfTheLargestSettingsEndsTheJobAtOnce) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    write_file(dir / "in" / "note.txt", "the only copy\n");
    testing::ProcessOptions options;
    options.working_dir = dir.path();
    options.environment["XDG_DATA_HOME"] = data_home.string();
    ASSERT_EQ(testing::run_orvane({"encrypt", "-i", "in", "-o", "sealed", "-a", "AES", "--format",
                                   "2", "--password", "pw"},
                                  options)
                  .status,
              0);
    auto sidecar = nlohmann::ordered_json::parse(read_file(dir / "sealed" / "note.txt.enc.meta"));
    sidecar["kdf"]["memory_kib"] = 1048576;
    sidecar["kdf"]["iterations"] = 16;
    sidecar["kdf"]["parallelism"] = 16;
    for (const std::string name : {"one", "two", "three"}) {
        sidecar["salt"] = base64_encode(testing::random_content(16));
        write_file(dir / "pairs" / (name + ".enc"), read_file(dir / "sealed" / "note.txt.enc"));
        write_file(dir / "pairs" / (name + ".enc.meta"), sidecar.dump(4));
    }
    const auto before = testing::tree_snapshot(dir / "pairs");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int signal_number;
    };
    const Case cases[] = {
        {"verify, SIGINT", {"verify", "-i", "pairs", "--password", "pw"}, SIGINT},
        {"decrypt, SIGTERM",
         {"decrypt", "-i", "pairs", "-o", "restored", "--password", "pw"},
         SIGTERM},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "job.out";
        const pid_t pid = spawn_orvane(c.args, dir.path(), data_home, out);
        // Half of the derivation's gigabyte in use: it is well under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (resident_kib_of(pid) < (512u << 10) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(resident_kib_of(pid), 512u << 10) << c.what << ": no derivation under way";
        const auto sent = std::chrono::steady_clock::now();
        kill(pid, c.signal_number);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - sent);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal_number) << c.what;
        // The derivation alone takes several times as long.
        EXPECT_LT(took.count(), 5000) << c.what;
        const std::string printed = read_file(out);
        EXPECT_NE(printed.find("\nOperation cancelled by user.\n"), std::string::npos)
            << c.what << printed;
        EXPECT_TRUE(testing::tree_snapshot(dir / "pairs") == before) << c.what;
        EXPECT_FALSE(fs::exists(dir / "restored")) << c.what;
    }
}

// A file given as the input and killed while its original was being shredded: the same command
// run again finishes the shredding of what was left beside it and ends with 0.
TEST(KillSafety, ARerunFinishesTheShreddingOfAFileInput) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    const std::string content = testing::random_content(1 << 20);
    write_file(dir / "in" / "big.bin", content);
    testing::ProcessOptions options;
    options.working_dir = dir.path();
    options.environment["XDG_DATA_HOME"] = data_home.string();
    const std::vector<std::string> encrypt = {"encrypt",
                                              "-i",
                                              "in/big.bin",
                                              "-o",
                                              "out",
                                              "-a",
                                              "AES",
                                              "--key-file",
                                              key,
                                              "--delete-original",
                                              "--shred-passes",
                                              "1"};
    // Payload, sidecar, their folder and the parent of the new output folder are synced, then the
    // input folder after the original is moved aside; the sixth sync ends the random pass.
    std::vector<std::string> traced = {"/usr/bin/strace",
                                       "-f",
                                       "-o",
                                       "/dev/null",
                                       "-e",
                                       "trace=fsync",
                                       "-e",
                                       "inject=fsync:signal=KILL:when=6",
                                       ORVANE_BINARY};
    traced.insert(traced.end(), encrypt.begin(), encrypt.end());
    ASSERT_EQ(testing::run_process(traced, options).status, 128 + SIGKILL);
    const auto left = files_below(dir / "in");
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = left.front().filename().string();
    ASSERT_EQ(leftover.rfind(".big.bin.shred-", 0), 0u) << leftover;

    const auto rerun = testing::run_orvane(encrypt, options);
    EXPECT_EQ(rerun.status, 0) << rerun.out;
    EXPECT_NE(rerun.out.find(" - INFO - Finishing the shredding of in/" + leftover +
                             ", left by an interrupted run.\n"),
              std::string::npos)
        << rerun.out;
    EXPECT_TRUE(files_below(dir / "in").empty());
    ASSERT_EQ(
        testing::run_orvane({"decrypt", "-i", "out", "-o", "back", "--key-file", key}, options)
            .status,
        0);
    EXPECT_EQ(read_file(dir / "back" / "big.bin"), content);
}

// A job that deletes nothing makes its files durable with one sync at its end; when that sync
// fails, the job says so and fails, whatever became of its files, and its originals are kept.
TEST(KillSafety, AFailedSyncAtTheEndFailsTheJob) {
    TempDir dir;
    const fs::path data_home = dir / "data";
    const std::string key = (dir / "job.key").string();
    testing::write_key_file(key, 'K', /*line_feed=*/false);
    write_file(dir / "in" / "a.txt", "the only copy\n");
    write_file(dir / "in" / "sub" / "b.txt", "another\n");
    testing::ProcessOptions options;
    options.working_dir = dir.path();
    options.environment["XDG_DATA_HOME"] = data_home.string();
    const std::vector<std::string> encrypt = {
        "encrypt", "-i", "in", "-o", "out", "-a", "AES", "--format", "2", "--key-file", key};
    const std::vector<std::string> decrypt = {"decrypt", "-i",         "out", "-o",
                                              "back",    "--key-file", key};
    // This traced run goes on to its end, where the leak checker of a sanitizer build would stop
    // at the tracer (it cannot work under ptrace) instead of letting the job exit.
    testing::ProcessOptions traced_options = options;
    const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
    traced_options.environment["ASAN_OPTIONS"] =
        std::string(sanitizer_options ? sanitizer_options : "") + ":detect_leaks=0";
    for (const auto* args : {&encrypt, &decrypt}) {
        std::vector<std::string> traced = {
            "/usr/bin/strace",         "-f",         "-o", "/dev/null", "-e", "trace=syncfs", "-e",
            "inject=syncfs:error=EIO", ORVANE_BINARY};
        traced.insert(traced.end(), args->begin(), args->end());
        const auto failed = testing::run_process(traced, traced_options);
        EXPECT_EQ(failed.status, 1) << failed.out;
        EXPECT_NE(failed.out.find(" - ERROR - The files this job wrote could not be forced to the "
                                  "disk (Input/output error: '" +
                                  std::string(args == &encrypt ? "out" : "back") + "'"),
                  std::string::npos)
            << failed.out;
        EXPECT_NE(failed.out.find("'); a power cut may still undo them. Run the same command "
                                  "again once the disk is sound.\n"),
                  std::string::npos)
            << failed.out;
        // Every file went through; only their durability is in doubt.
        EXPECT_NE(failed.out.find("2/2 files."), std::string::npos) << failed.out;
    }
    EXPECT_EQ(read_file(dir / "in" / "a.txt"), "the only copy\n");
    EXPECT_EQ(read_file(dir / "back" / "sub" / "b.txt"), "another\n");
}

}  // namespace
}  // namespace orvane
