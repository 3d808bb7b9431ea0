// Turbo C's spawnl and spawnv (<process.h>): a program named by its DOS
// name, inside a drive, started directly (no shell) and waited for.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dos_files.h"
#include "dos_names.h"
#include "machine.h"
#include "weak.h"

#include "process.h"

extern char** environ;

QUORVEX_DOS_WEAK int spawnv(int mode, const char* path, char* const argv[]) {
    if (mode != P_WAIT) {
        errno = EINVAL;
        return -1;
    }
    if (!path || !argv) return dos_result(doserr::path_not_found);
    int folder = -1;
    std::string name;
    {
        PcEntry entry;
        DosPath p = dos_resolve(path, DosNameUse::file, false);
        if (p.error) return dos_result(p.error);
        if (p.device != DosDevice::none || !p.found) return dos_result(doserr::file_not_found);
        struct stat st;
        if (fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
            errno = EACCES;
            return -1;
        }
        folder = dup(p.folder);
        name = p.name;
    }
    if (folder < 0) return -1;
    // What the program wrote so far is out before the other one writes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(folder);
        return -1;
    }
    if (pid == 0) {
        // execveat never follows a link at the name, so nothing outside the drive runs.
        syscall(SYS_execveat, folder, name.c_str(), argv, environ, AT_SYMLINK_NOFOLLOW);
        _exit(127);
    }
    close(folder);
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

QUORVEX_DOS_WEAK int spawnl(int mode, const char* path, const char* arg0, ...) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(arg0));
    va_list ap;
    va_start(ap, arg0);
    if (arg0)
        while (char* a = va_arg(ap, char*)) argv.push_back(a);
    va_end(ap);
    argv.push_back(nullptr);
    return spawnv(mode, path, argv.data());
}
