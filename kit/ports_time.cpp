// Ports, the speaker, waits and the date and time, over the PC's ports, its
// clock and DOS functions 2Ah and 2Ch.
#include "pc.h"
#include "weak.h"

#include "dos.h"
#include <time.h>

namespace {

Regs dos_call(uint8_t function) {
    Regs r{};
    r.h.ah = function;
    pc_int86(0x21, &r, &r);
    return r;
}

}  // namespace

QUORVEX_DOS_WEAK unsigned char inportb(unsigned port) { return pc_inportb(uint16_t(port)); }
QUORVEX_DOS_WEAK void outportb(unsigned port, unsigned char value) { pc_outportb(uint16_t(port), value); }
QUORVEX_DOS_WEAK int inp(unsigned port) { return pc_inportb(uint16_t(port)); }
QUORVEX_DOS_WEAK int outp(unsigned port, int value) {
    pc_outportb(uint16_t(port), uint8_t(value));
    return value & 0xFF;
}

QUORVEX_DOS_WEAK int inport(int portid) {
    const uint16_t port = uint16_t(portid);
    return pc_inportb(port) | (pc_inportb(uint16_t(port + 1)) << 8);
}

QUORVEX_DOS_WEAK void outport(int portid, int value) {
    const uint16_t port = uint16_t(portid);
    pc_outportb(port, uint8_t(value));
    pc_outportb(uint16_t(port + 1), uint8_t(value >> 8));
}

// The AT BIOS's wait (int 15h function 86h): the program sleeps while the
// PC's clock goes on, and keys and mouse events are taken in meanwhile. A
// wait longer than CX:DX can say (about 71 minutes) goes in parts.
QUORVEX_DOS_WEAK void delay(unsigned ms) {
    constexpr unsigned part_ms = 3600u * 1000u;
    do {
        const unsigned now = ms < part_ms ? ms : part_ms;
        const uint32_t us = uint32_t(now) * 1000u;
        Regs r{};
        r.h.ah = 0x86;
        r.x.cx = uint16_t(us >> 16);
        r.x.dx = uint16_t(us);
        pc_int86(0x15, &r, &r);
        ms -= now;
    } while (ms > 0);
}

// Timer ticks since the program started, as a DOS C library counts them
// (CLK_TCK, about 18.2, a second). <time.h> binds the name to quorvex_clock,
// so this is the program's clock() and not the C library's.
extern "C" __attribute__((weak)) clock_t clock(void) noexcept { return clock_t(pc_timer_ticks()); }

// Seconds since 1970 on the PC's clock. <time.h> binds the name to
// quorvex_time, so this is the program's time() and not the C library's.
extern "C" __attribute__((weak)) time_t time(time_t* timer) noexcept {
    const time_t now = time_t(pc_clock().seconds);
    if (timer) *timer = now;
    return now;
}

// Timer channel 2 in square-wave mode with divisor 1193180 / hz, and the
// speaker gate opened (port 61h bits 0 and 1), as Turbo C's sound does.
QUORVEX_DOS_WEAK void sound(unsigned hz) {
    if (hz <= 18) hz = 19;  // the divisor must fit 16 bits
    const unsigned divisor = 1193180u / hz;
    pc_outportb(0x43, 0xB6);
    pc_outportb(0x42, uint8_t(divisor));
    pc_outportb(0x42, uint8_t(divisor >> 8));
    pc_outportb(0x61, uint8_t(pc_inportb(0x61) | 0x03));
}

QUORVEX_DOS_WEAK void nosound(void) { pc_outportb(0x61, uint8_t(pc_inportb(0x61) & ~0x03)); }

QUORVEX_DOS_WEAK void quorvex_getdate(struct date* datep) {
    Regs r = dos_call(0x2A);
    datep->da_year = r.x.cx;
    datep->da_mon = char(r.h.dh);
    datep->da_day = char(r.h.dl);
}

QUORVEX_DOS_WEAK void gettime(struct time* timep) {
    Regs r = dos_call(0x2C);
    timep->ti_hour = r.h.ch;
    timep->ti_min = r.h.cl;
    timep->ti_sec = r.h.dh;
    timep->ti_hund = r.h.dl;
}

QUORVEX_DOS_WEAK void _dos_getdate(struct dosdate_t* datep) {
    Regs r = dos_call(0x2A);
    datep->year = r.x.cx;
    datep->month = r.h.dh;
    datep->day = r.h.dl;
    datep->dayofweek = r.h.al;
}

QUORVEX_DOS_WEAK void _dos_gettime(struct dostime_t* timep) {
    Regs r = dos_call(0x2C);
    timep->hour = r.h.ch;
    timep->minute = r.h.cl;
    timep->second = r.h.dh;
    timep->hsecond = r.h.dl;
}
