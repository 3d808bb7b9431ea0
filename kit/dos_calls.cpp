// Turbo C's shorter ways to DOS and the BIOS (bdos, bdosptr, intr), DOS's
// VERIFY setting, getpass, and Microsoft C's name splitting and search.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos_names.h"
#include "pc.h"
#include "weak.h"

#include "conio.h"
#include "dir.h"
#include "dos.h"
#include "stdlib.h"

namespace {
int verify_writes = 0;  // DOS starts with VERIFY OFF
}

QUORVEX_DOS_WEAK int bdos(int dosfun, unsigned dosdx, unsigned dosal) {
    union REGS r;
    std::memset(&r, 0, sizeof r);
    r.h.ah = (unsigned char)dosfun;
    r.h.al = (unsigned char)dosal;
    r.x.dx = (unsigned short)dosdx;
    intdos(&r, &r);
    return r.x.ax;
}

QUORVEX_DOS_WEAK int bdosptr(int dosfun, void* argument, unsigned dosal) {
    union REGS r;
    struct SREGS s;
    std::memset(&r, 0, sizeof r);
    segread(&s);
    r.h.ah = (unsigned char)dosfun;
    r.h.al = (unsigned char)dosal;
    // A pointer into the PC's memory as DS:DX (segment:offset of its linear address).
    const uint8_t* base = pc_memory_base();
    const uint8_t* at = static_cast<const uint8_t*>(argument);
    if (at >= base && at < base + 0x100000) {
        const uint32_t linear = uint32_t(at - base);
        s.ds = (unsigned short)(linear >> 4);
        r.x.dx = (unsigned short)(linear & 15);
    }
    intdosx(&r, &r, &s);
    return r.x.cflag ? -1 : r.x.ax;
}

QUORVEX_DOS_WEAK void intr(int intno, struct REGPACK* preg) {
    if (!preg) return;
    union REGS r;
    struct SREGS s;
    std::memset(&r, 0, sizeof r);
    segread(&s);
    r.x.ax = (unsigned short)preg->r_ax;
    r.x.bx = (unsigned short)preg->r_bx;
    r.x.cx = (unsigned short)preg->r_cx;
    r.x.dx = (unsigned short)preg->r_dx;
    r.x.si = (unsigned short)preg->r_si;
    r.x.di = (unsigned short)preg->r_di;
    s.ds = (unsigned short)preg->r_ds;
    s.es = (unsigned short)preg->r_es;
    int86x(intno, &r, &r, &s);
    preg->r_ax = r.x.ax;
    preg->r_bx = r.x.bx;
    preg->r_cx = r.x.cx;
    preg->r_dx = r.x.dx;
    preg->r_si = r.x.si;
    preg->r_di = r.x.di;
    preg->r_ds = s.ds;
    preg->r_es = s.es;
    preg->r_flags = r.x.flags;
}

QUORVEX_DOS_WEAK int getverify(void) { return verify_writes; }
QUORVEX_DOS_WEAK void setverify(int value) { verify_writes = value ? 1 : 0; }

QUORVEX_DOS_WEAK char* getpass(const char* prompt) {
    static char password[9];
    size_t n = 0;
    if (prompt) cputs(prompt);
    for (;;) {
        const int c = getch();
        if (c == '\r' || c == '\n') break;
        if (c == 0) {
            getch();  // an extended key: its scan code, not a character
            continue;
        }
        if (c == '\b') {
            if (n) --n;
            continue;
        }
        if (n < 8) password[n++] = char(c);
    }
    password[n] = 0;
    cputs("\r\n");
    return password;
}

QUORVEX_DOS_WEAK void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    char d[MAXDRIVE], f[MAXDIR], n[MAXFILE], e[MAXEXT];
    fnsplit(path ? path : "", d, f, n, e);
    if (drive) std::strcpy(drive, d);
    if (dir) std::strcpy(dir, f);
    if (fname) std::strcpy(fname, n);
    if (ext) std::strcpy(ext, e);
}

QUORVEX_DOS_WEAK void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (!path) return;
    std::strcpy(path, dos_path_merge(drive, dir, fname, ext).substr(0, _MAX_PATH - 1).c_str());
}

QUORVEX_DOS_WEAK void _searchenv(const char* name, const char* env_var, char* pathname) {
    if (!pathname) return;
    *pathname = 0;
    if (!name || !*name) return;
    auto found = [&](const std::string& candidate) {
        struct ffblk f;
        if (findfirst(candidate.c_str(), &f, 0) != 0) return false;
        // The whole name: searchpath's form when the folder is the current one.
        if (const char* whole = searchpath(candidate.c_str())) {
            std::strncpy(pathname, whole, _MAX_PATH - 1);
            pathname[_MAX_PATH - 1] = 0;
            return true;
        }
        return false;
    };
    if (found(name)) return;
    const char* list = env_var ? std::getenv(env_var) : nullptr;
    if (!list) return;
    std::string folders = list;
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(';', at);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(at, end - at);
        if (!folder.empty()) {
            if (folder.back() != '\\') folder += '\\';
            if (found(folder + name)) return;
        }
        at = end + 1;
    }
}
