// All the registers of the PC's 8086 as an interrupt or a far call sees them:
// what the vector table hands to a service or a program's interrupt function,
// and what the inline assembly interpreter runs on.
#pragma once

#include <cstdint>

// The 8086's registers, each a 16-bit word (flags: bit 0 carry, bit 6 zero,
// bit 9 interrupts enabled).
struct CpuRegs {
    uint16_t ax, bx, cx, dx, si, di, bp, sp, cs, ds, es, ss, ip, flags;  // the register of that name
};
