// The keyboard controller (see keyboard_controller.h): each key stroke from
// the host is a key going down and coming up, two interrupts 09h.
#include "keyboard_controller.h"

#include "machine.h"
#include "vector_table.h"

namespace {

uint8_t data_port = 0;
bool pending = false;
uint16_t pending_key = 0;

// Raises IRQ 1 with the code at port 60h, as an interrupt the program did
// not ask for: its registers are what the handler finds on entry.
void send(uint8_t code) {
    data_port = code;
    Regs r{};
    r.x.flags = 0x0202;  // interrupts were enabled (IF), as they must be for an IRQ to come
    SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
    vector_raise(0x09, r, s);
}

}  // namespace

uint8_t keyboard_data_port() { return data_port; }

bool keyboard_make_pending(uint16_t& key) {
    if (!pending) return false;
    key = pending_key;
    return true;
}

uint8_t keyboard_make_code(uint16_t key, bool* grey) {
    if (key == 0) {  // Ctrl+Break
        *grey = true;
        return 0x46;
    }
    const uint8_t scan = uint8_t(key >> 8), ch = uint8_t(key);
    *grey = ch == 0xE0 && scan != 0;  // the grey cursor keys, keypad Enter and /
    if (scan == 0xE0) {  // keypad Enter and / as the extended BIOS keeps them
        *grey = true;
        return ch == 0x2F ? 0x35 : 0x1C;
    }
    if (scan >= 0x54 && scan <= 0x71) return uint8_t(0x3B + (scan - 0x54) % 10);  // F1-F10 with Shift, Ctrl, Alt
    if (scan >= 0x78 && scan <= 0x83) return uint8_t(0x02 + (scan - 0x78));        // Alt+1 ... Alt+=
    switch (scan) {
    case 0x73: *grey = ch != 0; return 0x4B;  // Ctrl+Left
    case 0x74: *grey = ch != 0; return 0x4D;  // Ctrl+Right
    case 0x75: *grey = ch != 0; return 0x4F;  // Ctrl+End
    case 0x76: *grey = ch != 0; return 0x51;  // Ctrl+PgDn
    case 0x77: *grey = ch != 0; return 0x47;  // Ctrl+Home
    case 0x84: *grey = ch != 0; return 0x49;  // Ctrl+PgUp
    case 0x85: case 0x87: case 0x89: case 0x8B: return 0x57;  // F11 and its shifts
    case 0x86: case 0x88: case 0x8A: case 0x8C: return 0x58;  // F12 and its shifts
    default: return uint8_t(scan & 0x7F);
    }
}

void keyboard_key_arrived(uint16_t key) {
    if (key == 0) {
        // Ctrl+Break: the Pause key with Ctrl held sends E0h 46h, E0h C6h.
        pending = true;
        pending_key = 0;
        send(0xE0);
        send(0x46);
        pending = false;
        send(0xE0);
        send(0xC6);
        return;
    }
    bool grey = false;
    const uint8_t make = keyboard_make_code(key, &grey);
    pending = true;
    pending_key = key;
    if (grey) send(0xE0);
    send(make);
    pending = false;
    if (grey) send(0xE0);
    send(uint8_t(make | 0x80));
}
