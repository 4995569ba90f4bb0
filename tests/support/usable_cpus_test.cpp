#include "support/usable_cpus.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// The CPUs this process may run on, by number.
constexpr const char* kChildVariable = "ORVANE_TEST_TELL_USABLE_CPUS";

// Runs this very test again under `taskset`, where it only says what it counts.
TEST(UsableCpus, CountsOnlyTheCpusTheProcessMayRunOn) {
    if (std::getenv(kChildVariable)) {
        std::cout << "usable cpus: " << usable_cpus() << "\n";
        return;
    }
    const std::vector<int> allowed = testing::allowed_cpus();
    for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        if (allowed.size() < count) continue;
        std::string list;
        for (std::size_t i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(allowed[i]);
        testing::ProcessOptions options;
        options.environment[kChildVariable] = "1";
        const testing::ProcessResult child = testing::run_process(
            {"/usr/bin/env", "taskset", "-c", list, fs::read_symlink("/proc/self/exe").string(),
             "--gtest_filter=UsableCpus.CountsOnlyTheCpusTheProcessMayRunOn"},
            options);
        ASSERT_EQ(child.status, 0) << child.out << child.err;
        // A cgroup's quota may bind tighter still; it binds this process as much.
        const unsigned expected = std::min<unsigned>(static_cast<unsigned>(count), usable_cpus());
        EXPECT_NE(child.out.find("usable cpus: " + std::to_string(expected) + "\n"),
                  std::string::npos)
            << list << "\n"
            << child.out;
    }
    EXPECT_LE(usable_cpus(), allowed.size());
    EXPECT_GE(usable_cpus(), 1u);
}

TEST(UsableCpus, ReadsACgroupQuotaAsWholeCpus) {
    const struct {
        const char* cpu_max;
        std::optional<unsigned> cpus;
    } cases[] = {
        {"max 100000\n", std::nullopt},
        {"200000 100000\n", 2u},
        {"150000 100000\n", 2u},  // a CPU and a half still keeps two threads busy
        {"50000 100000\n", 1u},   // less than one CPU is still one thread
        {"1 100000", 1u},
        {"400000 100000", 4u},
        {"", std::nullopt},  // no file
        {"100000 0\n", std::nullopt},
        {"many 100000\n", std::nullopt},
        {"-100000 100000\n", std::nullopt},
        {"100000\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cpus_in_quota(c.cpu_max), c.cpus) << c.cpu_max;
}

TEST(UsableCpus, TakesTheTightestQuotaFromTheOwnCgroupUpToTheRoot) {
    TempDir root;
    fs::create_directories(root / "user.slice/app.scope/job");
    write_file(root / "user.slice/cpu.max", "300000 100000\n");
    write_file(root / "user.slice/app.scope/cpu.max", "max 100000\n");
    write_file(root / "user.slice/app.scope/job/cpu.max", "600000 100000\n");
    write_file(root / "other.slice/cpu.max", "100000 100000\n");
    fs::create_directories(root / "free.slice/child");
    const std::string v1_lines = "12:cpu,cpuacct:/other.slice\n1:name=systemd:/\n";

    const struct {
        std::string proc_self_cgroup;
        std::optional<unsigned> cpus;
    } cases[] = {
        // A parent's quota binds below it, past a child that sets none and one that sets more.
        {v1_lines + "0::/user.slice/app.scope/job\n", 3u},
        {"0::/user.slice/app.scope\n", 3u},
        {"0::/other.slice\n", 1u},
        {"0::/free.slice/child\n", std::nullopt},
        {"0::/\n", std::nullopt},
        // Only the unified hierarchy's line counts.
        {v1_lines, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cgroup_cpu_limit(root.path(), c.proc_self_cgroup), c.cpus) << c.proc_self_cgroup;

    // A quota at the root of the hierarchy (a container's own cgroup) binds everything below.
    write_file(root / "cpu.max", "100000 100000\n");
    EXPECT_EQ(cgroup_cpu_limit(root.path(), "0::/free.slice/child\n"), 1u);
}

}  // namespace
}  // namespace orvane
