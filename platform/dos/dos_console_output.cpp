// Standard output and standard error as the DOS console (see
// dos_console_output.h).
//
// Bytes pass three places: one pipe behind both fds 1 and 2 (so that the
// screen shows them in the order the program wrote them), a queue in memory
// (filled by the reader thread and by every pump), and the screen. The
// queue, the tail of the latest bytes and the pipe's read end are guarded by
// a spin flag rather than a mutex, so that a crash handler can take it (with
// a bounded wait) and write out what explains the crash.
#include "dos_console_output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "bios_data_area.h"
#include "console_transcript.h"
#include "crash_report.h"
#include "far_views.h"
#include "dos_console_input.h"
#include "host/terminal_signals.h"
#include "inert_text.h"
#include "machine.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace {

constexpr size_t queue_capacity = 256 * 1024;  // bytes not yet on the screen
constexpr size_t tail_capacity = 16 * 1024;    // the latest bytes, on the screen or not
// The teletype's bell as the AT BIOS sounds it: 896 Hz for 31/64 second.
constexpr double beep_hz = 1193182.0 / 1331;
constexpr int64_t beep_ms = 31 * 1000 / 64;

// A byte ring that drops its oldest bytes when more come than it holds.
template <size_t N>
struct Ring {
    char data[N] = {};  // initialised: a constant initialisation, done before any constructor runs
    size_t start = 0;
    size_t len = 0;

    void clear() { start = len = 0; }
    size_t room() const { return N - len; }
    void push(const char* p, size_t n) {
        if (n >= N) {
            p += n - N;
            n = N;
        }
        if (n > room()) {
            size_t drop = n - room();
            start = (start + drop) % N;
            len -= drop;
        }
        for (size_t i = 0; i < n; ++i) data[(start + len + i) % N] = p[i];
        len += n;
    }
    size_t take(char* out, size_t max) {
        size_t n = len < max ? len : max;
        for (size_t i = 0; i < n; ++i) out[i] = data[(start + i) % N];
        start = (start + n) % N;
        len -= n;
        return n;
    }
    // Writes every byte to fd with write() (async-signal-safe), inert when
    // fd is a terminal; keeps them.
    void write_to(int fd) const;
};

// On a terminal the bytes are made inert (inert_text.h): what the program
// printed is read there as text, outside the PC's screen.
template <size_t N>
void Ring<N>::write_to(int fd) const {
    InertWriter w(fd, fd_is_terminal(fd));
    size_t first = len < N - start ? len : N - start;
    w.put(data + start, first);
    w.put(data, len - first);
}

// 0: fds 1 and 2 are the program's own; 1: they go to the console; 2: given back.
std::atomic<int> state{0};
std::atomic<bool> crashing{false};
std::atomic<int> saved_fd[3] = {-1, -1, -1};  // the real fds 1 and 2, kept aside
std::atomic<int> stop_fd{-1};                 // write end: wakes the reader thread to end
std::atomic<bool> taken[3] = {false, false, false};  // fds 1 and 2 the console took

// Guarded by `busy`.
std::atomic_flag busy = ATOMIC_FLAG_INIT;
int pipe_read = -1;  // read end of the pipe behind fds 1 and 2
Ring<queue_capacity> queued;
Ring<tail_capacity> tail;

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int max_signal = 65;
struct sigaction previous[max_signal];

void lock_busy() {
    while (busy.test_and_set(std::memory_order_acquire)) sched_yield();
}

// For the crash paths: waits at most about 200 ms (the holder may be the
// thread that crashed). True when the flag was taken.
bool lock_busy_bounded() {
    for (int i = 0; i < 200; ++i) {
        if (!busy.test_and_set(std::memory_order_acquire)) return true;
        timespec ts{0, 1000000};
        nanosleep(&ts, nullptr);
    }
    return false;
}

void unlock_busy() { busy.clear(std::memory_order_release); }

// Empties the pipe into the queue and the tail. Holds `busy`. Async-signal-safe.
void read_pipe_locked() {
    if (pipe_read < 0) return;
    char buf[4096];
    for (;;) {
        ssize_t got = ::read(pipe_read, buf, sizeof buf);
        if (got > 0) {
            queued.push(buf, size_t(got));
            tail.push(buf, size_t(got));
            console_transcript_copy(buf, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
}

void on_crash_signal(int sig, siginfo_t* info, void*);

// Puts back the handlers that were there before start, where ours are still in place.
void uninstall_handlers() {
    for (int sig : crash_signals) {
        struct sigaction now;
        if (sigaction(sig, nullptr, &now) != 0) continue;
        if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == on_crash_signal) sigaction(sig, &previous[sig], nullptr);
    }
}

void install_handlers() {
    for (int sig : crash_signals) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = on_crash_signal;
        // On the alternate stack: after a stack overflow there is no other.
        sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, &previous[sig]);
    }
}

