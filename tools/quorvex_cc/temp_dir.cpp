#include "temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
// calls that a signal handler may make; the folder is at most a few
// levels deep (the driver makes it), so the depth is bounded.
void remove_contents(int fd, int depth) {
    if (depth > 8) {
        close(fd);
        return;
    }
    DIR* d = fdopendir(fd);  // not listed as async-signal-safe, but only reads the descriptor
    if (!d) {
        close(fd);
        return;
    }
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (unlinkat(dirfd(d), e->d_name, 0) == 0) continue;
        const int sub = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
            remove_contents(sub, depth + 1);
            unlinkat(dirfd(d), e->d_name, AT_REMOVEDIR);
        }
    }
    closedir(d);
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
