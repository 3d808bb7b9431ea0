// The streams of fopen and freopen over DOS names: real FILE objects of the
// C library (fopencookie), so every stdio function works on them, whose
// reads and writes are DOS's. Each holds one of DOS's handles (QUORVEX_FILES
// of them in all). A text-mode stream (the default, "t", _fmode O_TEXT)
// writes LF as CR LF, reads CR LF as LF and ends at 1Ah; its position
// (ftell, fseek) is the place in the file, as the DOS libraries gave it,
// which is why the C library keeps no buffer of its own for it (the stream
// reads ahead by itself). Binary streams pass bytes and are buffered as
// usual. PRN and LPTn print through the printer BIOS, CR LF in text mode.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dos_files.h"
#include "dos_names.h"
#include "kit_files.h"
#include "machine.h"
#include "text_mode.h"
#include "weak.h"

#include "io.h"
#include "stdio.h"

namespace {

struct DosStream {
    FILE* file = nullptr;
    int fd = -1;                         // the file, or /dev/null or the console for a device
    int dos_handle = -1;                 // its handle in DOS's table
    DosDevice device = DosDevice::none;  // none: a file on a drive
    bool text = true;
    bool lf_only = false;                // text-mode lines end in LF alone (QUORVEX_TEXT_FILES=lf)
    bool writing = false;                // opened for writing
    TextModeReader reader;               // text mode: what was read ahead
};

// Every stream open now, under streams_lock (not the PC's: fileno of any
// stream must not boot the PC).
std::mutex streams_lock;
std::vector<DosStream*>& streams() {
    static std::vector<DosStream*>* all = new std::vector<DosStream*>;  // outlives every stream
    return *all;
}

DosStream* stream_of_fd(int fd) {
    for (DosStream* s : streams())
        if (s->fd == fd) return s;
    return nullptr;
}

bool translated(const DosStream& s) { return s.text && s.device == DosDevice::none; }

// Moves the descriptor back over what the reader read ahead.
void give_back_read_ahead(DosStream& s) {
    if (s.reader.pending() > 0) lseek(s.fd, -off_t(s.reader.pending()), SEEK_CUR);
    s.reader.drop();
}

ssize_t stream_read(void* cookie, char* data, size_t n) {
    DosStream& s = *static_cast<DosStream*>(cookie);
    if (dos_device_printer(s.device) >= 0) return 0;  // a printer gives nothing to read
    if (translated(s)) return ssize_t(s.reader.read(s.fd, data, n));
    for (;;) {
        const ssize_t rc = ::read(s.fd, data, n);
        if (rc >= 0 || errno != EINTR) return rc;
    }
}

ssize_t stream_write(void* cookie, const char* data, size_t n) {
    DosStream& s = *static_cast<DosStream*>(cookie);
    std::string encoded;
    const bool printer = dos_device_printer(s.device) >= 0;
    if (printer || translated(s)) {
        if (s.text) {
            text_mode_encode(data, n, s.lf_only && !printer, encoded);
            data = encoded.data();
        }
    }
    const size_t length = s.text && (printer || translated(s)) ? encoded.size() : n;
    if (printer) {
        PcEntry entry;
        const size_t put = dos_device_write(s.device, reinterpret_cast<const uint8_t*>(data), length);
        if (put == 0 && length > 0) {
            errno = EIO;
            return -1;
        }
        return put == length ? ssize_t(n) : ssize_t(std::min(put, n));
    }
    give_back_read_ahead(s);  // the write goes where the program has read to
    size_t put = 0;
    while (put < length) {
        const ssize_t rc = ::write(s.fd, data + put, length - put);
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) break;
        put += size_t(rc);
    }
    if (put == length) return ssize_t(n);
    if (put == 0) return -1;
    return ssize_t(std::min(put, n));
}

int stream_seek(void* cookie, off64_t* offset, int whence) {
    DosStream& s = *static_cast<DosStream*>(cookie);
    if (s.device != DosDevice::none) {  // a device has no position
        *offset = 0;
        return 0;
    }
    off64_t by = *offset;
    if (whence == SEEK_CUR) by -= off64_t(s.reader.pending());
    const off_t at = lseek(s.fd, off_t(by), whence);
    if (at < 0) return -1;
    s.reader.drop();
    *offset = off64_t(at);
    return 0;
}

