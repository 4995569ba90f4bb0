#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/password_strength.h"
#include "job_fixtures.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The program on a pseudo-terminal, as a person at a terminal runs it.
class TerminalSession {
public:
    // Standard input and standard error are the terminal too unless files are named for them.
    TerminalSession(const std::vector<std::string>& args, const fs::path& cwd,
                    const fs::path& data_home, const fs::path& input_file = {},
                    const fs::path& error_file = {}) {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            const auto redirect = [](const fs::path& file, int flags, int target) {
                const int fd = open(file.c_str(), flags, 0600);
                if (fd < 0 || dup2(fd, target) < 0) _exit(126);
                close(fd);
            };
            if (!input_file.empty()) redirect(input_file, O_RDONLY, STDIN_FILENO);
            if (!error_file.empty())
                redirect(error_file, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
            setenv("XDG_DATA_HOME", data_home.c_str(), 1);
            std::vector<std::string> argv{ORVANE_BINARY};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> pointers;
            for (auto& a : argv) pointers.push_back(a.data());
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            _exit(127);
        }
    }
    ~TerminalSession() {
        if (master_ >= 0) close(master_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Reads until the screen shows `text` (true) or 30 seconds pass (false).
    bool wait_for(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (screen_.find(text, seen_) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || read_some(100) < 0) return false;
        }
        seen_ = screen_.find(text, seen_) + text.size();
        return true;
    }
    void type(const std::string& text) {
        if (write(master_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ADD_FAILURE() << "could not type";
        }
    }
    // Reads to the end and answers the exit status.
    int finish() {
        while (read_some(30000) > 0) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& screen() const { return screen_; }
    pid_t pid() const { return pid_; }
    // Whether the terminal echoes what is typed (the program's side shares these settings).
    bool echoes() const {
        termios settings{};
        return tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

private:
    // 1: read something; 0: nothing within the time; -1: the program has gone (EIO).
    int read_some(int timeout_ms) {
        pollfd fd{master_, POLLIN, 0};
        const int ready = poll(&fd, 1, timeout_ms);
        if (ready == 0) return 0;
        if (ready < 0) return errno == EINTR ? 0 : -1;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return -1;
        screen_.append(buffer, static_cast<std::size_t>(n));
        return 1;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool waited_ = false;
    std::string screen_;
    std::size_t seen_ = 0;
};

// At a terminal, encrypting with "--password -" asks twice without echo and refuses a mismatch
// before any file is touched; decrypting asks once.
TEST(Terminal, EncryptAsksForThePasswordTwiceAndRefusesAMismatch) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "at a terminal");
    const std::vector<std::string> encrypt = {"encrypt", "-i",  "in",         "-o", "out",
                                              "-a",      "AES", "--password", "-"};
    {
        TerminalSession session(encrypt, dir.path(), dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        session.type("first try\n");
        ASSERT_TRUE(session.wait_for("Confirm password: ")) << session.screen();
        session.type("first trx\n");
        EXPECT_EQ(session.finish(), 1);
        EXPECT_NE(session.screen().find("Passwords do not match."), std::string::npos);
        EXPECT_EQ(session.screen().find("first tr"), std::string::npos) << "echoed";
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    {
        TerminalSession session(encrypt, dir.path(), dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        session.type("same twice\n");
        ASSERT_TRUE(session.wait_for("Confirm password: ")) << session.screen();
        session.type("same twice\n");
        EXPECT_EQ(session.finish(), 0) << session.screen();
        EXPECT_EQ(session.screen().find("same twice"), std::string::npos) << "echoed";
    }
    {
        TerminalSession session({"decrypt", "-i", "out", "-o", "back", "--password", "-"},
                                dir.path(), dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        session.type("same twice\n");
        EXPECT_EQ(session.finish(), 0) << session.screen();
        EXPECT_EQ(session.screen().find("Confirm password: "), std::string::npos);
    }
    EXPECT_EQ(read_file(dir / "back" / "a.txt"), "at a terminal");
}

// Giving up at the hidden prompt, by Ctrl-C or by SIGTERM, gives the terminal its echo back
// before the program ends with 128 plus the signal, touching no file.
TEST(Terminal, StoppingAtThePasswordPromptRestoresEcho) {
    const struct {
        const char* what;
        int signal_number;
        int status;
    } cases[] = {{"Ctrl-C", SIGINT, 130}, {"SIGTERM", SIGTERM, 143}};
    for (const auto& c : cases) {
        TempDir dir;
        write_file(dir / "in" / "a.txt", "never touched");
        TerminalSession session(
            {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "-"}, dir.path(),
            dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        session.type("half a pass");
        EXPECT_FALSE(session.echoes()) << c.what;
        if (c.signal_number == SIGINT) {
            session.type("\x03");
        } else {
            kill(session.pid(), SIGTERM);
        }
        EXPECT_EQ(session.finish(), c.status) << c.what << "\n" << session.screen();
        EXPECT_TRUE(session.echoes()) << c.what;
        EXPECT_EQ(session.screen().find("half a pass"), std::string::npos) << "echoed";
        EXPECT_FALSE(fs::exists(dir / "out")) << c.what;
    }
}

// At a terminal a protected key's password is asked for once, without echo, naming the file,
// and only when the key file turns out to be protected; a wrong one stops the job unwritten.
TEST(Terminal, AProtectedKeyFileAsksForItsPasswordOnce) {
    TempDir dir;
    write_file(dir / "in" / "a.txt", "key at a terminal");
    write_file(dir / "pw", "typed at the prompt\n");
    fs::permissions(dir / "pw", fs::perms::owner_read);
    testing::ProcessOptions options;
    options.working_dir = dir.path();
    options.environment["XDG_DATA_HOME"] = (dir / "data").string();
    fs::create_directories(dir / "keys");
    ASSERT_EQ(
        testing::run_orvane({"gen-rsa", "-o", "keys", "--password-file", "pw"}, options).status, 0);
    const std::vector<std::string> key = {"--key-file", "keys/private_key.pem"};
    const auto with_key = [&](std::vector<std::string> args) {
        args.insert(args.end(), key.begin(), key.end());
        return args;
    };
    {
        TerminalSession session(with_key({"encrypt", "-i", "in", "-o", "out", "-a", "AES"}),
                                dir.path(), dir / "data");
        ASSERT_TRUE(session.wait_for("Password for private_key.pem: ")) << session.screen();
        EXPECT_FALSE(session.echoes());
        session.type("typed at the prompt\n");
        EXPECT_EQ(session.finish(), 0) << session.screen();
        EXPECT_EQ(session.screen().find("typed at"), std::string::npos) << "echoed";
        EXPECT_EQ(session.screen().find("Confirm"), std::string::npos);
    }
    {
        TerminalSession session(with_key({"decrypt", "-i", "out", "-o", "wrong"}), dir.path(),
                                dir / "data");
        ASSERT_TRUE(session.wait_for("Password for private_key.pem: ")) << session.screen();
        session.type("not it\n");
        EXPECT_EQ(session.finish(), 1) << session.screen();
        EXPECT_NE(session.screen().find(
                      "CLI Decryption Error: Key file error: the password for private_key.pem is "
                      "wrong."),
                  std::string::npos)
            << session.screen();
        EXPECT_FALSE(fs::exists(dir / "wrong"));
    }
    {
        // Given by a file, it is not asked for.
        TerminalSession session(
            with_key({"decrypt", "-i", "out", "-o", "back", "--key-password-file", "pw"}),
            dir.path(), dir / "data");
        EXPECT_EQ(session.finish(), 0) << session.screen();
        EXPECT_EQ(session.screen().find("Password for"), std::string::npos) << session.screen();
    }
    EXPECT_EQ(read_file(dir / "back" / "a.txt"), "key at a terminal");

    // A key file without a password is never asked about.
    write_file(dir / "plain.key", base64_encode(std::string(32, 'k')));
    TerminalSession session(
        {"encrypt", "-i", "in", "-o", "plain", "-a", "AES", "--key-file", "plain.key"}, dir.path(),
        dir / "data");
    EXPECT_EQ(session.finish(), 0) << session.screen();
    EXPECT_EQ(session.screen().find("Password for"), std::string::npos) << session.screen();
}

// What /proc tells of a running program's core dumps: its core size limit (soft and hard, from
// "limits") and whether it is dumpable. The files of a process that is not dumpable belong to
// root whatever user runs it, so this is read as an ordinary user.
struct DumpState {
    std::string core_limit;
    bool dumpable = true;
};

DumpState dump_state_of(pid_t pid) {
    const fs::path proc = "/proc/" + std::to_string(pid);
    DumpState state;
    std::ifstream limits(proc / "limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max core file size", 0) == 0) state.core_limit = line.substr(26, 42);
    }
    struct stat status_file {};
    if (stat((proc / "status").c_str(), &status_file) == 0) {
        state.dumpable = status_file.st_uid == getuid();
    }
    return state;
}

// Both programs give up core dumps before a password or key can be in their memory: the command
// line waiting for a password, and the window once it is up.
TEST(Terminal, NeitherProgramCanDumpItsMemory) {
    if (testing::rerun_as_unprivileged_user()) return;
    TempDir dir;
    write_file(dir / "in" / "a.txt", "secret");
    const auto expect_no_dumps = [](pid_t pid) {
        const DumpState state = dump_state_of(pid);
        EXPECT_FALSE(state.dumpable);
        std::istringstream words(state.core_limit);
        std::string soft, hard;
        words >> soft >> hard;
        EXPECT_EQ(soft, "0") << state.core_limit;
        EXPECT_EQ(hard, "0") << state.core_limit;
    };
    {
        TerminalSession session(
            {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "-"}, dir.path(),
            dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        expect_no_dumps(session.pid());
    }
    {
        // `orvane` without a command word becomes the window in the same process.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TerminalSession session({}, dir.path(), dir / "data");
        ASSERT_TRUE(session.wait_for("Log rotation enabled")) << session.screen();
        expect_no_dumps(session.pid());
    }
}

// The line a person at a terminal sees for a Poor password: its bits rounded down.
std::string weak_warning(const std::string& password) {
    const int bits = static_cast<int>(std::floor(estimate_password_strength(password).bits));
    return "Warning: this password is weak (about " + std::to_string(bits) +
           " bits); anyone holding the files can try passwords offline.\r\n";
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A Poor password typed at the terminal earns one warning line and still encrypts; a Good one
// earns none.
TEST(Terminal, EncryptWarnsOfAPoorPasswordOnly) {
    // 10.8 bits: rounding to nearest would say 11.
    const std::string poor = "hunter2";
    ASSERT_EQ(estimate_password_strength(poor).strength, PasswordStrength::Poor);
    const std::string warning = weak_warning(poor);
    ASSERT_NE(warning.find("(about 10 bits)"), std::string::npos) << warning;

    const struct {
        std::string password;
        bool warned;
    } cases[] = {{poor, true}, {"correct horse battery staple", false}};
    for (const auto& c : cases) {
        TempDir dir;
        write_file(dir / "in" / "a.txt", "weak or not");
        TerminalSession session(
            {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "-"}, dir.path(),
            dir / "data");
        ASSERT_TRUE(session.wait_for("Password: ")) << session.screen();
        session.type(c.password + "\n");
        ASSERT_TRUE(session.wait_for("Confirm password: ")) << session.screen();
        session.type(c.password + "\n");
        EXPECT_EQ(session.finish(), 0) << session.screen();
        EXPECT_EQ(count_of(session.screen(), warning), c.warned ? 1u : 0u) << session.screen();
        EXPECT_EQ(count_of(session.screen(), "Warning: this password"), c.warned ? 1u : 0u);
        EXPECT_TRUE(fs::exists(dir / "out" / "a.txt.enc")) << c.password;
    }
}

// Whether the warning shows depends on standard error alone: a password piped in still earns it
// when standard error is the terminal, and standard error going to a file gets nothing, so a
// transcript stays as it was.
TEST(Terminal, WeakPasswordWarningGoesOnlyToATerminal) {
    const std::string poor = "hunter2";
    const struct {
        bool error_to_file;
        bool warned;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        TempDir dir;
        write_file(dir / "in" / "a.txt", "piped password");
        write_file(dir / "password.txt", poor + "\n");
        const fs::path error_file = c.error_to_file ? dir / "stderr.txt" : fs::path();
        TerminalSession session(
            {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "-"}, dir.path(),
            dir / "data", dir / "password.txt", error_file);
        EXPECT_EQ(session.finish(), 0) << session.screen();
        const std::string errors = c.error_to_file ? read_file(error_file) : session.screen();
        EXPECT_EQ(count_of(errors, "Warning: this password"), c.warned ? 1u : 0u) << errors;
        EXPECT_EQ(count_of(session.screen(), "Warning:"), c.warned ? 1u : 0u) << session.screen();
        if (c.warned) {
            EXPECT_EQ(count_of(errors, weak_warning(poor)), 1u) << errors;
        }
        EXPECT_TRUE(fs::exists(dir / "out" / "a.txt.enc"));
    }
}

// While a large file streams at a terminal, the progress line on standard error tells the speed
// and the time left; Ctrl-C still stops the job cleanly.
TEST(Terminal, ALargeFileShowsItsSpeedAndTimeLeftOnTheProgressLine) {
    TempDir dir;
    // Sparse: no room on the disk, and still seconds of streaming.
    testing::write_large_file(dir / "in" / "large.bin");
    testing::write_key_file(dir / "k.key", 'k', /*line_feed=*/false);

    TerminalSession session(
        {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--key-file", "k.key"}, dir.path(),
        dir / "data");
    ASSERT_TRUE(session.wait_for(" left")) << session.screen();
    const std::string& screen = session.screen();
    const std::size_t end = screen.find(" left") + 5;
    const std::size_t start = screen.rfind("\r\033[K", end) + 4;
    const std::string line = screen.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(
        line,
        std::regex(
            R"(large\.bin +[0-9]+%  [0-9.]+ [KMG]iB/s, about [0-9]+ (s|min|h)( [0-9]+ min)? left)")))
        << line;

    session.type("\x03");
    EXPECT_EQ(session.finish(), 130);
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

}  // namespace
}  // namespace orvane
