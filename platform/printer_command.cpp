// Printer commands: the first-word check and the start with captured output.
#include "printer_command.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Words /bin/sh runs itself: keywords and the builtins of POSIX and dash.
constexpr std::string_view shell_words[] = {
    "!", "{", "}", "case", "do", "done", "elif", "else", "esac", "fi", "for", "if", "in",
    "then", "until", "while", ".", ":", "[", "alias", "bg", "break", "cd", "command",
    "continue", "echo", "eval", "exec", "exit", "export", "false", "fc", "fg", "getopts",
    "hash", "jobs", "kill", "local", "printf", "pwd", "read", "readonly", "return", "set",
    "shift", "test", "times", "trap", "true", "type", "ulimit", "umask", "unalias", "unset",
    "wait",
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Characters that end a plain word.
bool ends_word(char c) { return is_space(c) || std::strchr(";&|<>()", c) != nullptr; }

// Characters after which only the shell knows what the word becomes.
bool expands(char c) { return std::strchr("\"'`$\\*?[~", c) != nullptr; }

bool executable_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// NAME=VALUE before the program: an assignment the shell makes for it.
bool is_assignment(std::string_view word) {
    size_t eq = word.find('=');
    if (eq == 0 || eq == word.npos) return false;
    for (size_t i = 0; i < eq; ++i) {
        char c = word[i];
        bool ok = c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (i > 0 && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

bool found_on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        std::string candidate = dir.empty() ? std::string(name) : std::string(dir) + "/" + std::string(name);
        if (executable_file(candidate)) return true;
        if (colon == dirs.npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace

std::string printer_command_problem(const std::string& command) {
    std::string_view rest = command;
    for (;;) {
        while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
        size_t end = 0;
        while (end < rest.size() && !ends_word(rest[end]) && !expands(rest[end])) ++end;
        std::string_view word = rest.substr(0, end);
        // A word the shell expands, a redirection or a subshell first: its judgement.
        if (word.empty() || (end < rest.size() && expands(rest[end]))) return "";
        if (is_assignment(word)) {
            rest.remove_prefix(end);
            continue;
        }
        if (std::find(std::begin(shell_words), std::end(shell_words), word) != std::end(shell_words))
            return "";
        std::string name(word);
        if (name.find('/') != name.npos) {
            struct stat st;
            if (stat(name.c_str(), &st) != 0) return name + ": no such program";
            if (!executable_file(name)) return name + ": not an executable file";
            return "";
        }
        return found_on_path(name) ? "" : name + ": no such program on PATH";
    }
}

PrinterCommand printer_command_start(const std::string& command, std::string& why) {
    PrinterCommand c;
    why = printer_command_problem(command);
    if (!why.empty()) return c;

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    int output = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (output < 0) {
        std::string name = folder + "/quorvex-printer-XXXXXX";
        output = mkostemp(name.data(), O_CLOEXEC);
        if (output >= 0) unlink(name.c_str());
    }
    if (output < 0) {
        why = "no temporary file for its output in " + folder + ": " + std::strerror(errno);
        return c;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        close(output);
        return c;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    // The command starts with no signal blocked and SIGPIPE at its default,
    // whatever the program's threads have set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, pipe_only;
    sigemptyset(&none);
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &pipe_only);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        why = std::string("/bin/sh cannot start: ") + std::strerror(rc);
        close(fds[1]);
        close(output);
        return c;
    }
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    c.pid = pid;
    c.input = fds[1];
    c.output = output;
    return c;
}

std::string printer_command_output(int output, size_t limit) {
    if (output < 0) return "";
    struct stat st;
    if (fstat(output, &st) != 0 || st.st_size <= 0) return "";
    off_t size = st.st_size;
    off_t from = size > off_t(limit) ? size - off_t(limit) : 0;
    std::string text(size_t(size - from), '\0');
    ssize_t n = pread(output, text.data(), text.size(), from);
    text.resize(n > 0 ? size_t(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}
