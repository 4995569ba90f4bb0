/*
 * Works out how many threads can usefully run at once. The count starts from the thread's affinity
 * mask and is lowered to the tightest CPU quota found on the path from the process's own cgroup up
 * to the root. A missing or unreadable quota file reads as empty text and sets no limit.
 */
#include "support/usable_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole text must be digits: a quota of "max" gives nullopt, which cpus_in_quota() passes on
// as no limit.
std::optional<unsigned long long> number(std::string_view text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The CPUs in this thread's affinity mask; the mask grows until it covers the kernel's.
unsigned affinity_cpus() {
    for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const int rc = sched_getaffinity(0, size, set);
        // Saved at once, since the calls that follow may change errno.
        const int error = errno;
        const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (rc == 0) return static_cast<unsigned>(count);
        // EINVAL means the mask was too small for the kernel's, so the next round doubles it;
        // another error would not go away with a larger one.
        if (error != EINVAL) break;
    }
    return std::thread::hardware_concurrency();
}

unsigned count_usable_cpus() {
    unsigned cpus = std::max(affinity_cpus(), 1u);
    if (const auto limit = cgroup_cpu_limit("/sys/fs/cgroup", file_text("/proc/self/cgroup")))
        cpus = std::min(cpus, *limit);
    return cpus;
}

}  // namespace

unsigned usable_cpus() {
    // Counted once, on the first call and with that thread's affinity; later changes to the mask
    // or quota go unnoticed.
    static const unsigned cpus = count_usable_cpus();
    return cpus;
}

std::optional<unsigned> cpus_in_quota(std::string_view cpu_max) {
    while (!cpu_max.empty() && (cpu_max.back() == '\n' || cpu_max.back() == ' '))
        cpu_max.remove_suffix(1);
    const auto space = cpu_max.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto quota = number(cpu_max.substr(0, space));
    const auto period = number(cpu_max.substr(space + 1));
    if (!quota || !period || *period == 0) return std::nullopt;
    // Rounds up, so a partial CPU counts as a whole one: "150000 100000" gives 2 and "50000
    // 100000" gives 1.
    const unsigned long long whole = (*quota + *period - 1) / *period;
    return static_cast<unsigned>(std::clamp<unsigned long long>(whole, 1, 1u << 16));
}

std::optional<unsigned> cgroup_cpu_limit(const fs::path& root, std::string_view proc_self_cgroup) {
    // Only the unified hierarchy's line starts with "0::"; the older hierarchies' lines name
    // their controllers.
    std::istringstream lines{std::string(proc_self_cgroup)};
    std::string line;
    std::optional<std::string> own;
    while (std::getline(lines, line)) {
        if (line.rfind("0::", 0) == 0) own = line.substr(3);
    }
    if (!own || own->empty() || own->front() != '/') return std::nullopt;

    std::optional<unsigned> limit;
    // Made relative because joining an absolute path to root would discard root. For "/a/b" the
    // loop reads cpu.max in a/b, then a, then root itself, where the folder is empty.
    fs::path folder = fs::path(*own).lexically_normal().relative_path();
    for (;;) {
        if (const auto cpus = cpus_in_quota(file_text(root / folder / "cpu.max")))
            limit = std::min(limit.value_or(*cpus), *cpus);
        if (folder.empty()) break;
        folder = folder.parent_path();
    }
    return limit;
}

}  // namespace orvane
