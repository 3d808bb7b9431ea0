// Standard input as the DOS console (see dos_console_input.h).
//
// DOS typed a line only when the program read handle 0; keys typed before
// stayed in the BIOS buffer for getch and the like. So the PC must not read
// ahead into the pipe: it types a line only while one of the program's
// threads is blocked reading the pipe. Nothing in a pipe tells its writer
// that a reader waits, and catching the C library's readers (read, the
// stdio underflow that scanf, getchar, fgets and std::cin share) by
// interposing symbols misses glibc's calls from inside itself. The kernel
// does tell: /proc/self/task/TID/syscall names the system call a thread is
// blocked in and its arguments. A watcher thread looks there (the main
// thread every 50 ms, every thread twice a second) for a read or readv of a
// descriptor that is this pipe, with nothing in the pipe, and then types a line on the PC under the PC lock, as any service
// does, so it never races the program's own calls of the PC. Each look
// costs a few system calls; a program that never reads standard input
// pays that and nothing else.
#include "dos_console_input.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <stdexcept>
#include <stdio_ext.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "dos_console_output.h"
#include "inert_text.h"
#include "machine.h"

namespace {

// The main thread, where programs read standard input, is looked at every
// 50 ms; every thread every tenth look (reading a thread's system call
// costs the kernel a wait for it to be off the processor).
constexpr int look_every_ms = 50;
constexpr int all_threads_every = 10;
constexpr size_t line_room = 127;  // DOS read handle 0 through a 128-byte buffer, CR included

// 0: fd 0 is the program's own; 1: the console has it; 2: given back.
std::atomic<int> state{0};
std::atomic<int> saved_in{-1};    // the real fd 0 (-1: it was closed)
std::atomic<int> pipe_write{-1};  // the PC's end of the pipe behind fd 0
std::atomic<int> stop_write{-1};  // wakes the watcher to end
int pipe_read = -1;               // the program's end, as fd 0 got it (watcher only)
dev_t pipe_dev = 0;
ino_t pipe_ino = 0;

// Whether fd is the console's pipe.
bool is_the_pipe(long fd) {
    if (fd < 0 || fd > 1 << 20) return false;
    struct stat st{};
    return fstat(int(fd), &st) == 0 && st.st_ino == pipe_ino && st.st_dev == pipe_dev;
}

// Whether the thread `tid` is blocked reading the console's pipe.
bool thread_reads_the_pipe(const char* tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/syscall", tid);
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[256];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = 0;
    // "NR ARG0 ARG1 ...": the call's number, then its arguments in hexadecimal.
    char* end = nullptr;
    long nr = std::strtol(text, &end, 10);
    if (end == text) return false;  // "running"
    if (nr != SYS_read && nr != SYS_readv) return false;
    long arg0 = std::strtol(end, nullptr, 16);
    return is_the_pipe(arg0);
}

// Whether some thread of the program (not this one; with all_threads
// false, the main thread) is blocked reading the pipe while nothing waits
// in it.
bool program_waits_for_a_line(bool all_threads) {
    int pending = 0;
    if (ioctl(pipe_read, FIONREAD, &pending) != 0 || pending > 0) return false;
    if (!all_threads) {
        char main_tid[24];
        std::snprintf(main_tid, sizeof main_tid, "%d", int(getpid()));
        return thread_reads_the_pipe(main_tid);
    }
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    const long self = syscall(SYS_gettid);
    bool waiting = false;
    while (dirent* e = readdir(tasks)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        if (std::strtol(e->d_name, nullptr, 10) == self) continue;
        if (thread_reads_the_pipe(e->d_name)) {
            waiting = true;
            break;
        }
    }
    closedir(tasks);
    return waiting;
}

// Types one line on the PC and hands it to the program; true when it ended
// the input (Ctrl+Z).
bool type_a_line() {
    PcEntry entry;  // the prompt the program printed is on the screen first
    if (!machine_if_booted() || state.load() != 1) return false;
    std::string line = dos_console_line(line_room, "a line (standard input)");
    int out = pipe_write.load();
    if (out < 0) return false;
    size_t eof = line.find('\x1a');
    if (eof == line.npos) {
        line += '\n';  // a DOS C runtime's text mode reads CR LF as "\n"
        write_all(out, line.data(), line.size());
        return false;
    }
    write_all(out, line.data(), eof);
    return true;
}

void watcher_loop(int stop_read) {
    for (unsigned look = 0;; ++look) {
        pollfd p{stop_read, POLLIN, 0};
        int n = ::poll(&p, 1, look_every_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n != 0) break;
        if (state.load() != 1 || !program_waits_for_a_line(look % all_threads_every == 0)) continue;
        if (type_a_line()) {
            // End of file: the program reads what is left and then 0 from
            // here on.
            int out = pipe_write.exchange(-1);
            if (out >= 0) ::close(out);
        }
    }
    ::close(stop_read);
    ::close(pipe_read);
}

// A redirected standard input (a file, a pipe, a socket) stays the program's.
bool redirected(int fd) {
    struct stat st{};
    if (fstat(fd, &st) != 0) return false;  // closed: the console gives it
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

}  // namespace

void console_input_start() {
    if (state.load() == 1 || redirected(0)) return;
    // Without the kernel's word on who waits there is no way to type only
    // when the program reads: fd 0 stays as it is.
    if (access("/proc/self/task", R_OK) != 0) return;

    int in[2] = {-1, -1}, stop[2] = {-1, -1};
    auto undo = [&](const char* what) {
        int error = errno;
        for (int fd : {in[0], in[1], stop[0], stop[1]})
            if (fd >= 0) ::close(fd);
        throw std::runtime_error(std::string("cannot take standard input to the keyboard: ") + what + ": " +
                                 std::strerror(error));
    };
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(stop, O_CLOEXEC) != 0) undo("pipe");
    struct stat st{};
    if (fstat(in[0], &st) != 0) undo("fstat");
    // A line goes into an empty pipe: the write never waits.
    if (fcntl(in[1], F_SETFL, O_NONBLOCK) != 0) undo("fcntl");
    int real = fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: fd 0 was closed
    pipe_read = in[0];
    pipe_dev = st.st_dev;
    pipe_ino = st.st_ino;