// Every crash path: the terminal is given back first (which releases the
// console too), so that what standard error said is written after it.
void crash_release() {
    console_output_crash();
    terminal_restore_now();
    console_output_release();
}

void on_crash_signal(int sig, siginfo_t* info, void*) {
    if (far_fault_first_touch(sig, info)) return;  // a far constant's first touch, no crash
    int saved = errno;
    crash_release();
    crash_describe(sig, info);
    uninstall_handlers();  // the release did, unless it had nothing to give back
    // A fault raised by the processor repeats on return and meets the
    // previous action with its true details; anything else is raised again.
    bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && info && info->si_code > 0;
    if (!fault) raise(sig);
    errno = saved;
}

void on_sanitizer_death() { crash_release(); }

// A sanitizer that finds an error writes its report to fd 2 and ends the
// program with _exit, after its death callback. Each runtime that is loaded
// as a library of its own (GCC's libasan and libubsan, libtsan) keeps its
// own callback; a runtime linked into the program (clang's) is reached
// through the weak symbol.
void hook_sanitizer_deaths() {
    using SetCallback = void (*)(void (*)(void));
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(on_sanitizer_death);
    // Without any runtime loaded the search of the library folders below
    // (each dlopen opens files even with RTLD_NOLOAD) is left out.
    if (dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback") == nullptr) return;
    for (const char* runtime : {"libasan.so.8", "libubsan.so.1", "libtsan.so.2", "libasan.so.6", "libtsan.so.0"}) {
        void* lib = dlopen(runtime, RTLD_NOW | RTLD_NOLOAD);
        if (!lib) continue;
        if (auto set = reinterpret_cast<SetCallback>(dlsym(lib, "__sanitizer_set_death_callback"))) set(on_sanitizer_death);
        dlclose(lib);
    }
}

// ThreadSanitizer reports a race and goes on, so its report would end up
// on the PC's screen: it goes straight to the real standard error instead,
// unless its options send the reports to files (log_path) already.
// (AddressSanitizer and UndefinedBehaviorSanitizer end the program after
// their report, which the death callback writes again.)
void point_thread_sanitizer_reports([[maybe_unused]] int fd) {
#ifdef __SANITIZE_THREAD__
    if (const char* options = std::getenv("TSAN_OPTIONS"); options && std::strstr(options, "log_path="))
        return;
    using SetFd = void (*)(void*);
    SetFd set = __sanitizer_set_report_fd;
    for (const char* runtime : {"libtsan.so.2", "libtsan.so.0"}) {
        void* lib = dlopen(runtime, RTLD_NOW | RTLD_NOLOAD);
        if (!lib) continue;
        if (auto found = reinterpret_cast<SetFd>(dlsym(lib, "__sanitizer_set_report_fd"))) set = found;
        dlclose(lib);
    }
    if (set && fd >= 0) set(reinterpret_cast<void*>(uintptr_t(fd)));
#endif
}

// Empties the pipe as bytes come, so the program never waits on a full
// pipe. When the queue fills while nobody pumps, it pumps itself (or, with
// the program inside the PC, the oldest bytes go, as if scrolled away).
void reader_loop(int read_end, int stop_r) {
    bool open = true;
    for (;;) {
        pollfd fds[2] = {{open ? read_end : -1, POLLIN, 0}, {stop_r, POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Only the stop pipe ends the loop, so that its read end is still
        // open when the release writes to it (a write to a pipe without a
        // reader would raise SIGPIPE in the program).
        if (fds[1].revents) break;
        // A pipe whose writers have all gone (the program closed fds 1 and
        // 2) is left alone: poll would report it for ever.
        if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) open = false;
        lock_busy();
        bool full = queued.room() < 4096;
        unlock_busy();
        if (full) console_pump();
        lock_busy();
        if (state.load() == 1) read_pipe_locked();
        unlock_busy();
    }
    lock_busy();
    ::close(read_end);
    ::close(stop_r);
    unlock_busy();
}

void close_quietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Flushes a stdio stream unless another thread is using it right now.
void flush_if_free(FILE* f) {
    if (ftrylockfile(f) != 0) return;
    fflush_unlocked(f);
    funlockfile(f);
}

void beep_start(Machine& m) {
    if (m.speaker_on || m.console_beep_on) return;  // the program's own tone, or a beep already sounding
    m.host->speaker(true, beep_hz);
    m.console_beep_on = true;
    m.console_beep_off_ms = m.host->clock_ms() + beep_ms;
}

void beep_check(Machine& m) {
    if (!m.console_beep_on) return;
    if (m.speaker_on) {  // the program took the speaker over
        m.console_beep_on = false;
        return;
    }
    if (m.host->clock_ms() < m.console_beep_off_ms) return;
    m.host->speaker(false, 0);
    m.console_beep_on = false;
}

int cursor_col(Machine&) { return pcmem::read_byte(FarPtr{bda::segment, bda::cursor_pos}); }

// One byte as the DOS console writes it.
void console_byte(Machine& m, uint8_t b) {
    switch (b) {
    case '\n':  // the C runtime's text mode makes a line feed CR LF
        video_teletype('\r');
        video_teletype('\n');
        break;
    case '\t':  // spaces up to the next multiple of 8 columns
        for (int i = 0; i < 8; ++i) {
            video_teletype(' ');
            if (cursor_col(m) % 8 == 0) break;
        }
        break;
    case 0x07:
        beep_start(m);
        break;
    default:  // CR, BS (back without erasing) and every glyph of code page 437
        video_teletype(b);
        break;
    }
}

}  // namespace

namespace {

// A stream redirected to a file, a pipe or a socket.
bool redirected(int fd) {
    struct stat st{};
    if (fstat(fd, &st) != 0) return false;
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

}  // namespace

void console_output_start(bool keep_redirected) {
    if (state.load() == 1) return;
    for (int fd : {1, 2}) taken[fd].store(!(keep_redirected && redirected(fd)));
    if (!taken[1].load() && !taken[2].load()) return;
    lock_busy();
    for (int fd : {1, 2}) {
        int old = saved_fd[fd].exchange(-1);
        if (old >= 0) ::close(old);
    }
    unlock_busy();
    std::fflush(stdout);
    std::fflush(stderr);

    int out[2] = {-1, -1}, stop[2] = {-1, -1};
    auto undo = [&](const char* what) {
        int error = errno;
        for (int* fd : {&out[0], &out[1], &stop[0], &stop[1]}) close_quietly(*fd);
        throw std::runtime_error(std::string("cannot take standard output to the screen: ") + what + ": " +
                                 std::strerror(error));
    };
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(stop, O_CLOEXEC | O_NONBLOCK) != 0) undo("pipe");
    // The read end never blocks; the write end does, as a console does.
    if (fcntl(out[0], F_SETFL, O_NONBLOCK) != 0) undo("fcntl");
    int real_out = fcntl(1, F_DUPFD_CLOEXEC, 3);
    int real_err = fcntl(2, F_DUPFD_CLOEXEC, 3);

    lock_busy();
    pipe_read = out[0];
    queued.clear();
    tail.clear();
    unlock_busy();
    crashing.store(false);
    saved_fd[1].store(real_out);
    saved_fd[2].store(real_err);
    stop_fd.store(stop[1]);
    crash_stack_prepare();
    install_handlers();
    hook_sanitizer_deaths();
    point_thread_sanitizer_reports(real_err);  // that copy stays open after the release
    state.store(1);

    // The reader thread takes no asynchronous signals; they stay with the program's threads.
    sigset_t all, old;
    sigfillset(&all);
    for (int sig : crash_signals) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        std::thread(reader_loop, out[0], stop[0]).detach();
    } catch (const std::exception&) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        state.store(0);
        uninstall_handlers();
        lock_busy();
        pipe_read = -1;
        unlock_busy();
        for (int fd : {real_out, real_err})
            if (fd >= 0) ::close(fd);
        saved_fd[1].store(-1);
        saved_fd[2].store(-1);
        stop_fd.store(-1);
        errno = EAGAIN;
        undo("thread");
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);

    for (int fd : {1, 2})
        if (taken[fd].load()) dup2(out[1], fd);
    ::close(out[1]);
    // As on a terminal: a line shows when it is complete (and every pump
    // flushes). A stream the program made unbuffered stays so.
    if (__fbufsize(stdout) != 1 && !__flbf(stdout)) std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

