// DOS, interrupt 21h: direct console I/O and directory creation and removal
// on the drives that settings map to host folders.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "machine.h"

namespace {

// DOS error codes in AX when carry is set.
constexpr uint16_t path_not_found = 3;
constexpr uint16_t access_denied = 5;

constexpr size_t max_path = 128;  // DOS paths are at most 67 characters

void console_io(Regs& r) {
    Machine& m = machine();
    if (r.h.dl != 0xFF) {  // output DL
        video_teletype(r.h.dl);
        r.h.al = r.h.dl;
        return;
    }
    // Input without waiting: AL = the character, 0 when none waits. An
    // extended key comes as 00h and its scan code at the next call.
    if (m.dos_pending_scan >= 0) {
        r.h.al = uint8_t(m.dos_pending_scan);
        m.dos_pending_scan = -1;
        return;
    }
    interrupt_point(false);
    uint16_t key;
    while (keyboard_buffer_peek(key)) {
        keyboard_buffer_take(key);
        // Keys only the extended BIOS functions know: scan code above 84h,
        // or an enhanced key marked with character F0h.
        if ((key >> 8) > 0x84 || ((key & 0xFF) == 0xF0 && (key >> 8) != 0)) continue;
        uint8_t ch = uint8_t(key);
        if (ch == 0xE0 && (key >> 8) != 0) ch = 0;  // grey key
        if (ch == 0) m.dos_pending_scan = key >> 8;
        r.h.al = ch;
        return;
    }
    r.h.al = 0;
    m.host->idle("console input (int 21h function 06h)");
}

// The ASCIIZ string at ds:dx, or false when it has no end within max_path.
bool read_asciiz(uint16_t seg, uint16_t off, std::string& out) {
    out.clear();
    for (size_t i = 0; i < max_path; ++i) {
        uint8_t b = pc_peekb(seg, uint16_t(off + i));
        if (b == 0) return true;
        out.push_back(char(b));
    }
    return false;
}

struct ResolvedPath {
    uint16_t error = 0;                 // 0, or the DOS error
    std::string folder;                 // the drive's host folder
    std::vector<std::string> parents;   // components below it
    std::string name;                   // the last component
};

// Resolves a DOS path to a folder and components inside it. Components are
// taken one by one; ".." never climbs above the drive's root, and no
// component can name a host path of its own.
ResolvedPath resolve(const std::string& path, bool for_writing) {
    Machine& m = machine();
    ResolvedPath out;
    std::string rest = path;
    char letter = 'A';  // the current drive
    if (rest.size() >= 2 && rest[1] == ':') {
        letter = rest[0];
        if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
        rest.erase(0, 2);
    }
    auto drive = m.settings.drives.find(letter);
    if (letter < 'A' || letter > 'Z' || drive == m.settings.drives.end() ||
        drive->second.folder.empty()) {
        out.error = path_not_found;
        return out;
    }
    out.folder = drive->second.folder;
    // Every path starts at the drive's root: the current directory of each drive is its root.
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!flush()) { out.error = path_not_found; return out; }
        } else {
            part.push_back(c);
        }
    }
    if (!flush() || parts.empty()) {
        out.error = path_not_found;
        return out;
    }
    if (for_writing && drive->second.read_only) {
        out.error = access_denied;
        return out;
    }
    out.name = parts.back();
    parts.pop_back();
    out.parents = std::move(parts);
    return out;
}

uint16_t dos_error(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EINVAL:
        return path_not_found;
    default:
        return access_denied;
    }
}

// Opens the folder that holds the path's last component, following no
// symbolic link below the drive's folder. Returns -1 with errno set.
int open_parent(const ResolvedPath& p) {
    int fd = open(p.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& part : p.parents) {
        if (fd < 0) return -1;
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

// Functions 39h (create) and 3Ah (remove) a directory named at DS:DX.
void directory(Regs& r, SegRegs& s, bool create) {
    std::string path;
    uint16_t error = 0;
    if (!read_asciiz(s.ds, r.x.dx, path)) {
        error = path_not_found;
    } else {
        ResolvedPath p = resolve(path, true);
        error = p.error;
        if (!error) {
            int dir = open_parent(p);
            if (dir < 0) {
                error = dos_error(errno);
            } else {
                // mkdirat and unlinkat act on the last component itself and
                // never follow it when it is a symbolic link.
                int rc = create ? mkdirat(dir, p.name.c_str(), 0777)
                                : unlinkat(dir, p.name.c_str(), AT_REMOVEDIR);
                if (rc != 0) error = dos_error(errno);
                close(dir);
            }
        }
    }
    if (error) {
        r.x.ax = error;
        r.x.cflag = 1;
    } else {
        r.x.cflag = 0;
    }
}

}  // namespace

void dos_services(Regs& r, SegRegs& s) {
    switch (r.h.ah) {
    case 0x06:  // direct console I/O: DL = FFh input without waiting, else output DL
        console_io(r);
        break;
    case 0x19:  // current drive: AL = 0 (A:)
        r.h.al = 0;
        break;
    case 0x39:  // create directory DS:DX (carry and AX = error on failure)
        directory(r, s, true);
        break;
    case 0x3A:  // remove directory DS:DX
        directory(r, s, false);
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}