    // Everything is in place before the watcher starts (it closes these
    // descriptors when it ends).
    saved_in.store(real);
    pipe_write.store(in[1]);
    stop_write.store(stop[1]);
    dup2(in[0], 0);
    state.store(1);

    sigset_t all, old;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        std::thread(watcher_loop, stop[0]).detach();
    } catch (const std::exception&) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        state.store(0);
        if (real >= 0) {
            dup2(real, 0);
            ::close(real);
        } else {
            ::close(0);
        }
        saved_in.store(-1);
        pipe_write.store(-1);
        stop_write.store(-1);
        errno = EAGAIN;
        undo("thread");
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // A line-buffered stdin makes glibc flush stdout before it reads, so a
    // prompt without a newline shows before the line is typed.
    // (Only while stdin has no buffer yet: it was not read before.)
    if (__fbufsize(stdin) == 0) std::setvbuf(stdin, nullptr, _IOLBF, BUFSIZ);
}

void console_input_release() {
    int expected = 1;
    if (!state.compare_exchange_strong(expected, 2)) return;
    int real = saved_in.exchange(-1);
    if (real >= 0) {
        dup2(real, 0);
        ::close(real);
    } else {
        ::close(0);
    }
    // The PC's end stays open: a thread blocked on the pipe goes on waiting
    // rather than running on into a program that is ending.
    pipe_write.store(-1);
    int stop = stop_write.exchange(-1);
    if (stop >= 0) {
        char c = 1;
        ssize_t ignored = ::write(stop, &c, 1);
        (void)ignored;
        ::close(stop);
    }
}
