#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvane {

// How many CPUs this process may run on: those its affinity mask allows (`taskset`, a container's
// cpuset), capped by the CPU time its cgroup grants, rounded up to whole CPUs. At least 1. Read
// once, on the first call; every pool of worker threads is sized from it, so that a job limited
// to two CPUs does not start a thread per CPU of the machine.
unsigned usable_cpus();

// The whole CPUs a cgroup v2 `cpu.max` text ("QUOTA PERIOD", or "max PERIOD" for none) grants:
// the quota rounded up, at least 1. Nothing for "max" or for text that is no quota.
std::optional<unsigned> cpus_in_quota(std::string_view cpu_max);

// The tightest `cpu.max` quota on the way from the process's own cgroup, named by the "0::" line
// of `proc_self_cgroup` (the text of /proc/self/cgroup), up to the root of the hierarchy mounted
// at `root`: a parent's quota binds its children too. Nothing when no folder on the way sets one.
std::optional<unsigned> cgroup_cpu_limit(const std::filesystem::path& root,
                                         std::string_view proc_self_cgroup);

}  // namespace orvane
