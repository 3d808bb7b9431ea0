// A tone on the PC speaker through timer channel 2.
#include "pc.h"
#include "util.h"

namespace {
constexpr uint16_t speaker_port = 0x61;      // bits 0 and 1: timer 2 gate and speaker data
constexpr uint16_t timer_command_port = 0x43;
constexpr uint16_t timer2_port = 0x42;
constexpr uint8_t speaker_bits = 0x03;
constexpr uint8_t timer2_square_wave = 0xB6;  // channel 2, low then high byte, mode 3, binary
}  // namespace

void beep(uint16_t divisor, int16_t ms) {
    // The gate opens before the timer is loaded, so for a moment the speaker
    // sounds with whatever channel 2 last held.
    const uint8_t gate = pc_inportb(speaker_port);
    pc_outportb(speaker_port, static_cast<uint8_t>(gate | speaker_bits));
    pc_outportb(timer_command_port, timer2_square_wave);
    regs.x.bx = divisor;
    pc_outportb(timer2_port, regs.h.bl);
    pc_outportb(timer2_port, regs.h.bh);
    delay_ms(ms);
    pc_outportb(speaker_port, static_cast<uint8_t>(gate & ~speaker_bits));
}
