/*
 * Gives tests temporary folders, file contents, child processes and captured log records.
 * run_process is the core: it starts a program with its own pipes and environment, feeds its
 * input, collects both outputs until they close and can ask it to stop partway; run_orvane,
 * run_to_success and rerun_as_unprivileged_user build on it. strip_log_time serves both
 * plain_lines, which uses it to tell log lines from other output, and LogCapture, which stores
 * records without their time.
 */
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace orvane::testing {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Make folders a test locked (mode 000) removable again.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The iterator enters a folder only on the next increment, so adding the owner's rights
        // here comes in time for its contents to be visited. Errors go to `ignored`, since a
        // destructor must not throw.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string random_content(std::size_t size) {
    // The seed is fixed but the engine lives on between calls: successive calls give different
    // bytes, while the same sequence of calls repeats them in each run.
    static std::mt19937_64 engine(12345);
    std::string out(size, '\0');
    for (auto& c : out) c = static_cast<char>(engine() & 0xff);
    return out;
}

// How long a program with `started_text` may take to show it before it is stopped anyway.
constexpr int kLongestStart = 60000;

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    // Close-on-exec keeps the raw pipe ends out of the program; dup2 clears the flag on
    // descriptors 0 to 2. Were the program to inherit the write end of its own input, it would
    // never see that input end.
    if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) {
        throw std::runtime_error("pipe failed");
    }
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Applied after the inherited variables, so an option replaces a variable of the same name.
    for (const auto& [k, v] : options.environment) env[k] = v;
    std::vector<std::string> env_strings;
    for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // These pointers refer into env_strings, which must not grow any more. All of this is built
    // before fork, so the child has nothing to allocate.
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
        execve(argp[0], argp.data(), envp.data());
        // Reached only if execve fails. 127, like 126 for the working folder, arrives as the exit
        // status; _exit skips the exit handlers and buffers copied from the parent.
        _exit(127);
    }
    // The parent must drop its copies of the write ends, or the reads below would never reach end
    // of file and the loop would not finish.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (options.standard_input) {
        const std::string& input = *options.standard_input;
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t n = write(in_pipe[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    // Ends the program's input; without standard_input it reads an empty one.
    close(in_pipe[1]);

    ProcessResult result;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    bool stop_pending = options.stop_after.has_value();
    bool started = !options.started_text;
    auto stop_at = std::chrono::steady_clock::now() +
                   (started ? options.stop_after.value_or(std::chrono::milliseconds(0))
                            : std::chrono::milliseconds(kLongestStart));
    while (open_count > 0) {
        int timeout_ms = -1;
        // The stop delay counts from the moment the text is seen: with 200 ms and the text at 1.5
        // s, the stop falls at about 1.7 s. Searching all output so far also finds a text split
        // over two reads.
        if (stop_pending && !started &&
            result.out.find(*options.started_text) != std::string::npos) {
            started = true;
            stop_at = std::chrono::steady_clock::now() + *options.stop_after;
        }
        if (stop_pending) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                stop_at - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                stop_pending = false;
                // Ask without reaping, so the exit status below stays available.
                siginfo_t info{};
                // With WNOHANG a si_pid of 0 means the program is still running. One that has
                // already ended is not signalled, and `stopped` stays false.
                if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
                        0 &&
                    info.si_pid == 0) {
                    result.stopped = true;
                    kill(pid, SIGTERM);
                }
                continue;
            }
            timeout_ms = static_cast<int>(left.count());
        }
        const int ready = poll(fds, 2, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The timeout ran out; the next pass finds no time left and stops the program.
        if (ready == 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts as readable, because a closed pipe may report nothing else and read
            // must still return 0 to retire it. poll skips negative descriptors.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as shells do: SIGTERM, 15, gives 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ProcessResult run_orvane(const std::vector<std::string>& args, const ProcessOptions& options) {
    std::vector<std::string> argv{ORVANE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, options);
}

std::map<std::string, std::string> tree_snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        // Folders get entries too, so an added or removed empty folder shows up in a comparison.
        found[name] = entry.is_directory() ? "" : read_file(entry.path());
    }
    return found;
}

// A final line feed adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", "",
// "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string strip_log_time(const std::string& line) {
    static const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3} - )");
    return std::regex_replace(line, stamp, "", std::regex_constants::format_first_only);
}

std::vector<std::string> plain_lines(const std::string& out) {
    std::vector<std::string> lines;
    for (const auto& line : lines_of(out)) {
        // A line that stripping leaves unchanged carries no log time.
        if (strip_log_time(line) == line) lines.push_back(line);
    }
    return lines;
}

std::vector<int> allowed_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

void expect_unreadable_file_records(const std::vector<std::string>& records,
                                    const std::string& prefix, const std::string& error,
                                    const std::filesystem::path& backup) {
    // Guards the indexing below; on failure it returns from this helper, not from the calling
    // test.
    ASSERT_EQ(records.size(), 2u);
    // "..." accepts any error text, as long as something follows the prefix.
    if (error == "...") {
        EXPECT_EQ(records[0].rfind(prefix, 0), 0u) << records[0];
        EXPECT_GT(records[0].size(), prefix.size());
    } else {
        EXPECT_EQ(records[0], prefix + error);
    }
    EXPECT_EQ(records[1], "WARNING - Unreadable file kept as " + backup.string() + ".");
}

class LogCapture::Output : public LogOutput {
public:
    void write_line(const std::string& line) override {
        // Lines may be logged from several threads, so writing and copying the records out take
        // the same lock.
        std::lock_guard lock(mutex_);
        std::string record = strip_log_time(line);
        if (!record.empty() && record.back() == '\n') record.pop_back();
        records_.push_back(record);
    }
    std::vector<std::string> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> records_;
};

LogCapture::LogCapture() : output_(std::make_shared<Output>()) { logger().add_output(output_); }

LogCapture::~LogCapture() { logger().remove_output(output_); }

std::vector<std::string> LogCapture::records() const { return output_->records(); }

bool rerun_as_unprivileged_user() {
    // False tells the caller to run the test body itself. The copy started below has user 65534,
    // so it gets false here and does not start another; true means the test has already run there.
    if (::geteuid() != 0) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A copy in a folder anyone may enter: the build folder may lie where nobody cannot reach.
    TempDir copy_dir;
    // mkdtemp creates the folder for its owner alone.
    std::filesystem::permissions(copy_dir.path(), std::filesystem::perms(0755));
    const std::filesystem::path self = copy_dir / "test";
    std::filesystem::copy_file("/proc/self/exe", self);
    std::filesystem::permissions(self, std::filesystem::perms(0755));
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const ProcessResult result = run_process({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                              "--clear-groups", self.string(), filter});
    EXPECT_EQ(result.status, 0) << "as nobody:\n" << result.out << result.err;
    // A zero status is not enough, since a skipped test or a filter that matches nothing can also
    // exit with 0.
    EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
    return true;
}

void run_to_success(const std::vector<std::string>& argv, const ProcessOptions& options) {
    const ProcessResult result = run_process(argv, options);
    EXPECT_EQ(result.status, 0) << argv.at(0) << ": " << result.out << result.err;
}

}  // namespace orvane::testing
