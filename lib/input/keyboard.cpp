// Keyboard services through the keyboard BIOS (16h), the DOS console poll
// (21h function 06h) and the BIOS shift-state byte.
#include <cstdio>

#include "bios_data_area.h"
#include "keyboard.h"
#include "screen.h"

uint8_t kbd_extended = 0;

namespace {
constexpr int keyboard_bios = 0x16;
constexpr int dos = 0x21;
}  // namespace

int8_t kbd_getkey_at(int16_t col, int16_t row) {
    cur_goto(col, row);
    regs.h.ah = 0x00;  // wait for a key
    pc_int86(keyboard_bios, &regs, &regs);
    if (regs.h.al != 0) {
        kbd_extended = 0;
        return int8_t(regs.h.al);
    }
    // Extended key: the scan code stands for it.
    kbd_extended = 1;
    return int8_t(regs.h.ah);
}

int8_t kbd_echo_at(int16_t col, int16_t row) {
    const int8_t key = kbd_getkey_at(col, row);
    // Key code 0 formats as an empty string, so nothing is written for it.
    char text[2];
    std::snprintf(text, sizeof text, "%c", int(key));
    scr_puts(text);
    return int8_t(text[0]);
}

#if QUORVEX_RELEASE >= 210
int16_t kbd_stuff(int8_t code) {
    // CH, the scan code of the stored key, is left as regs holds it.
    regs.h.ah = 0x05;
    regs.h.cl = uint8_t(code);
    pc_int86(keyboard_bios, &regs, &regs);
    return regs.h.al == 1 ? 0 : 1;
}
#endif

int16_t kbd_no_key() {
    regs.x.ax = 0;
    regs.h.ah = 0x06;  // direct console input without waiting
    regs.h.al = 0;
    regs.h.dl = 0xFF;
    pc_int86(dos, &regs, &regs);
    return regs.h.al == 0 ? 1 : 0;
}

void kbd_numlock_off() { pc_pokeb(bda::segment, bda::shift_state, 0x00); }

void kbd_numlock_on() { pc_pokeb(bda::segment, bda::shift_state, 0x20); }
