// What a DOS program asks the system about itself: the DOS version, the
// Ctrl+Break setting, the country's conventions, the BIOS's equipment and
// memory words and the tick count, the stack and heap sizes it asked for.
#include <cstring>
#include <ctime>

#include "bios_data_area.h"
#include "pc.h"
#include "weak.h"

#include "bios.h"
#include "dos.h"
#include "io.h"
#include "stdlib.h"

// The PC's DOS answers as DOS 5.00 (the version the kit's services follow).
extern "C" {
__attribute__((weak)) unsigned _version = 5;        // major 5 in the low byte, minor 0 in the high byte
__attribute__((weak)) unsigned char _osmajor = 5;   // DOS 5
__attribute__((weak)) unsigned char _osminor = 0;   // .00
__attribute__((weak)) int _fmode = O_TEXT;          // Turbo C's default: text mode
__attribute__((weak)) unsigned _stklen = 4096;      // Turbo C's default; a program sets its own
__attribute__((weak)) unsigned _heaplen = 0;        // 0: the near heap as large as it can be
__attribute__((weak)) int _doserrno = 0;            // no DOS call failed yet
__attribute__((weak)) int _argc = 0;                // set before main, below
__attribute__((weak)) char** _argv = nullptr;       // set before main, below
}

namespace {
// glibc hands a constructor main's arguments: _argc and _argv are there
// before the program's first statement, as the DOS start-up code set them.
__attribute__((constructor(101))) void keep_arguments(int argc, char** argv, char**) {
    _argc = argc;
    _argv = argv;
}
}  // namespace

namespace {
int break_checking = 0;  // DOS starts with BREAK=OFF
}

QUORVEX_DOS_WEAK int getcbrk(void) { return break_checking; }
QUORVEX_DOS_WEAK int setcbrk(int cbrkvalue) {
    break_checking = cbrkvalue ? 1 : 0;
    return break_checking;
}

QUORVEX_DOS_WEAK struct COUNTRY* country(int xcode, struct COUNTRY* cp) {
    if (!cp || cp == reinterpret_cast<struct COUNTRY*>(-1L) || (xcode != 0 && xcode != 1)) return nullptr;
    std::memset(cp, 0, sizeof *cp);
    cp->co_date = 0;  // USA: month day year
    std::strcpy(cp->co_curr, "$");
    std::strcpy(cp->co_thsep, ",");
    std::strcpy(cp->co_desep, ".");
    std::strcpy(cp->co_dtsep, "-");
    std::strcpy(cp->co_tmsep, ":");
    cp->co_currstyle = 0;
    cp->co_digits = 2;
    cp->co_time = 0;  // 12-hour clock
    std::strcpy(cp->co_dasep, ",");
    return cp;
}

QUORVEX_DOS_WEAK int biosequip(void) { return pc_peekw(bda::segment, bda::equipment); }
QUORVEX_DOS_WEAK unsigned _bios_equiplist(void) { return pc_peekw(bda::segment, bda::equipment); }
QUORVEX_DOS_WEAK int biosmemory(void) { return pc_peekw(bda::segment, bda::memory_kb); }
QUORVEX_DOS_WEAK unsigned _bios_memsize(void) { return pc_peekw(bda::segment, bda::memory_kb); }

QUORVEX_DOS_WEAK long biostime(int cmd, long newtime) {
    Regs r{};
    if (cmd == 1) {
        r.h.ah = 0x01;
        r.x.cx = uint16_t(uint32_t(newtime) >> 16);
        r.x.dx = uint16_t(newtime);
        pc_int86(0x1A, &r, &r);
        return newtime;
    }
    r.h.ah = 0x00;
    pc_int86(0x1A, &r, &r);
    return long((uint32_t(r.x.cx) << 16) | r.x.dx);
}

QUORVEX_DOS_WEAK unsigned _bios_timeofday(unsigned service, long* timeval) {
    if (!timeval) return 0;
    Regs r{};
    if (service == _TIME_SETCLOCK) {
        r.h.ah = 0x01;
        r.x.cx = uint16_t(uint32_t(*timeval) >> 16);
        r.x.dx = uint16_t(*timeval);
        pc_int86(0x1A, &r, &r);
        return 0;
    }
    r.h.ah = 0x00;
    pc_int86(0x1A, &r, &r);
    *timeval = long((uint32_t(r.x.cx) << 16) | r.x.dx);
    return r.h.al ? 1 : 0;
}

QUORVEX_DOS_WEAK unsigned int quorvex_sleep(unsigned int seconds) {
    for (unsigned i = 0; i < seconds; ++i) delay(1000);
    return 0;
}

QUORVEX_DOS_WEAK long dostounix(struct date* d, struct time* t) {
    std::tm tm{};
    tm.tm_year = d->da_year - 1900;
    tm.tm_mon = d->da_mon - 1;
    tm.tm_mday = d->da_day;
    tm.tm_hour = t->ti_hour;
    tm.tm_min = t->ti_min;
    tm.tm_sec = t->ti_sec;
    tm.tm_isdst = -1;
    return long(std::mktime(&tm));
}

QUORVEX_DOS_WEAK void unixtodos(long time, struct date* d, struct time* t) {
    const std::time_t at = std::time_t(time);
    std::tm tm{};
    localtime_r(&at, &tm);
    d->da_year = tm.tm_year + 1900;
    d->da_mon = char(tm.tm_mon + 1);
    d->da_day = char(tm.tm_mday);
    t->ti_hour = (unsigned char)tm.tm_hour;
    t->ti_min = (unsigned char)tm.tm_min;
    t->ti_sec = (unsigned char)tm.tm_sec;
    t->ti_hund = 0;
}

QUORVEX_DOS_WEAK void quorvex_swab(const void* from, void* to, ssize_t n) noexcept {
    const unsigned char* f = static_cast<const unsigned char*>(from);
    unsigned char* o = static_cast<unsigned char*>(to);
    for (ssize_t i = 0; i + 1 < n; i += 2) {
        const unsigned char a = f[i], b = f[i + 1];
        o[i] = b;
        o[i + 1] = a;
    }
}
