#include "terminal_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "crash_report.h"
#include "far_views.h"
#include "dos_console_output.h"

namespace {

constexpr size_t capacity = 1000;

struct Bytes {
    char data[capacity] = {};  // initialised: a constant initialisation, done before any constructor runs
    size_t len = 0;

    void set(std::string_view s) {
        len = std::min(s.size(), capacity);
        if (len > 0) std::memcpy(data, s.data(), len);
    }
};

// 0: not armed, 1: the program has the terminal, 2: handed back.
std::atomic<int> armed{0};
// Writes of the program's bytes to the terminal in progress.
std::atomic<int> writing{0};
std::atomic<bool> resize_seen{false};
std::atomic<bool> resumed_seen{false};
int tty_in = -1;   // modes
int tty_out = -1;  // bytes
int wake = -1;
termios original_mode;
termios raw_mode;
Bytes setup_bytes;
// Restore and resume bytes each come in two buffers: the main thread fills
// the idle one and then switches, so a handler always finds a complete string.
Bytes restore_bytes[2];
std::atomic<int> restore_current{0};
// Written after the setup bytes only on the way back from a suspension that
// gave the terminal back: what the restore bytes undid that is no mode
// (a push onto the terminal's stack of keyboard flags, popped by them).
Bytes resume_bytes[2];
std::atomic<int> resume_current{0};
// The terminal was given back for a suspension and not yet taken again.
std::atomic<bool> suspended_given_back{false};
bool atexit_registered = false;

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int max_signal = 65;
struct sigaction previous[max_signal];
bool installed[max_signal];

void write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // nothing more can be done from here
        }
        p += w;
        n -= size_t(w);
    }
}

void poke_wake() {
    if (wake >= 0) {
        char c = 1;
        ssize_t ignored = ::write(wake, &c, 1);
        (void)ignored;
    }
}

// A write in progress on another thread ends before the restore bytes go
// out. Bounded: the write may be on this very thread, which a signal
// interrupted. Async-signal-safe.
void wait_for_writers() {
    for (int i = 0; i < 100 && writing.load() > 0; ++i) {
        timespec ts{0, 1000000};
        nanosleep(&ts, nullptr);
    }
}

// cut_short: a signal may have stopped a write in the middle of an escape
// sequence, which CAN ends first. Only then: some terminals draw CAN as a glyph.
void give_back(bool cut_short) {
    if (cut_short) write_all(tty_out, "\x18", 1);
    const Bytes& b = restore_bytes[restore_current.load()];
    write_all(tty_out, b.data, b.len);
    // TCSAFLUSH also drops mouse reports still queued, which the shell would print.
    tcsetattr(tty_in, TCSAFLUSH, &original_mode);
}

// Both the SIGTSTP handler (once the stop is over) and the SIGCONT handler
// take the terminal again: the modes twice do no harm, the resume bytes are
// written once for each give-back.
void take_again() {
    tcsetattr(tty_in, TCSANOW, &raw_mode);
    write_all(tty_out, setup_bytes.data, setup_bytes.len);
    if (suspended_given_back.exchange(false)) {
        const Bytes& r = resume_bytes[resume_current.load()];
        write_all(tty_out, r.data, r.len);
    }
    resumed_seen.store(true);
    poke_wake();
}

void install(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = handler;
    // On the alternate stack: after a stack overflow there is no other.
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    struct sigaction old;
    if (sigaction(sig, &sa, &old) != 0) return;
    if (!installed[sig]) previous[sig] = old;
    installed[sig] = true;
}

void put_back(int sig) {
    if (!installed[sig]) return;
    sigaction(sig, &previous[sig], nullptr);
    installed[sig] = false;
}

void restore_now(bool cut_short) {
    int expected = 1;
    if (armed.compare_exchange_strong(expected, 2)) {
        wait_for_writers();
        give_back(cut_short);
    }
    console_output_release();  // the real standard output and error come back with the terminal
}

void on_ending(int sig, siginfo_t* info, void*) {
    if (far_fault_first_touch(sig, info)) return;  // a far constant's first touch, no crash
    int saved = errno;
    restore_now(true);
    crash_describe(sig, info);
    put_back(sig);
    // A fault raised by the processor repeats when the handler returns and
    // then meets the previous action with its true details; anything else
    // is raised again (it stays pending until this handler has returned).
    bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info && info->si_code > 0;
    if (!fault) raise(sig);
    errno = saved;
}

void on_resize(int, siginfo_t*, void*) {
    int saved = errno;
    resize_seen.store(true);
    poke_wake();
    errno = saved;
}

void on_suspend(int, siginfo_t*, void*) {
    int saved = errno;
    if (armed.load() == 1) {
        suspended_given_back.store(true);
        give_back(true);
    }
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    struct sigaction mine;
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    if (armed.load() == 1) take_again();
    errno = saved;
}

void on_continue(int, siginfo_t*, void*) {
    int saved = errno;
    if (armed.load() == 1) take_again();
    errno = saved;
}

void at_exit() { terminal_restore_now(); }

}  // namespace

void terminal_restore_arm(int in_fd, int out_fd, const termios& original, const termios& raw, std::string_view setup,
                          std::string_view restore, int wake_fd) {
    tty_in = in_fd;
    tty_out = out_fd;
    wake = wake_fd;
    original_mode = original;
    raw_mode = raw;
    setup_bytes.set(setup);
    resume_bytes[0].set({});
    resume_current.store(0);
    suspended_given_back.store(false);
    restore_bytes[0].set(restore);
    restore_current.store(0);
    armed.store(1);
    for (int sig : ending_signals) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        install(sig, on_ending);
    }
    crash_stack_prepare();
    for (int sig : crash_signals) install(sig, on_ending);
    install(SIGWINCH, on_resize);
    install(SIGTSTP, on_suspend);
    install(SIGCONT, on_continue);
    if (!atexit_registered) {
        std::atexit(at_exit);
        atexit_registered = true;
    }
}

void terminal_restore_update(std::string_view restore) {
    int next = 1 - restore_current.load();
    restore_bytes[next].set(restore);
    restore_current.store(next);
}

void terminal_resume_update(std::string_view resume) {
    int next = 1 - resume_current.load();
    resume_bytes[next].set(resume);
    resume_current.store(next);
}

void terminal_restore_now() { restore_now(false); }

bool terminal_output_begin() {
    // Counted before the look at `armed`: a give-back either sees this
    // write in progress or is seen by it.
    writing.fetch_add(1);
    if (armed.load() == 2) {
        writing.fetch_sub(1);
        return false;
    }
    return true;
}

void terminal_output_end() { writing.fetch_sub(1); }

void terminal_restore_disarm() {
    for (int sig = 1; sig < max_signal; ++sig) put_back(sig);
    int expected = 1;
    armed.compare_exchange_strong(expected, 0);
    expected = 2;
    armed.compare_exchange_strong(expected, 0);
}

bool terminal_take_resize() { return resize_seen.exchange(false); }

bool terminal_take_resumed() { return resumed_seen.exchange(false); }
