// Interrupt 15h: the AT BIOS's system services. Function 86h waits: the
// program sleeps on the host's clock while input goes on arriving.
#include "machine.h"
#include "vector_table.h"

void timed_wait(Machine& m, int64_t ms, const char* what) {
    // A clock on real time counts whole milliseconds: a wait that began
    // partway through one ends at the start of a millisecond one further on,
    // so it never ends before its time. The headless clock starts each wait
    // on a whole millisecond.
    const int64_t end = m.host->clock_ms() + ms + (m.host->waits_in_real_time() ? 1 : 0);
    for (;;) {
        // Presented with flush: what the program drew before it waits is on
        // the screen while it waits (a game's frame).
        interrupt_point(true);
        m.host->wait_for_input(what, end);
        const int64_t now = m.host->clock_ms();
        if (now >= end) {
            // The timer went on ticking through the wait: the count at
            // 0040:006Ch is the one of the wait's end.
            clock_read_at(m, now);
            return;
        }
    }
}

static void bios_system(Regs& r, SegRegs&) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x86: {  // wait CX:DX microseconds (rounded up to whole milliseconds)
        const uint32_t us = uint32_t(r.x.cx) << 16 | r.x.dx;
        timed_wait(m, (int64_t(us) + 999) / 1000, "the end of a wait (int 15h function 86h)");
        r.h.ah = 0;
        set_carry(r, false);
        break;
    }
    default:  // not emulated: registers unchanged
        break;
    }
}

void install_bios_system() { vector_install(0x15, bios_system); }
