// The kit's file functions over DOS names: <stdio.h>'s fopen, freopen,
// remove and rename, and <io.h>'s handle functions. Names are resolved by
// the PC (dos_file_names.h), so a program's files stay inside the drives
// of the settings; printing to PRN goes through the printer BIOS.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_files.h"
#include "dos_names.h"
#include "machine.h"
#include "weak.h"

#include "io.h"
#include "stdio.h"

namespace {

// Handles from open() that stand for a printer port: port + 1, 0 for none.
// The program's thread alone opens, writes and closes them.
constexpr int max_tracked = 1024;
signed char printer_of_handle[max_tracked];
// Handles opened with O_BINARY (the others are O_TEXT, as DOS's default).
bool binary_handle[max_tracked];

bool tracked(int fd) { return fd >= 0 && fd < max_tracked; }

// Host open flags of an fopen mode; false for a mode fopen refuses.
bool mode_flags(const char* mode, int& flags, char host_mode[4]) {
    if (!mode) return false;
    const bool plus = std::strchr(mode, '+') != nullptr;
    int n = 0;
    switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
    }
    host_mode[n++] = mode[0];
    if (plus) host_mode[n++] = '+';
    host_mode[n] = 0;
    return true;
}

ssize_t print_cookie(void* cookie, const char* data, size_t n) {
    const auto device = static_cast<DosDevice>(reinterpret_cast<uintptr_t>(cookie));
    PcEntry entry;
    size_t put = dos_device_write(device, reinterpret_cast<const uint8_t*>(data), n);
    if (put == 0 && n > 0) {
        errno = EIO;
        return -1;
    }
    return ssize_t(put);
}

// A stream for a device name.
FILE* open_device(DosDevice d, int flags, const char* host_mode) {
    switch (d) {
    case DosDevice::nul:
    case DosDevice::aux: return std::fopen("/dev/null", host_mode);
    case DosDevice::con: {
        const int fd = dup((flags & O_ACCMODE) == O_RDONLY ? 0 : 1);
        FILE* f = fd < 0 ? nullptr : fdopen(fd, host_mode);
        if (!f && fd >= 0) close(fd);
        return f;
    }
    default: {
        if ((flags & O_ACCMODE) == O_RDONLY) {  // a printer gives nothing to read
            return std::fopen("/dev/null", "r");
        }
        cookie_io_functions_t io{};
        io.write = print_cookie;
        FILE* f = fopencookie(reinterpret_cast<void*>(uintptr_t(d)), "w", io);
        // Unbuffered: each write reaches the port at once, so nothing waits
        // in the stream for the C library's flush at exit, after the
        // printers have been closed.
        if (f) setvbuf(f, nullptr, _IONBF, 0);
        return f;
    }
    }
}

// The host descriptor for a DOS name opened with host flags, or -1 with errno.
int open_host(const char* name, int flags, DosDevice* device) {
    if (!name) {
        errno = EFAULT;
        return -1;
    }
    PcEntry entry;
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    DosPath p = dos_resolve(name, DosNameUse::file, writing);
    if (p.error) return dos_result(p.error);
    if (p.device != DosDevice::none) {
        *device = p.device;
        return -1;
    }
    *device = DosDevice::none;
    if ((flags & O_CREAT) && (flags & O_EXCL) && p.found) {
        errno = EEXIST;
        return -1;
    }
    uint16_t error = 0;
    int fd = dos_open_file(p, flags & ~O_EXCL, error);
    if (fd < 0) return dos_result(error);
    return fd;
}

}  // namespace

QUORVEX_DOS_WEAK FILE* quorvex_fopen(const char* name, const char* mode) {
    int flags = 0;
    char host_mode[4];
    if (!mode_flags(mode, flags, host_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    DosDevice device = DosDevice::none;
    int fd = open_host(name, flags, &device);
    if (device != DosDevice::none) return open_device(device, flags, host_mode);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, host_mode);
    if (!f) close(fd);
    return f;
}

QUORVEX_DOS_WEAK FILE* quorvex_freopen(const char* name, const char* mode, FILE* stream) {
    int flags = 0;
    char host_mode[4];
    if (!stream || !mode_flags(mode, flags, host_mode)) {
        errno = EINVAL;
        return nullptr;
    }
    DosDevice device = DosDevice::none;
    int fd = open_host(name, flags, &device);
    if (device == DosDevice::nul || device == DosDevice::aux) fd = open("/dev/null", flags & O_ACCMODE);
    else if (device == DosDevice::con) fd = dup((flags & O_ACCMODE) == O_RDONLY ? 0 : 1);
    else if (device != DosDevice::none) errno = EINVAL;  // a printer is no descriptor
    if (fd < 0) return nullptr;
    // The stream keeps its identity (stdout stays stdout): its descriptor
    // is replaced under it.
    const int target = fileno(stream);
    std::fflush(stream);
    if (target < 0 || dup2(fd, target) < 0) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    close(fd);
    if (flags & O_APPEND) lseek(target, 0, SEEK_END);
    std::clearerr(stream);
    return stream;
}

QUORVEX_DOS_WEAK int quorvex_remove(const char* name) {
    if (!name) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_delete_file(name));
}

QUORVEX_DOS_WEAK int quorvex_unlink(const char* name) { return quorvex_remove(name); }

QUORVEX_DOS_WEAK int quorvex_rename(const char* from, const char* to) {
    if (!from || !to) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_rename_file(from, to));
}

