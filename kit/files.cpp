// The kit's file functions over DOS names: <stdio.h>'s remove and rename,
// and <io.h>'s handle functions, each open handle one of DOS's table, read
// and written in DOS's text mode unless O_BINARY (the streams of fopen are
// in dos_streams.cpp). Names are resolved by the PC (dos_file_names.h), so
// a program's files stay inside the drives of the settings; printing to PRN
// goes through the printer BIOS.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos_files.h"
#include "dos_names.h"
#include "kit_files.h"
#include "machine.h"
#include "text_mode.h"
#include "weak.h"

#include "io.h"
#include "stdio.h"

namespace {

// What the kit knows of a descriptor open() handed out: the printer port it
// stands for (port + 1, 0 for none), its DOS handle (+ 1, 0 for none), and
// whether reads and writes are translated (a file or a printer in text mode).
// The program's thread alone opens, reads, writes and closes them.
struct HandleInfo {
    signed char printer = 0;
    short dos_handle = 0;
    bool binary = false;
    bool file = false;     // a file on a drive (a printer, NUL and CON are devices)
    bool lf_only = false;  // text-mode lines end in LF alone (QUORVEX_TEXT_FILES=lf)
    bool writing = false;  // opened for writing: stamped with the PC's clock at the close
};
constexpr int max_tracked = 1024;
HandleInfo handle_info[max_tracked];

bool tracked(int fd) { return fd >= 0 && fd < max_tracked; }

// Whether the handle's bytes are translated as DOS's text mode.
bool text_handle(int fd) {
    return tracked(fd) && !handle_info[fd].binary && (handle_info[fd].file || handle_info[fd].printer > 0);
}

ssize_t write_all(int fd, const char* data, size_t n) {
    size_t put = 0;
    while (put < n) {
        const ssize_t rc = write(fd, data + put, n - put);
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return put ? ssize_t(put) : -1;
        put += size_t(rc);
    }
    return ssize_t(put);
}

}  // namespace

__attribute__((weak)) int _fmode = O_TEXT;  // declared extern "C" in kit_files.h

bool kit_text_files_lf() {
    PcEntry entry(false);
    return machine().settings.text_files_lf;
}

int kit_open_name(const char* name, int flags, DosDevice* device) {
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
    const bool binary = (access & O_BINARY) || (!(access & O_TEXT) && _fmode == O_BINARY);
    const int flags = access & ~(O_BINARY | O_TEXT);
    DosDevice device = DosDevice::none;
    int fd = kit_open_name(name, flags, &device);
    if (device == DosDevice::con) {  // the console: the standard descriptors themselves
        fd = dup((flags & O_ACCMODE) == O_RDONLY ? 0 : 1);
    } else if (device != DosDevice::none) {  // NUL, AUX, and a printer (writes go to its port)
        fd = open("/dev/null", (flags & O_ACCMODE) | O_CLOEXEC);
    } else if (fd >= 0 && (flags & O_CREAT) && !(mode & S_IWUSR)) {
        fchmod(fd, 0444);  // made read-only, as DOS's creat without S_IWRITE
    }
    if (fd < 0) return -1;
    PcEntry entry(false);
    const uint8_t dos_access = (flags & O_ACCMODE) == O_RDONLY ? 0 : (flags & O_ACCMODE) == O_WRONLY ? 1 : 2;
    const int handle = dos_handle_take(device == DosDevice::none ? fd : -1, device, dos_access);
    if (handle < 0 || !tracked(fd)) {  // DOS's table is full (QUORVEX_FILES), or the host's
        if (handle >= 0) dos_handle_give_back(handle);
        close(fd);
        errno = EMFILE;
        return -1;
    }
    {
        HandleInfo& info = handle_info[fd];
        info = HandleInfo{};
        info.printer = static_cast<signed char>(dos_device_printer(device) + 1);
        info.dos_handle = short(handle + 1);
        info.binary = binary;
        info.file = device == DosDevice::none;
        info.lf_only = machine().settings.text_files_lf;
        info.writing = dos_access != 0;
    }
    return fd;
}

// open without a mode, as the C library's _FORTIFY_SOURCE wrapper calls it.
QUORVEX_DOS_WEAK int quorvex_open_2(const char* name, int access) { return quorvex_open(name, access); }

QUORVEX_DOS_WEAK int quorvex_creat(const char* name, mode_t mode) {
    return quorvex_open(name, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

QUORVEX_DOS_WEAK int quorvex_close(int handle) {
    if (tracked(handle) && handle_info[handle].dos_handle > 0) {
        PcEntry entry(false);
        if (handle_info[handle].file && handle_info[handle].writing) dos_stamp_file(handle);
        dos_handle_give_back(handle_info[handle].dos_handle - 1);
    }
    if (tracked(handle)) handle_info[handle] = HandleInfo{};
    return close(handle);
}

QUORVEX_DOS_WEAK ssize_t quorvex_read(int handle, void* buf, size_t len) {
    if (!text_handle(handle) || !handle_info[handle].file) return read(handle, buf, len);
    // Text mode: CR LF comes as LF and 1Ah ends the file. What was read
    // ahead goes back, so the position (tell, lseek) is the file's own.
    TextModeReader reader;
    const long got = reader.read(handle, static_cast<char*>(buf), len);
    if (reader.pending() > 0) lseek(handle, -off_t(reader.pending()), SEEK_CUR);
    return ssize_t(got);
}

// The C library's report of a buffer overrun (it prints "buffer overflow
// detected" and ends the program).
extern "C" [[noreturn]] void __chk_fail(void);

// read with the size of the buffer, as the C library's _FORTIFY_SOURCE
// wrapper calls it: a read past the buffer stops the program, as there.
QUORVEX_DOS_WEAK ssize_t quorvex_read_chk(int handle, void* buf, size_t len, size_t room) {
    if (len > room) __chk_fail();
    return quorvex_read(handle, buf, len);
}

QUORVEX_DOS_WEAK ssize_t quorvex_write(int handle, const void* buf, size_t len) {
    const char* data = static_cast<const char*>(buf);
    std::string text;
    const bool translated = text_handle(handle);
    if (translated) {
        // A printer gets CR LF whatever the files get.
        text_mode_encode(data, len, handle_info[handle].lf_only && handle_info[handle].printer == 0, text);
        data = text.data();
    }
    const size_t n = translated ? text.size() : len;
    if (tracked(handle) && handle_info[handle].printer > 0) {
        const DosDevice device = DosDevice(uint8_t(DosDevice::lpt1) + handle_info[handle].printer - 1);
        PcEntry entry;
        size_t put = dos_device_write(device, reinterpret_cast<const uint8_t*>(data), n);
        if (put == 0 && n > 0) {
            errno = EIO;
            return -1;
        }
        return put == n ? ssize_t(len) : ssize_t(put);
    }
    const ssize_t put = write_all(handle, data, n);
    if (put < 0) return -1;
    // The count is the program's bytes, as DOS's runtimes gave it.
    return size_t(put) == n ? ssize_t(len) : put;
}

QUORVEX_DOS_WEAK off_t quorvex_lseek(int handle, off_t offset, int whence) { return lseek(handle, offset, whence); }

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
    bool was_binary = false;
    if (kit_stream_set_binary(handle, mode == O_BINARY, &was_binary)) return was_binary ? O_BINARY : O_TEXT;
    if (!tracked(handle)) return O_TEXT;
    const int was = handle_info[handle].binary ? O_BINARY : O_TEXT;
    handle_info[handle].binary = mode == O_BINARY;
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

QUORVEX_DOS_WEAK int quorvex_chmod(const char* name, mode_t mode) {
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