bool console_output_pump_locked(Machine& m) {
    bool changed = false;
    if (state.load() == 1) {
        flush_if_free(stdout);
        flush_if_free(stderr);
        static char chunk[4096];  // guarded by the PC lock
        bool first = true;
        for (;;) {
            lock_busy();
            if (state.load() != 1) {
                unlock_busy();
                break;
            }
            if (first) read_pipe_locked();
            first = false;
            size_t n = queued.take(chunk, sizeof chunk);
            unlock_busy();
            if (n == 0) break;
            for (size_t i = 0; i < n; ++i) console_byte(m, uint8_t(chunk[i]));
            changed = true;
        }
    }
    beep_check(m);
    return changed;
}

void console_output_end_beep(Machine& m) {
    if (!m.console_beep_on) return;
    m.console_beep_on = false;
    if (!m.speaker_on) m.host->speaker(false, 0);
}

void console_output_crash() { crashing.store(true); }

void console_output_release() {
    console_input_release();
    int expected = 1;
    if (!state.compare_exchange_strong(expected, 2)) return;
    bool locked = lock_busy_bounded();
    for (int fd : {1, 2}) {
        if (!taken[fd].load()) continue;  // redirected: the program's all along
        int real = saved_fd[fd].load();
        if (real >= 0) dup2(real, fd);
        else ::close(fd);  // it was closed when the console took it
    }
    // What was written before the fds came back: on a crash the latest
    // bytes (whatever reached the screen may be the report that explains
    // it) go to standard error, else what never reached the screen goes to
    // standard output.
    read_pipe_locked();
    const bool transcribed = console_transcript_end();  // then every byte is on standard output already
    if (!crashing.load()) {
        if (!transcribed) queued.write_to(1);
    } else if (tail.len >= queued.len) {
        tail.write_to(2);
    } else {
        queued.write_to(2);
    }
    queued.clear();
    pipe_read = -1;  // the reader thread closes it
    if (locked) unlock_busy();
    uninstall_handlers();
    int stop = stop_fd.exchange(-1);
    if (stop >= 0) {
        char c = 1;
        ssize_t ignored = ::write(stop, &c, 1);
        (void)ignored;
        ::close(stop);
    }
}

