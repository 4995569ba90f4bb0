/*
 * Obtains passwords from an argument, standard input, a file, a descriptor or a hidden terminal
 * prompt. password_from_options and key_password_from_options choose the source from the parsed
 * options. Apart from a password given directly as an argument, the sources all end in
 * read_first_line, so they share its length limit and line-ending rules. Failures to read come out
 * as PasswordSourceError.
 */
#include "cli/password_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/interrupt.h"
#include "engine/key_reader.h"
#include "foundation/logger.h"

namespace orvane {

namespace {

// A password line longer than this is taken for a wrong file (or an endless stream such as
// /dev/zero), not for a password.
constexpr std::size_t kMaxPasswordLine = 64 * 1024;

void drop_line_ending(SecretString& line) {
    // At most one carriage return goes, so a file with CRLF line endings gives the same password
    // as one with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Reads a descriptor up to its first line feed (or its end) in small steps, so nothing past the
// line is consumed from a pipe shared with others. `source` names it in failures.
SecretString read_first_line(int fd, const std::string& source) {
    SecretString line;
    line.reserve(128);
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw PasswordSourceError("Cannot read the password from " + source + ": " +
                                      std::strerror(errno));
        }
        // End of input closes the line just as a line feed does, so a file without a final line
        // break works and an empty source gives an empty password.
        if (got == 0 || byte == '\n') break;
        // Tested after the line feed: a line of exactly 65536 bytes passes and one more byte
        // throws. A trailing carriage return counts towards the limit.
        if (line.size() == kMaxPasswordLine) {
            throw PasswordSourceError("The password from " + source + " is longer than " +
                                      std::to_string(kMaxPasswordLine) + " bytes.");
        }
        line.push_back(byte);
    }
    drop_line_ending(line);
    return line;
}

// Echo goes off before the prompt appears, so nothing typed after it is ever shown; Ctrl-C or
// SIGTERM meanwhile turns it back on before the process ends.
SecretString prompt_hidden(const char* prompt) {
    termios saved{};
    const bool can_hide = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    std::optional<TerminalRestorer> restorer;
    if (can_hide) {
        // The handlers must be in place before echo goes off, or a signal between the two steps
        // would leave the terminal silent.
        restorer.emplace(STDIN_FILENO, saved);
        termios hidden = saved;
        // Only ECHO is cleared, so the terminal's own line editing, such as backspace, keeps
        // working.
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    SecretString password;
    try {
        password = read_first_line(STDIN_FILENO, "standard input");
    } catch (...) {
        if (can_hide) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
        throw;
    }
    // The destructor of restorer returns the signal handlers but not the terminal settings, so
    // echo is turned back on here and in the catch block above. The line break stands in for the
    // Enter that was not echoed.
    if (can_hide) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return password;
}

// Owns the descriptor and closes it at the end of the scope, also when an exception is thrown; a
// copy would close it twice.
class OpenDescriptor {
public:
    explicit OpenDescriptor(int fd) : fd_(fd) {}
    ~OpenDescriptor() { ::close(fd_); }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

SecretString resolve_password_argument(const std::string& value, bool confirm) {
    if (value != "-") return SecretString(value);
    if (!::isatty(STDIN_FILENO)) return read_first_line(STDIN_FILENO, "standard input");
    SecretString password = prompt_hidden("Password: ");
    if (confirm && prompt_hidden("Confirm password: ") != password) throw PasswordMismatch();
    return password;
}

SecretString read_password_file(const std::string& path) {
    const std::string source = "the password file '" + path + "'";
    // Pipes are welcome (`--password-file <(pass show x)`); a folder is not a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw PasswordSourceError("Cannot read the password file '" + path +
                                  "': " + std::strerror(errno));
    }
    const OpenDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        throw PasswordSourceError("The password file '" + path + "' is not a file.");
    }
    // 077 covers the group and other bits: 0640 & 077 is 040 and warns, 0600 gives 0. Pipes are
    // not checked, and the password is still read after the warning.
    if (S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
        const std::string warning = "The password file '" + path +
                                    "' can be read by other users; make it private (chmod 600).";
        logger().warning(warning);
        std::fprintf(stderr, "Warning: %s\n", warning.c_str());
    }
    return read_first_line(fd, source);
}

SecretString read_password_fd(long long fd) {
    const std::string source = "descriptor " + std::to_string(fd);
    // The range is tested first because the cast to int could turn a huge number into a valid
    // descriptor; F_GETFD then fails for one that is not open.
    if (fd < 0 || fd > INT_MAX || ::fcntl(static_cast<int>(fd), F_GETFD) < 0) {
        throw PasswordSourceError("Cannot read the password from " + source +
                                  ": it is not an open file descriptor.");
    }
    // The descriptor is owned from here on, so the caller cannot read from it again.
    const OpenDescriptor descriptor(static_cast<int>(fd));
    return read_first_line(descriptor.get(), source);
}

std::optional<SecretString> password_from_options(const ParsedArgs& args, bool confirm) {
    if (const auto value = args.text("password")) return resolve_password_argument(*value, confirm);
    if (const auto path = args.text("password_file")) return read_password_file(*path);
    if (args.has("password_fd")) return read_password_fd(args.integer("password_fd"));
    return std::nullopt;
}

SecretString key_password_from_options(const ParsedArgs& args, const std::string& key_file) {
    if (const auto path = args.text("key_password_file")) return read_password_file(*path);
    if (args.has("key_password_fd")) return read_password_fd(args.integer("key_password_fd"));
    // isatty comes first, so without a terminal the key file is not examined and the result is an
    // empty password.
    if (!::isatty(STDIN_FILENO) || !key_file_is_protected(key_file)) return {};
    const std::string prompt =
        "Password for " + std::filesystem::path(key_file).filename().string() + ": ";
    return prompt_hidden(prompt.c_str());
}

}  // namespace orvane