void release(DosStream& s) {
    PcEntry entry(false);
    // A file written is stamped with the PC's clock, as DOS did at the close;
    // not after the PC's end (a stream the C library closes at exit).
    if (s.writing && s.device == DosDevice::none && s.fd >= 0 && machine_if_booted()) dos_stamp_file(s.fd);
    dos_handle_give_back(s.dos_handle);
    s.dos_handle = -1;
    if (s.fd >= 0) close(s.fd);
    s.fd = -1;
}

int stream_close(void* cookie) {
    DosStream* s = static_cast<DosStream*>(cookie);
    release(*s);
    {
        std::lock_guard<std::mutex> hold(streams_lock);
        auto& all = streams();
        all.erase(std::remove(all.begin(), all.end(), s), all.end());
    }
    delete s;
    return 0;
}

// Host open flags of an fopen mode and the mode fopencookie takes; false for
// a mode fopen refuses.
bool mode_flags(const char* mode, int& flags, char host_mode[4], bool& text) {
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
    text = std::strchr(mode, 'b') ? false : std::strchr(mode, 't') ? true : _fmode != O_BINARY;
    return true;
}

// Opens the DOS name for a stream: the descriptor, device and DOS handle
// in `s`; false with errno set.
bool open_for_stream(const char* name, int flags, DosStream& s) {
    DosDevice device = DosDevice::none;
    int fd = kit_open_name(name, flags, &device);
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    if (device == DosDevice::con) fd = dup(reading ? 0 : 1);
    else if (device != DosDevice::none) fd = open("/dev/null", (flags & O_ACCMODE) | O_CLOEXEC);
    if (fd < 0) return false;
    PcEntry entry(false);
    const uint8_t access = reading ? 0 : (flags & O_ACCMODE) == O_WRONLY ? 1 : 2;
    const int handle = dos_handle_take(device == DosDevice::none ? fd : -1, device, access);
    if (handle < 0) {  // DOS's table is full (QUORVEX_FILES)
        close(fd);
        errno = EMFILE;
        return false;
    }
    s.fd = fd;
    s.device = device;
    s.dos_handle = handle;
    s.writing = !reading;
    s.lf_only = machine().settings.text_files_lf;
    return true;
}

// Text streams and devices get no buffer of the C library: a text stream's
// position is then the file's, and each write reaches a printer at once,
// so nothing waits in the stream for the C library's flush at exit, after
// the printers have been closed.
void set_buffering(DosStream& s) {
    if (s.text || s.device != DosDevice::none) setvbuf(s.file, nullptr, _IONBF, 0);
}

}  // namespace

QUORVEX_DOS_WEAK FILE* quorvex_fopen(const char* name, const char* mode) {
    int flags = 0;
    char host_mode[4];
    bool text = true;
    if (!mode_flags(mode, flags, host_mode, text)) {
        errno = EINVAL;
        return nullptr;
    }
    auto s = std::make_unique<DosStream>();
    s->text = text;
    if (!open_for_stream(name, flags, *s)) return nullptr;
    cookie_io_functions_t io{};
    io.read = stream_read;
    io.write = stream_write;
    io.seek = stream_seek;
    io.close = stream_close;
    FILE* f = fopencookie(s.get(), host_mode, io);
    if (!f) {
        release(*s);
        return nullptr;
    }
    s->file = f;
    set_buffering(*s);
    std::lock_guard<std::mutex> hold(streams_lock);
    streams().push_back(s.release());
    return f;
}