namespace {

// Closes every descriptor but `a` and `b` (a < b): a few close_range
// calls, whatever the descriptor limit; one by one to 1024 on a kernel
// without it. Async-signal-safe.
void close_all_but(int a, int b) {
#ifdef SYS_close_range
    auto range = [](unsigned first, unsigned last) {
        return first > last || syscall(SYS_close_range, first, last, 0) == 0;
    };
    if (range(0, unsigned(a) - 1) && range(unsigned(a) + 1, unsigned(b) - 1) && range(unsigned(b) + 1, ~0u)) return;
#endif
    for (int fd = 0; fd < 1024; ++fd)
        if (fd != a && fd != b) ::close(fd);
}

// The relay's loop: async-signal-safe calls only (it runs in a child forked
// from a process with threads).
[[noreturn]] void relay(int from, int to) {
    close_all_but(std::min(from, to), std::max(from, to));
    fcntl(from, F_SETFL, fcntl(from, F_GETFL) & ~O_NONBLOCK);
    InertWriter w(to, fd_is_terminal(to));
    char buf[4096];
    for (;;) {
        ssize_t got = ::read(from, buf, sizeof buf);
        if (got > 0) {
            w.put(buf, size_t(got));
            w.finish();
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    w.finish();
    _exit(0);
}

}  // namespace

void console_output_release_at_end() {
    if (state.load() != 1) {
        console_output_release();
        return;
    }
    // The pipe's read end, kept past the release for the relay.
    lock_busy();
    int keep = pipe_read >= 0 ? fcntl(pipe_read, F_DUPFD_CLOEXEC, 3) : -1;
    unlock_busy();
    console_output_release();
    if (keep < 0) return;
    // What a child the program forked (or started) writes to its copy of
    // fds 1 and 2 after the program's end reaches the real standard output
    // (inert on a terminal): a relay process reads the pipe until every such
    // writer has gone, which is at once when there is none.
    // The program's own copies of the write end went back above: when the
    // pipe has hung up with nothing left in it, no child writes to it and no
    // relay is needed.
    pollfd ended{keep, POLLIN, 0};
    if (::poll(&ended, 1, 0) == 1 && (ended.revents & POLLHUP) && !(ended.revents & POLLIN)) {
        ::close(keep);
        return;
    }
    int out = 1;
    pid_t pid = fork();
    if (pid == 0) relay(keep, out);
    ::close(keep);
}

int console_real_fd(int fd) {
    if ((fd == 1 || fd == 2) && state.load() == 1 && taken[fd].load()) {
        int real = saved_fd[fd].load();
        if (real >= 0) return real;
    }
    return fd;
}

bool console_pump() {
    PcLock& lock = pc_lock();
    if (!lock.try_lock()) return false;
    bool changed = false;
    if (Machine* m = machine_if_booted()) changed = console_output_pump_locked(*m);
    lock.unlock();
    return changed;
}

void pc_report(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    if (size_t(n) < sizeof text) {
        write_all(console_real_fd(2), text, size_t(n));
        return;
    }
    // A long message (a refused setting's whole value) is written whole.
    std::string whole(size_t(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(whole.data(), whole.size(), format, args);
    va_end(args);
    write_all(console_real_fd(2), whole.data(), size_t(n));
}
