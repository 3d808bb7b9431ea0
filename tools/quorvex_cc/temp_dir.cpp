#include "temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "options.h"

namespace qcc {
namespace {

// Set once before the handlers are installed; read by them.
char temp_path[4096];
volatile sig_atomic_t child_pid = 0;
bool keep = false;

// Removes the entries of the folder open as fd, then closes it. Only
// calls that a signal handler may make: the entries are read with the
// getdents64 system call into a buffer on the stack (fdopendir and readdir
// allocate). The folder is at most a few levels deep (the driver makes it),
// so the depth is bounded; the folder is read again from its start until a
// reading removes nothing, as a reading may skip what a removal moved.
void remove_contents(int fd, int depth) {
    if (depth > 8) {
        close(fd);
        return;
    }
    for (int pass = 0; pass < 64; ++pass) {
        bool removed = false;
        lseek(fd, 0, SEEK_SET);
        alignas(8) char buf[4096];
        for (;;) {
            const long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                const auto* e = reinterpret_cast<const dirent64*>(buf + at);
                at += e->d_reclen;
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                if (unlinkat(fd, e->d_name, 0) == 0) {
                    removed = true;
                    continue;
                }
                const int sub = openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    remove_contents(sub, depth + 1);
                    if (unlinkat(fd, e->d_name, AT_REMOVEDIR) == 0) removed = true;
                }
            }
        }
        if (!removed) break;
    }
    close(fd);
}

void remove_temp() {
    if (keep || temp_path[0] == '\0') return;
    const int fd = open(temp_path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) remove_contents(fd, 0);
    rmdir(temp_path);
}

void on_signal(int sig) {
    const pid_t pid = child_pid;
    if (pid > 0) {
        kill(pid, SIGTERM);
        int st;
        waitpid(pid, &st, 0);
    }
    remove_temp();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void set_running_child(pid_t pid) { child_pid = pid; }

std::filesystem::path make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string dir = base && *base ? base : "/tmp";
    if (dir.find_first_of("\"\\\n>") != std::string::npos) dir = "/tmp";  // written into #include lines
    std::string templ = dir + "/quorvex-cc.XXXXXX";
    if (templ.size() >= sizeof temp_path) templ = "/tmp/quorvex-cc.XXXXXX";
    // Signals wait until the folder's name is known to the handler.
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &old);
    if (!mkdtemp(templ.data())) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        fail("cannot make a private folder: " + std::string(std::strerror(errno)));
    }
    std::memcpy(temp_path, templ.c_str(), templ.size() + 1);
    keep = std::getenv("QUORVEX_CC_KEEP") != nullptr;
    std::atexit(remove_temp);
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        sigaction(s, nullptr, &before);
        if (before.sa_handler != SIG_IGN) sigaction(s, &sa, nullptr);  // nohup's SIGHUP stays ignored
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return templ;
}

}  // namespace qcc
