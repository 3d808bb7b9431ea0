// Where the PC's 8086 meets the rest of the PC: the interrupts its INT
// instructions raise, and the time that passes while it computes.
#pragma once

#include <cstdint>

#include "cpu_regs.h"

// Raises software interrupt n with the registers: the service sees AX ... DI,
// DS and ES as they are and its results come back in them and in the flags.
void cpu_raise_interrupt(uint8_t n, CpuRegs& regs);

// The 8086 has run a long stretch without calling the PC: input and the
// clock's ticks are taken in (an interrupt point), so a loop that polls the
// tick count or a port sees them move.
void cpu_time_passes();

// HLT: the 8086 waits for the next interrupt, the timer's at the latest,
// without using the processor (the BIOS wait, int 15h function 86h, until
// the tick count moves on).
void cpu_halt();
