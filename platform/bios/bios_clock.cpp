// Interrupt 1Ah: the time of day. The tick count (functions 00h and 01h) is
// the one at 0040:006Ch; the real-time clock's time and date (02h, 04h) are
// the PC's clock as local time in BCD, as an AT's clock chip holds them.
#include "bios_data_area.h"
#include "machine.h"
#include "far_views.h"
#include "timer_interrupt.h"
#include "vector_table.h"

namespace {

uint8_t bcd(int value) { return uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

}  // namespace

static void bios_clock(Regs& r, SegRegs&) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x00: {  // tick count: CX:DX ticks since midnight, AL non-zero once midnight passed (then cleared)
        const ClockReading c = clock_read(m);
        const FarPtr flag{bda::segment, bda::timer_midnight};
        r.x.cx = uint16_t(c.ticks >> 16);
        r.x.dx = uint16_t(c.ticks);
        r.h.al = pcmem::read_byte(flag);
        pcmem::write_byte(flag, 0);
        break;
    }
    case 0x01:  // set the tick count to CX:DX
        clock_set_ticks(m, uint32_t(r.x.cx) << 16 | r.x.dx);
        break;
    case 0x02: {  // clock time: CH hours, CL minutes, DH seconds (BCD), DL 1 in daylight saving time
        const ClockReading c = clock_read(m);
        r.h.ch = bcd(c.local.tm_hour);
        r.h.cl = bcd(c.local.tm_min);
        r.h.dh = bcd(c.local.tm_sec);
        r.h.dl = c.local.tm_isdst > 0 ? 1 : 0;
        set_carry(r, false);
        break;
    }
    case 0x04: {  // clock date: CH century, CL year, DH month, DL day (BCD)
        const ClockReading c = clock_read(m);
        const int year = c.local.tm_year + 1900;
        r.h.ch = bcd(year / 100);
        r.h.cl = bcd(year % 100);
        r.h.dh = bcd(c.local.tm_mon + 1);
        r.h.dl = bcd(c.local.tm_mday);
        set_carry(r, false);
        break;
    }
    default:  // not emulated: registers unchanged
        break;
    }
}

namespace {

// IRQ 0: the BIOS counts the tick at 0040:006Ch (the count follows the
// PC's clock), raises 1Ch for the program's use and ends the interrupt.
void bios_timer_irq(Regs&, SegRegs&) {
    Machine& m = machine();
    clock_read_at(m, m.host->clock_peek_ms());
    far_views_timer_tick();
    Regs r{};
    r.x.flags = 0x0202;
    SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
    vector_raise(0x1C, r, s);
    pc_outportb(0x20, 0x20);
}

// 1Ch as the BIOS leaves it: an IRET.
void bios_user_tick(Regs&, SegRegs&) {}

}  // namespace

void install_bios_clock() {
    vector_install(0x1A, bios_clock);
    vector_install(0x08, bios_timer_irq);
    vector_install(0x1C, bios_user_tick);
    timer_interrupt_boot(machine());
}