QUORVEX_DOS_WEAK int quorvex_open(const char* name, int access, ...) {
    mode_t mode = 0666;
    if (access & O_CREAT) {
        va_list ap;
        va_start(ap, access);
        mode = mode_t(va_arg(ap, int));
        va_end(ap);
    }
    const bool binary = access & O_BINARY;
    const int flags = access & ~(O_BINARY | O_TEXT);
    DosDevice device = DosDevice::none;
    int fd = open_host(name, flags, &device);
    if (device == DosDevice::con) {  // the console: the standard descriptors themselves
        fd = dup((flags & O_ACCMODE) == O_RDONLY ? 0 : 1);
    } else if (device != DosDevice::none) {  // NUL, AUX, and a printer (writes go to its port)
        fd = open("/dev/null", (flags & O_ACCMODE) | O_CLOEXEC);
        if (tracked(fd)) printer_of_handle[fd] = static_cast<signed char>(dos_device_printer(device) + 1);
    } else if (fd >= 0 && (flags & O_CREAT) && !(mode & S_IWUSR)) {
        fchmod(fd, 0444);  // made read-only, as DOS's creat without S_IWRITE
    }
    if (tracked(fd)) binary_handle[fd] = binary;
    return fd;
}

QUORVEX_DOS_WEAK int quorvex_creat(const char* name, int mode) {
    return quorvex_open(name, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

QUORVEX_DOS_WEAK int quorvex_close(int handle) {
    if (tracked(handle)) {
        printer_of_handle[handle] = 0;
        binary_handle[handle] = false;
    }
    return close(handle);
}

QUORVEX_DOS_WEAK int quorvex_read(int handle, void* buf, unsigned len) { return int(read(handle, buf, len)); }

QUORVEX_DOS_WEAK int quorvex_write(int handle, const void* buf, unsigned len) {
    if (tracked(handle) && printer_of_handle[handle] > 0) {
        const DosDevice device = DosDevice(uint8_t(DosDevice::lpt1) + printer_of_handle[handle] - 1);
        PcEntry entry;
        size_t put = dos_device_write(device, static_cast<const uint8_t*>(buf), len);
        if (put == 0 && len > 0) {
            errno = EIO;
            return -1;
        }
        return int(put);
    }
    return int(write(handle, buf, len));
}

QUORVEX_DOS_WEAK long quorvex_lseek(int handle, long offset, int whence) {
    return long(lseek(handle, off_t(offset), whence));
}

QUORVEX_DOS_WEAK long tell(int handle) { return long(lseek(handle, 0, SEEK_CUR)); }

QUORVEX_DOS_WEAK long filelength(int handle) {
    struct stat st;
    if (fstat(handle, &st) != 0) return -1L;
    return long(st.st_size);
}

QUORVEX_DOS_WEAK int eof(int handle) {
    const off_t at = lseek(handle, 0, SEEK_CUR);
    struct stat st;
    if (at < 0 || fstat(handle, &st) != 0) return -1;
    return at >= st.st_size ? 1 : 0;
}

QUORVEX_DOS_WEAK int setmode(int handle, int mode) {
    if ((mode != O_TEXT && mode != O_BINARY) || fcntl(handle, F_GETFD) < 0) {
        errno = EINVAL;
        return -1;
    }
    if (!tracked(handle)) return O_TEXT;
    const int was = binary_handle[handle] ? O_BINARY : O_TEXT;
    binary_handle[handle] = mode == O_BINARY;
    return was;
}

QUORVEX_DOS_WEAK int quorvex_access(const char* name, int amode) {
    if (!name) return dos_result(doserr::path_not_found);
    PcEntry entry;
    DosPath p = dos_resolve(name, DosNameUse::file, false);
    if (p.error) return dos_result(p.error);
    if (p.device != DosDevice::none) return 0;
    if (!p.found) return dos_result(doserr::file_not_found);
    if ((amode & 2) && p.read_only) return dos_result(doserr::access_denied);
    int want = ((amode & 2) ? W_OK : 0) | ((amode & 4) ? R_OK : 0);
    if (want == 0) want = F_OK;
    if (faccessat(p.folder, p.name.c_str(), want, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return -1;
    // A file made read-only (its owner's write bit gone) is so for everyone, as on DOS.
    struct stat st;
    if ((amode & 2) && fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !(st.st_mode & S_IWUSR))
        return dos_result(doserr::access_denied);
    return 0;
}

QUORVEX_DOS_WEAK int quorvex_chmod(const char* name, int mode) {
    if (!name) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_set_attributes(name, (mode & S_IWUSR) ? 0 : dosattr::read_only));
}

QUORVEX_DOS_WEAK int _chmod(const char* name, int func, ...) {
    if (!name) return dos_result(doserr::path_not_found);
    PcEntry entry;
    if (func == 1) {
        va_list ap;
        va_start(ap, func);
        const int attrib = va_arg(ap, int);
        va_end(ap);
        uint16_t error = dos_set_attributes(name, uint8_t(attrib));
        if (error) return dos_result(error);
    }
    uint8_t a = 0;
    uint16_t error = dos_get_attributes(name, a);
    if (error) return dos_result(error);
    return a;
}

QUORVEX_DOS_WEAK int quorvex_dos_status_handle(const char* name) {
    if (!name) return dos_result(doserr::path_not_found);
    PcEntry entry;
    DosPath p = dos_resolve(name, DosNameUse::folder, false);
    if (p.error) return dos_result(p.error);
    if (p.parts.empty()) return dup(p.folder);  // the drive's root
    if (!p.found) return dos_result(doserr::file_not_found);
    return openat(p.folder, p.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}
