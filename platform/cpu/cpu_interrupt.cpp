// INT n of the PC's 8086 raises the interrupt as pc_int86x does, through the
// vector table, so a program's own handler gets it: the one place where the
// CPU raises an interrupt.
#include "cpu_interrupt.h"

#include "pc.h"

void cpu_raise_interrupt(uint8_t n, CpuRegs& regs) {
    Regs r{};
    r.x.ax = regs.ax;
    r.x.bx = regs.bx;
    r.x.cx = regs.cx;
    r.x.dx = regs.dx;
    r.x.si = regs.si;
    r.x.di = regs.di;
    r.x.flags = regs.flags;
    SegRegs s{regs.es, regs.cs, regs.ss, regs.ds};
    pc_int86x(n, &r, &r, &s);
    regs.ax = r.x.ax;
    regs.bx = r.x.bx;
    regs.cx = r.x.cx;
    regs.dx = r.x.dx;
    regs.si = r.x.si;
    regs.di = r.x.di;
    regs.es = s.es;
    regs.ds = s.ds;
    // The arithmetic flags the service left (carry, zero); the control
    // flags stay the program's.
    constexpr uint16_t arith = CPU_FLAG_CF | CPU_FLAG_PF | CPU_FLAG_AF | CPU_FLAG_ZF | CPU_FLAG_SF | CPU_FLAG_OF;
    regs.flags = uint16_t((regs.flags & ~arith) | (r.x.flags & arith) | CPU_FLAGS_FIXED);
}

void cpu_time_passes() { pc_timer_ticks(); }

void cpu_halt() {
    const int64_t tick = pc_timer_ticks();
    do {
        Regs r{};
        r.h.ah = 0x86;
        r.x.dx = 1000;  // microseconds
        pc_int86(0x15, &r, &r);
    } while (pc_timer_ticks() == tick);
}
