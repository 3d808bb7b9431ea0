// Turbo C's spawnl and spawnv (<process.h>): a program named by its DOS
// name, inside a drive, started directly (no shell) and waited for; and
// system(), a command line for the PC's COMMAND.COM.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "dos_files.h"
#include "command_interpreter.h"
#include "dos_names.h"
#include "host_program.h"
#include "machine.h"
#include "weak.h"

#include "process.h"

namespace {

// COMMAND.COM by its name on the drive, in any case.
bool is_command_com(const std::string& name) {
    std::string n;
    for (char c : name) n.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return n == "COMMAND.COM";
}

}  // namespace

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
        if (p.error == 0 && p.device == DosDevice::none && !p.found && is_command_com(p.name)) {
            // COMMAND.COM is the PC's own: its arguments are its command tail.
            std::string tail;
            for (char* const* a = argv + (argv[0] ? 1 : 0); *a; ++a) tail += std::string(" ") + *a;
            std::fflush(nullptr);
            return dos_command_program(tail);
        }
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
    const int status = dos_run_host_program(folder, name, argv, -1, -1);
    const int why = errno;
    close(folder);
    errno = why;
    return status;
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

// The command line on the PC's COMMAND.COM (command_interpreter.h), never a
// host shell. <stdlib.h> binds the name to quorvex_system.
extern "C" __attribute__((weak)) int system(const char* command) {
    if (!command) return 1;  // an interpreter is there
    std::fflush(nullptr);    // what the program wrote comes first
    PcEntry entry;
    return dos_command(command);
}
