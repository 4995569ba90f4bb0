#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/base64.h"
#include "support/usable_cpus.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

struct ThreadCount {
    int status = -1;
    std::size_t most_threads = 0;
};

// Runs the binary under `taskset -c cpus` (every CPU this process may use when `cpus` is empty)
// and counts its threads every millisecond or so while it runs.
ThreadCount run_counting_threads(const std::string& cpus, const std::vector<std::string>& args,
                                 const fs::path& cwd) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("XDG_DATA_HOME", (cwd / "data").c_str(), 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(125);
        std::vector<std::string> argv;
        if (!cpus.empty()) argv = {"taskset", "-c", cpus};
        argv.push_back(ORVANE_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execvp(pointers[0], pointers.data());
        _exit(127);
    }
    ThreadCount run;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return run;
        }
        std::error_code error;
        std::size_t threads = 0;
        for (fs::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error))
            ++threads;
        run.most_threads = std::max(run.most_threads, threads);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// xz compresses blocks on threads of its own, one per CPU it is given; 24 MiB at level 0 are two
// dozen blocks, enough to start a thread for every CPU of a large machine.
TEST(CpuLimits, AnXzJobLimitedToTwoCpusRunsOnlyAFewThreads) {
    const std::vector<int> allowed = testing::allowed_cpus();
    if (allowed.size() < 2) GTEST_SKIP() << "needs two CPUs";
    TempDir dir;
    write_file(dir / "job.key", base64_encode(std::string(32, 'K')));
    write_file(dir / "in/big.bin", testing::random_content(24u << 20));
    const std::string two = std::to_string(allowed[0]) + "," + std::to_string(allowed[1]);

    const struct {
        const char* format;
        // Besides a few threads of the job's own (at most three), one per CPU for each pool:
        // xz's and, in format 2, the chunk sealers.
        std::size_t pools;
    } cases[] = {{"1", 1}, {"2", 2}};
    for (const auto& c : cases) {
        const auto args = [&](const std::string& out) {
            return std::vector<std::string>{"encrypt", "-i",  "in",         "-o",       out,
                                            "-a",      "AES", "--key-file", "job.key",  "-c",
                                            "LZMA",    "-l",  "0",          "--format", c.format};
        };
        const ThreadCount limited =
            run_counting_threads(two, args(std::string("two-") + c.format), dir.path());
        ASSERT_EQ(limited.status, 0) << c.format;
        EXPECT_LE(limited.most_threads, 3 + 2 * c.pools) << "format " << c.format;

        // Free to use more CPUs, the same job does run more threads: the file is large enough
        // to show a pool sized from the machine rather than from what the process may use.
        if (usable_cpus() >= 4) {
            const ThreadCount unlimited =
                run_counting_threads("", args(std::string("all-") + c.format), dir.path());
            ASSERT_EQ(unlimited.status, 0) << c.format;
            EXPECT_GT(unlimited.most_threads, limited.most_threads) << "format " << c.format;
        }
    }
}

}  // namespace
}  // namespace orvane
