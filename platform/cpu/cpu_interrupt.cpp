// INT n of the PC's 8086 raises the interrupt through the vector table, so a
// program's own handler gets it with every register (BP included): the one
// place where the CPU raises an interrupt.
#include "cpu_interrupt.h"

#include "machine.h"
#include "pc.h"
#include "vector_table.h"

void cpu_raise_interrupt(uint8_t n, CpuRegs& regs) {
    machine();
    // Video and DOS share the cursor with the console, as pc_int86 has it.
    PcEntry entry(n == 0x10 || n == 0x21);
    CpuRegs r = regs;
    pc_raise_interrupt(n, r);
    regs.ax = r.ax;
    regs.bx = r.bx;
    regs.cx = r.cx;
    regs.dx = r.dx;
    regs.si = r.si;
    regs.di = r.di;
    regs.bp = r.bp;
    regs.es = r.es;
    regs.ds = r.ds;
    // The arithmetic flags the service left (carry, zero); the control
    // flags stay the program's.
    constexpr uint16_t arith = CPU_FLAG_CF | CPU_FLAG_PF | CPU_FLAG_AF | CPU_FLAG_ZF | CPU_FLAG_SF | CPU_FLAG_OF;
    regs.flags = uint16_t((regs.flags & ~arith) | (r.flags & arith) | CPU_FLAGS_FIXED);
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
