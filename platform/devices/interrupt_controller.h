// The gate of the hardware interrupts: the CPU's interrupt flag (CLI/STI,
// the kit's disable() and enable()) and the interrupt controller's mask at
// port 21h and its end of interrupt at port 20h.
#pragma once

#include <cstdint>

// The CPU's interrupt flag: false after disable() (CLI), true after enable()
// (STI) and at boot. Readable from a signal handler.
bool cpu_interrupts_enabled();
// Sets the flag; enabling it lets the interrupts that came meanwhile in at
// once (on the program's thread).
void cpu_set_interrupts(bool enabled);

// Port 21h, the controller's mask: bit n set masks IRQ n.
uint8_t pic_mask();
void pic_set_mask(uint8_t mask);
// Port 20h: an end of interrupt (20h) is counted.
void pic_command(uint8_t value);
// End-of-interrupt commands the controller has had since boot.
uint32_t pic_end_of_interrupt_count();

// Whether IRQ `line` gets through now: the flag set and the line unmasked.
bool irq_enabled(int line);
