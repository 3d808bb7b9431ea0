// Printer BIOS, interrupt 17h: LPT1-LPT3 (DX = 0-2) as the settings connect
// them, to nothing, a file or a command's standard input. The status comes
// back in AH:
//   01h  not attached (time-out), also for DX above 2
//   90h  the byte was taken (not busy, selected)
//   48h  the byte could not be written (I/O error, with the acknowledge bit
//        that makes the library's line printing routines report it)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos_console_output.h"
#include "host/headless_devices.h"
#include "machine.h"

extern char** environ;

namespace {

constexpr uint8_t status_timeout = 0x01;
constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_io_error = 0x48;

bool attached(const PrinterPort& p) { return p.setting.kind != PrinterSetting::Kind::none; }

// Opens the port's file or starts its command, on the first byte.
bool open_port(PrinterPort& p) {
    if (p.fd >= 0) return true;
    if (p.open_failed) return false;
    if (p.setting.kind == PrinterSetting::Kind::file) {
        p.fd = open(p.setting.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } else {
        // The command line is the user's own setting: /bin/sh runs it, with
        // the read end of a pipe as its standard input.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
            // What the command says goes to the real output, not the PC's console.
            posix_spawn_file_actions_adddup2(&actions, console_real_fd(1), 1);
            posix_spawn_file_actions_adddup2(&actions, console_real_fd(2), 2);
            const char* argv[] = {"/bin/sh", "-c", p.setting.target.c_str(), nullptr};
            pid_t pid;
            int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr,
                                 const_cast<char* const*>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            close(fds[0]);
            if (rc == 0) {
                p.child = pid;
                p.fd = fds[1];
            } else {
                close(fds[1]);
            }
        }
    }
    if (p.fd < 0) p.open_failed = true;
    return p.fd >= 0;
}

// Writes one byte. A command that has ended raises SIGPIPE on the write;
// the signal is blocked for the write and any pending one taken back, so
// the program is not killed and the write simply fails.
bool write_byte(PrinterPort& p, uint8_t byte) {
    sigset_t pipe_only, old;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    ssize_t n;
    do {
        n = write(p.fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EPIPE) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            timespec zero{0, 0};
            sigtimedwait(&pipe_only, nullptr, &zero);
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return n == 1;
}

uint8_t print_byte(Machine& m, int port, uint8_t byte) {
    if (port < 0 || port > 2) return status_timeout;
    std::optional<uint8_t> scripted = headless_printer_sent(*m.host, port, byte);
    PrinterPort& p = m.printers[port];
    uint8_t status = status_timeout;
    if (attached(p)) status = open_port(p) && write_byte(p, byte) ? status_ready : status_io_error;
    return scripted ? *scripted : status;
}

uint8_t port_status(Machine& m, int port) {
    if (port < 0 || port > 2) return status_timeout;
    if (auto scripted = headless_printer_status(*m.host, port)) return *scripted;
    const PrinterPort& p = m.printers[port];
    if (!attached(p)) return status_timeout;
    return p.open_failed ? status_io_error : status_ready;
}

}  // namespace

void printers_close(Machine& m) {
    for (PrinterPort& p : m.printers) {
        if (p.fd >= 0) close(p.fd);  // the command sees the end of its input
        p.fd = -1;
        if (p.child > 0) {
            int status;
            while (waitpid(p.child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        p.child = -1;
    }
}

void bios_printer(Regs& r, SegRegs&) {
    Machine& m = machine();
    int port = r.x.dx;
    switch (r.h.ah) {
    case 0x00:  // print the character AL on port DX
        r.h.ah = print_byte(m, port, r.h.al);
        break;
    case 0x01:  // initialise port DX
    case 0x02:  // read the status of port DX
        r.h.ah = port_status(m, port);
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}
