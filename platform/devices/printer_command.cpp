// Printer commands: the first-word check and the start with captured output.
#include "printer_command.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <ctime>
#include <unistd.h>

#include "far_views.h"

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

namespace {

// The process groups of the commands that may still run (0: a free slot).
constexpr int max_groups = 16;
std::atomic<pid_t> live_groups[max_groups];

void remember_group(pid_t group) {
    for (auto& slot : live_groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, group)) return;
    }
}

void forget_group(pid_t group) {
    for (auto& slot : live_groups) {
        pid_t was = group;
        slot.compare_exchange_strong(was, 0);
    }
}

// Whether anything of the group is left (zombies too, until reaped).
bool group_alive(pid_t group) { return kill(-group, 0) == 0 || errno == EPERM; }

// The ways out that end the program at once: the groups end first, then the
// action that was there before runs.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_action[65];
std::atomic<bool> handlers_installed{false};

void on_ending(int sig, siginfo_t* info, void*) {
    if (far_fault_first_touch(sig, info)) return;  // a far constant's first touch, no crash
    int saved = errno;
    printer_groups_end_now();
    sigaction(sig, &previous_action[sig], nullptr);
    // A fault raised by the processor repeats on return and meets the
    // previous action; anything else is raised again for it.
    bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info && info->si_code > 0;
    if (!fault) raise(sig);
    errno = saved;
}

void install_ending_handlers() {
    if (handlers_installed.exchange(true)) return;
    for (int sig : ending_signals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0) continue;
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;  // ignored stays ignored
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = on_ending;
        sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, &previous_action[sig]);
    }
}

}  // namespace

struct CommandOutput::State {
    mutable std::mutex mutex;
    std::string head;      // the first `kept` bytes
    std::string tail;      // the latest bytes after them (at most 2 x kept, trimmed to kept)
    uint64_t total = 0;
    int read_end = -1;
    int stop[2] = {-1, -1};
    std::thread thread;

    void take(const char* p, size_t n) {
        std::lock_guard lock(mutex);
        total += n;
        size_t to_head = std::min(n, kept - std::min(kept, head.size()));
        head.append(p, to_head);
        tail.append(p + to_head, n - to_head);
        if (tail.size() > 2 * kept) tail.erase(0, tail.size() - kept);
    }

    void run() {
        char buf[16384];
        for (;;) {
            pollfd fds[2] = {{read_end, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            bool stopping = fds[1].revents != 0;
            // What is in the pipe already is read also when stopping.
            for (;;) {
                ssize_t got = ::read(read_end, buf, sizeof buf);
                if (got > 0) {
                    take(buf, size_t(got));
                    if (!stopping) break;
                    continue;
                }
                if (got == 0) return;  // every writer has gone
                if (errno == EINTR) continue;
                if (errno == EAGAIN) break;
                return;
            }
            if (stopping) return;
        }
    }
};

CommandOutput::CommandOutput(int read_end) : state_(std::make_shared<State>()) {
    state_->read_end = read_end;
    fcntl(read_end, F_SETFL, fcntl(read_end, F_GETFL) | O_NONBLOCK);
    if (pipe2(state_->stop, O_CLOEXEC) != 0) {
        ::close(read_end);
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        state_->thread = std::thread([s = state_.get()] { s->run(); });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        for (int fd : {read_end, state_->stop[0], state_->stop[1]}) ::close(fd);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

CommandOutput::~CommandOutput() {
    stop();
    for (int fd : {state_->read_end, state_->stop[0], state_->stop[1]})
        if (fd >= 0) ::close(fd);
}

void CommandOutput::stop() {
    if (!state_->thread.joinable()) return;
    char c = 1;
    ssize_t ignored = ::write(state_->stop[1], &c, 1);
    (void)ignored;
    state_->thread.join();
}

uint64_t CommandOutput::total() const {
    std::lock_guard lock(state_->mutex);
    return state_->total;
}

std::string CommandOutput::text() const {
    std::lock_guard lock(state_->mutex);
    std::string out = state_->head;
    const std::string& tail = state_->tail;
    const size_t shown_tail = std::min(tail.size(), kept);
    const uint64_t left_out = state_->total - state_->head.size() - shown_tail;
    if (left_out > 0) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += "[... " + std::to_string(left_out) + " bytes left out ...]\n";
    }
    out.append(tail, tail.size() - shown_tail, shown_tail);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

PrinterCommand printer_command_start(const std::string& command, std::string& why) {
    PrinterCommand c;
    why = printer_command_problem(command);
    if (!why.empty()) return c;

    int capture[2];
    if (pipe2(capture, O_CLOEXEC) != 0) {
        why = std::string("no pipe for its output: ") + std::strerror(errno);
        return c;
    }
    int output = capture[1];
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        close(output);
        close(capture[0]);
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
    // A process group of its own: what it starts ends with it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    close(output);  // the command holds the write end of its output now
    if (rc != 0) {
        why = std::string("/bin/sh cannot start: ") + std::strerror(rc);
        close(fds[1]);
        close(capture[0]);
        return c;
    }
    install_ending_handlers();
    remember_group(pid);
    try {
        c.output = std::make_shared<CommandOutput>(capture[0]);
    } catch (const std::exception& e) {
        printer_command_end_group(pid, 100);
        waitpid(pid, nullptr, 0);
        close(fds[1]);
        why = std::string("no thread for its output: ") + e.what();
        return c;
    }
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    c.pid = pid;
    c.input = fds[1];
    return c;
}

bool printer_command_end_group(pid_t group, int64_t wait_ms) {
    if (group <= 0) return false;
    bool killed = false;
    if (kill(-group, SIGTERM) == 0) {
        for (int64_t waited = 0; group_alive(group) && waited < wait_ms; waited += 5) usleep(5000);
        if (group_alive(group)) {
            kill(-group, SIGKILL);
            killed = true;
        }
    }
    forget_group(group);
    return killed;
}

void printer_groups_end_now() {
    bool any = false;
    for (auto& slot : live_groups) {
        pid_t g = slot.load();
        if (g > 0 && kill(-g, SIGTERM) == 0) any = true;
    }
    if (!any) return;
    for (int i = 0; i < 40; ++i) {
        bool alive = false;
        for (auto& slot : live_groups)
            if (pid_t g = slot.load(); g > 0 && group_alive(g)) alive = true;
        if (!alive) break;
        timespec ts{0, 5000000};
        nanosleep(&ts, nullptr);
    }
    for (auto& slot : live_groups) {
        pid_t g = slot.exchange(0);
        if (g > 0) kill(-g, SIGKILL);
    }
}
