// Standard input as the DOS console (see dos_console_input.h).
//
// DOS typed a line only when the program read handle 0; keys typed before
// stayed in the BIOS buffer for getch and the like. So the PC must not read
// ahead into the pipe: it types a line only when the program reads and the
// pipe is empty. The program's readers tell it so themselves, on their own
// thread, without anyone looking from outside: the C library's stdin is a
// stream whose reads come here (scanf, getchar, fgets and the rest of
// stdio, and std::cin through it), and read, readv and __read_chk of fd 0
// are this file's own, which type the line and then read as the C library
// does. A program that never reads standard input pays nothing.
#include "dos_console_input.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <stdexcept>
#include <stdio_ext.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include "dos_console_output.h"

// std::cin and std::wcin as <iostream> declares them; <iostream> itself
// would give this library a dynamic initialiser.
namespace std {
extern istream cin;
extern wistream wcin;
}  // namespace std

#include "inert_text.h"
#include "machine.h"

namespace {

constexpr size_t line_room = 127;  // DOS read handle 0 through a 128-byte buffer, CR included

// 0: fd 0 is the program's own; 1: the console has it; 2: given back.
std::atomic<int> state{0};
std::atomic<int> saved_in{-1};    // the real fd 0 (-1: it was closed)
std::atomic<int> pipe_write{-1};  // the PC's end of the pipe behind fd 0
std::atomic<dev_t> pipe_dev{0};
std::atomic<ino_t> pipe_ino{0};

// The C library's own read and readv (or a sanitizer's, which stands in
// front of them), found once.
using ReadFn = ssize_t (*)(int, void*, size_t);
using ReadvFn = ssize_t (*)(int, const iovec*, int);
template <typename Fn>
Fn next_function(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
ssize_t library_read(int fd, void* buf, size_t n) {
    static const ReadFn next = next_function<ReadFn>("read");
    if (next) return next(fd, buf, n);
    return syscall(SYS_read, fd, buf, n);
}
ssize_t library_readv(int fd, const iovec* iov, int count) {
    static const ReadvFn next = next_function<ReadvFn>("readv");
    if (next) return next(fd, iov, count);
    return syscall(SYS_readv, fd, iov, count);
}

// Whether fd is the console's pipe (fd 0 while the console has it).
bool is_the_pipe(int fd) {
    if (state.load(std::memory_order_acquire) != 1) return false;
    struct stat st{};
    return fstat(fd, &st) == 0 && st.st_ino == pipe_ino.load() && st.st_dev == pipe_dev.load();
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

// The program is about to read the console's pipe: when nothing waits in it
// (and the input has not ended), a line is typed first.
void before_reading_the_pipe(int fd) {
    int pending = 0;
    if (pipe_write.load() < 0 || ioctl(fd, FIONREAD, &pending) != 0 || pending > 0) return;
    if (type_a_line()) {
        // End of file: the program reads what is left and then 0 from
        // here on.
        int out = pipe_write.exchange(-1);
        if (out >= 0) ::close(out);
    }
}

// The stream that stands for stdin while the console has fd 0.
ssize_t stream_read(void*, char* buf, size_t n) {
    if (is_the_pipe(0)) before_reading_the_pipe(0);
    for (;;) {
        ssize_t got = library_read(0, buf, n);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Makes stdin (and std::cin, std::wcin, which read through it) the stream
// above, with fd 0 as its file number, so fileno and isatty see fd 0.
void take_the_stdin_stream() {
    static FILE* stream = nullptr;
    if (stream) return;
    cookie_io_functions_t io{};
    io.read = stream_read;
    stream = fopencookie(nullptr, "r", io);
    if (!stream) return;  // stdin stays as it is: its reads are typed only through read
    stream->_fileno = 0;
    // Line-buffered, so glibc flushes stdout before it reads: a prompt
    // without a newline shows before the line is typed.
    std::setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
    stdin = stream;
    // Never freed: the streams may be read until the program's very end.
    static auto* narrow = new __gnu_cxx::stdio_sync_filebuf<char>(stream);
    static auto* wide = new __gnu_cxx::stdio_sync_filebuf<wchar_t>(stream);
    // The standard streams exist from here on (this may run before the
    // C++ library's own initialiser, which then finds them made).
    static std::ios_base::Init streams;
    std::cin.rdbuf(narrow);
    std::wcin.rdbuf(wide);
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
    int in[2] = {-1, -1};
    auto undo = [&](const char* what) {
        int error = errno;
        for (int fd : in)
            if (fd >= 0) ::close(fd);
        throw std::runtime_error(std::string("cannot take standard input to the keyboard: ") + what + ": " +
                                 std::strerror(error));
    };
    if (pipe2(in, O_CLOEXEC) != 0) undo("pipe");
    struct stat st{};
    if (fstat(in[0], &st) != 0) undo("fstat");
    // A line goes into an empty pipe: the write never waits.
    if (fcntl(in[1], F_SETFL, O_NONBLOCK) != 0) undo("fcntl");
    int real = fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: fd 0 was closed
    pipe_dev.store(st.st_dev);
    pipe_ino.store(st.st_ino);
    saved_in.store(real);
    pipe_write.store(in[1]);
    dup2(in[0], 0);
    ::close(in[0]);
    state.store(1, std::memory_order_release);
    // Only while stdin has no buffer yet: it was not read before.
    if (__fbufsize(stdin) == 0) take_the_stdin_stream();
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
}

// The C library's readers of fd 0 that the program calls itself. They type
// a line when the program reads the console's empty pipe, and then read as
// the C library does (a sanitizer's own read still stands in between).
extern "C" {

ssize_t read(int fd, void* buf, size_t n) {
    if (fd == 0 && is_the_pipe(0)) before_reading_the_pipe(0);
    return library_read(fd, buf, n);
}

ssize_t readv(int fd, const struct iovec* iov, int count) {
    if (fd == 0 && is_the_pipe(0)) before_reading_the_pipe(0);
    return library_readv(fd, iov, count);
}

// read as _FORTIFY_SOURCE calls it, with the size of the buffer.
ssize_t __read_chk(int fd, void* buf, size_t n, size_t room) {
    if (n > room) std::abort();  // as the C library's check ends the program
    return read(fd, buf, n);
}

}  // extern "C"
