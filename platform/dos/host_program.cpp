#include "host_program.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int dos_run_host_program(int folder, const std::string& name, char* const argv[], int in_fd, int out_fd) {
    // What the program wrote so far is out before the other one writes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (in_fd >= 0) dup2(in_fd, 0);
        if (out_fd >= 0) dup2(out_fd, 1);
        // execveat never follows a link at the name.
        syscall(SYS_execveat, folder, name.c_str(), argv, environ, AT_SYMLINK_NOFOLLOW);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 127) {
            errno = EACCES;  // the host could not run it
            return -1;
        }
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}
