#include "cli/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace orvane {

namespace {

SecretString read_line(std::FILE* in) {
    SecretString line;
    line.reserve(128);
    for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Echo goes off before the prompt appears, so nothing typed after it is ever shown.
SecretString prompt_hidden(const char* prompt) {
    termios saved{};
    const bool can_hide = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (can_hide) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    SecretString password = read_line(stdin);
    if (can_hide) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return password;
}

}  // namespace

SecretString resolve_password_argument(const std::string& value, bool confirm) {
    if (value != "-") return SecretString(value);
    if (!::isatty(STDIN_FILENO)) return read_line(stdin);
    SecretString password = prompt_hidden("Password: ");
    if (confirm && prompt_hidden("Confirm password: ") != password) throw PasswordMismatch();
    return password;
}

}  // namespace orvane
