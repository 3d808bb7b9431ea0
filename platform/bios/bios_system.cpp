// Interrupt 15h: the AT BIOS's system services. Function 86h waits: the
// program sleeps on the host's clock while input goes on arriving.
#include <cerrno>
#include <ctime>

#include "machine.h"
#include "vector_table.h"

void timed_wait(Machine& m, int64_t ms, const char* what) { timed_wait_us(m, ms * 1000, what); }

void timed_wait_us(Machine& m, int64_t us, const char* what) {
    if (!m.host->waits_in_real_time()) {
        // The virtual clock counts whole milliseconds and starts each wait
        // on one: the wait ends at the next millisecond at or after its time.
        const int64_t end = m.host->clock_ms() + (us + 999) / 1000;
        for (;;) {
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
    // On real time the wait ends on the microsecond clock, never early: the
    // host's wait (which takes input meanwhile) stops short of the end by a
    // millisecond and a sleep to the exact time does the rest.
    const int64_t end_us = m.host->clock_us() + us;
    for (;;) {
        // Presented with flush: what the program drew before it waits is on
        // the screen while it waits (a game's frame).
        interrupt_point(true);
        const int64_t left = end_us - m.host->clock_us();
        if (left <= 0) break;
        if (left > 2000) {
            m.host->wait_for_input(what, (end_us - 1000) / 1000);
            continue;
        }
        const timespec until{time_t(end_us / 1000000), long(end_us % 1000000) * 1000};
        while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    clock_read_at(m, m.host->clock_ms());
}

static void bios_system(Regs& r, SegRegs&) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x86: {  // wait CX:DX microseconds (rounded up to whole milliseconds)
        const uint32_t us = uint32_t(r.x.cx) << 16 | r.x.dx;
        timed_wait_us(m, us, "the end of a wait (int 15h function 86h)");
        r.h.ah = 0;
        set_carry(r, false);
        break;
    }
    default:  // not emulated: registers unchanged
        break;
    }
}

void install_bios_system() { vector_install(0x15, bios_system); }
