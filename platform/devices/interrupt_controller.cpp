// The interrupt gate (see interrupt_controller.h).
#include "interrupt_controller.h"

#include <atomic>

#include "timer_interrupt.h"

namespace {

// Read in the timer's signal handler: lock-free atomics.
std::atomic<bool> interrupt_flag{true};
std::atomic<uint8_t> mask{0};
std::atomic<uint32_t> end_of_interrupts{0};

}  // namespace

bool cpu_interrupts_enabled() { return interrupt_flag.load(std::memory_order_relaxed); }

void cpu_set_interrupts(bool enabled) {
    const bool was = interrupt_flag.exchange(enabled, std::memory_order_relaxed);
    if (enabled && !was && !(pic_mask() & 1)) timer_interrupt_unmasked();
}

uint8_t pic_mask() { return mask.load(std::memory_order_relaxed); }

void pic_set_mask(uint8_t m) {
    const uint8_t was = mask.exchange(m, std::memory_order_relaxed);
    if ((was & 1) && !(m & 1) && cpu_interrupts_enabled()) timer_interrupt_unmasked();
}

void pic_command(uint8_t value) {
    if (value == 0x20) end_of_interrupts.fetch_add(1, std::memory_order_relaxed);
}

uint32_t pic_end_of_interrupt_count() { return end_of_interrupts.load(std::memory_order_relaxed); }

bool irq_enabled(int line) { return cpu_interrupts_enabled() && !(pic_mask() & (1u << line)); }