QUORVEX_DOS_WEAK FILE* quorvex_freopen(const char* name, const char* mode, FILE* stream) {
    int flags = 0;
    char host_mode[4];
    bool text = true;
    if (!stream || !mode_flags(mode, flags, host_mode, text)) {
        errno = EINVAL;
        return nullptr;
    }
    DosStream* own = nullptr;
    {
        std::lock_guard<std::mutex> hold(streams_lock);
        for (DosStream* s : streams())
            if (s->file == stream) own = s;
    }
    if (own) {
        // A stream of fopen keeps its FILE and gets the new file under it.
        std::fflush(stream);
        DosStream fresh;
        fresh.text = text;
        if (!open_for_stream(name, flags, fresh)) return nullptr;
        release(*own);
        own->fd = fresh.fd;
        own->dos_handle = fresh.dos_handle;
        own->device = fresh.device;
        own->text = fresh.text;
        own->lf_only = fresh.lf_only;
        own->writing = fresh.writing;
        own->reader.drop();
        fresh.fd = -1;
        setvbuf(stream, nullptr, own->text || own->device != DosDevice::none ? _IONBF : _IOFBF, BUFSIZ);
        std::clearerr(stream);
        return stream;
    }
    // A standard stream keeps its identity (stdout stays stdout): its
    // descriptor is replaced under it, and its bytes go as they are.
    DosDevice device = DosDevice::none;
    int fd = kit_open_name(name, flags, &device);
    if (dos_device_printer(device) >= 0) {
        // A printer is no descriptor: the standard stream becomes a stream
        // of the kit's that prints (text mode: CR LF), and the old one is left
        // aside, open.
        FILE** standard = stream == stdout ? &stdout : stream == stderr ? &stderr : nullptr;
        if (!standard) {
            errno = EINVAL;
            return nullptr;
        }
        FILE* printer = quorvex_fopen(name, mode);
        if (!printer) return nullptr;
        std::fflush(stream);
        *standard = printer;
        return printer;
    }
    if (device == DosDevice::nul || device == DosDevice::aux) fd = open("/dev/null", flags & O_ACCMODE);
    else if (device == DosDevice::con) fd = dup((flags & O_ACCMODE) == O_RDONLY ? 0 : 1);
    if (fd < 0) return nullptr;
    const int target = fileno_unlocked(stream);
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

// The handle of a stream: the descriptor under a stream of fopen (which
// <io.h>'s functions and filelength take), or the C library's own.
// <stdio.h> binds the name to quorvex_fileno.
extern "C" __attribute__((weak)) int fileno(FILE* stream) noexcept {
    if (!stream) {
        errno = EBADF;
        return -1;
    }
    {
        std::lock_guard<std::mutex> hold(streams_lock);
        for (DosStream* s : streams())
            if (s->file == stream) return s->fd;
    }
    return fileno_unlocked(stream);
}

// fclose as the DOS runtime's: a null stream gives EOF. <stdio.h> binds a
// program's fclose to it; here fclose is the C library's.
QUORVEX_DOS_WEAK int quorvex_fclose(FILE* stream) {
    if (!stream) {
        errno = EBADF;
        return EOF;
    }
    return std::fclose(stream);
}

bool kit_stream_set_binary(int fd, bool binary, bool* was_binary) {
    DosStream* s = nullptr;
    {
        std::lock_guard<std::mutex> hold(streams_lock);
        s = stream_of_fd(fd);
    }
    if (!s) return false;
    *was_binary = !s->text;
    if (s->text == !binary) return true;
    std::fflush(s->file);
    if (s->device == DosDevice::none) give_back_read_ahead(*s);
    s->text = !binary;
    return true;
}

// setvbuf of <stdio.h> (bound to quorvex_setvbuf): a text stream of fopen
// keeps reading and writing without the C library's buffer, so that ftell
// stays the place in the file; any other stream gets the C library's.
extern "C" __attribute__((weak)) int quorvex_setvbuf(FILE* stream, char* buf, int mode, size_t size) noexcept {
    {
        std::lock_guard<std::mutex> hold(streams_lock);
        for (DosStream* s : streams())
            if (s->file == stream && (s->text || s->device != DosDevice::none)) return 0;
    }
    return setvbuf(stream, buf, mode, size);
}

// setbuf of <stdio.h> (bound to quorvex_setbuf): setvbuf with BUFSIZ, or none.
extern "C" __attribute__((weak)) void quorvex_setbuf(FILE* stream, char* buf) noexcept {
    quorvex_setvbuf(stream, buf, buf ? _IOFBF : _IONBF, BUFSIZ);
}
