// Keyboard BIOS, interrupt 16h, and the keyboard ring buffer in the BIOS data
// area: 16 words from 1Eh, head at 1Ah, tail at 1Ch. One slot always stays
// free, so the buffer holds 15 keys. Keys from the host enter it at interrupt
// points.
#include "bios_data_area.h"
#include "machine.h"
#include "keyboard_controller.h"
#include "vector_table.h"
#include "memory_access.h"

namespace {

uint8_t byte(uint16_t off) { return pcmem::read_byte(FarPtr{bda::segment, off}); }

void set_byte(uint16_t off, uint8_t v) { pcmem::write_byte(FarPtr{bda::segment, off}, v); }

uint16_t word(Machine&, uint16_t off) { return pcmem::read_word(FarPtr{bda::segment, off}); }

void set_word(Machine&, uint16_t off, uint16_t v) { pcmem::write_word(FarPtr{bda::segment, off}, v); }

// The ring's four pointers as the service routines of the time kept them,
// whatever a program (or a DOS line buffer running into the BIOS data
// area) wrote there: a buffer (40:80h-40:82h) that is not an even range of
// at least two slots inside segment 40h goes back to 40:1Eh-40:3Eh, and a
// head or tail outside it, or not on a slot, empties the buffer.
void mend_ring(Machine& m) {
    uint16_t start = word(m, bda::kbd_buffer_start_ptr);
    uint16_t end = word(m, bda::kbd_buffer_end_ptr);
    if ((start & 1) || (end & 1) || end < start + 4 || end > 0xFFFE) {
        start = bda::kbd_buffer;
        end = bda::kbd_buffer_end;
        set_word(m, bda::kbd_buffer_start_ptr, start);
        set_word(m, bda::kbd_buffer_end_ptr, end);
    }
    auto on_slot = [&](uint16_t at) { return at >= start && at < end && ((at - start) & 1) == 0; };
    if (!on_slot(word(m, bda::kbd_head)) || !on_slot(word(m, bda::kbd_tail))) {
        set_word(m, bda::kbd_head, start);
        set_word(m, bda::kbd_tail, start);
    }
}

// The slot after `at`, wrapping from the buffer's end pointer to its start.
uint16_t next_slot(Machine& m, uint16_t at) {
    uint16_t next = uint16_t(at + 2);
    if (next >= word(m, bda::kbd_buffer_end_ptr)) next = word(m, bda::kbd_buffer_start_ptr);
    return next;
}

// Keys that only an enhanced keyboard has but whose scan code the older
// functions know (Alt+Esc, Alt+Backspace, Alt+Enter, Alt with the
// punctuation keys and the keypad operators) are stored with character F0h.
bool enhanced_marked(uint16_t key) { return (key & 0xFF) == 0xF0 && (key >> 8) != 0; }


// What functions 10h and 11h make of a key: every key as stored, with the
// F0h mark of an enhanced key turned into character 00h.
uint16_t extended_key(uint16_t key) { return enhanced_marked(key) ? uint16_t(key & 0xFF00) : key; }

// Waits for a key: interrupt points until one is there. A key that already
// waits in the buffer is read at once; the service does not wait then, so it
// is no interrupt point (keys a mouse routine placed are read before the next
// mouse event is taken).
void wait_for_key(const char* what) {
    uint16_t key;
    if (keyboard_buffer_peek(key)) return;
    for (;;) {
        interrupt_point(true);
        if (keyboard_buffer_peek(key)) return;
        host_wait_for_input(what, -1);
    }
}

}  // namespace

// What functions 00h and 01h make of the next keys: a key only the extended
// functions deliver (scan code above 84h: F11, F12, Ctrl+cursor keys and the
// like, or marked with F0h) is taken out of the buffer and dropped; keypad
// Enter and keypad / (scan code E0h) get the scan codes of their main keys,
// 1Ch and 35h; the E0h character of a grey key becomes 00h. False when no key
// is left.
bool keyboard_standard_key(uint16_t& key) {
    while (keyboard_buffer_peek(key)) {
        if ((key >> 8) == 0xE0) {
            uint8_t ch = uint8_t(key);
            key = uint16_t((ch == 0x0D || ch == 0x0A ? 0x1C00 : 0x3500) | ch);
            return true;
        }
        if ((key >> 8) > 0x84 || enhanced_marked(key)) {
            keyboard_buffer_take(key);
            continue;
        }
        if ((key & 0xFF) == 0xE0 && (key >> 8) != 0) key &= 0xFF00;
        return true;
    }
    return false;
}

void keyboard_boot(Machine& m) {
    set_word(m, bda::kbd_buffer_start_ptr, bda::kbd_buffer);
    set_word(m, bda::kbd_buffer_end_ptr, bda::kbd_buffer_end);
    set_word(m, bda::kbd_head, bda::kbd_buffer);
    set_word(m, bda::kbd_tail, bda::kbd_buffer);
    set_byte(bda::shift_state, 0x20);  // NumLock on, as the BIOS starts
    set_byte(bda::shift_state2, 0);
    set_byte(bda::kbd_status3, 0x10);  // an enhanced (101/102-key) keyboard
}

bool keyboard_buffer_put(uint16_t key) {
    Machine& m = machine();
    mend_ring(m);
    uint16_t tail = word(m, bda::kbd_tail);
    uint16_t next = next_slot(m, tail);
    if (next == word(m, bda::kbd_head)) return false;  // full
    set_word(m, tail, key);
    set_word(m, bda::kbd_tail, next);
    return true;
}

bool keyboard_buffer_peek(uint16_t& key) {
    Machine& m = machine();
    mend_ring(m);
    uint16_t head = word(m, bda::kbd_head);
    if (head == word(m, bda::kbd_tail)) return false;
    key = word(m, head);
    return true;
}

bool keyboard_buffer_take(uint16_t& key) {
    Machine& m = machine();
    if (!keyboard_buffer_peek(key)) return false;
    set_word(m, bda::kbd_head, next_slot(m, word(m, bda::kbd_head)));
    return true;
}

static void bios_keyboard(Regs& r, SegRegs&) {
    uint16_t key = 0;
    switch (r.h.ah) {
    case 0x00:  // wait for a key: AH scan code, AL character (00h for extended keys)
        for (;;) {
            wait_for_key("a key (int 16h function 00h)");
            if (keyboard_standard_key(key)) break;
        }
        {
            uint16_t stored;
            keyboard_buffer_take(stored);
        }
        r.x.ax = key;
        break;
    case 0x10:  // extended wait for a key: every key as stored, E0h of grey keys kept
        wait_for_key("a key (int 16h function 10h)");
        keyboard_buffer_take(key);
        r.x.ax = extended_key(key);
        break;
    case 0x01:  // key status: ZF clear and AX = next key (left in the buffer),
                // or ZF set and AX = 0 when there is none
    case 0x11:  // extended key status, the same with every key as stored
    {
        bool standard = r.h.ah == 0x01;
        interrupt_point(false);
        if (standard ? keyboard_standard_key(key) : keyboard_buffer_peek(key)) {
            r.x.ax = standard ? key : extended_key(key);
            r.x.flags &= uint16_t(~PC_FLAG_ZERO);
        } else {
            r.x.ax = 0;
            r.x.flags |= PC_FLAG_ZERO;
            host_idle(standard ? "a key (int 16h function 01h)" : "a key (int 16h function 11h)");
        }
        break;
    }
    case 0x02:  // shift state: AL = byte 17h of the BIOS data area
        r.h.al = byte(bda::shift_state);
        break;
    case 0x12:  // extended shift state: AL = byte 17h, AH = keys held down (byte 18h)
        r.h.al = byte(bda::shift_state);
        r.h.ah = byte(bda::shift_state2);
        break;
    case 0x05:  // put CH (scan) / CL (character) into the buffer: AL = 0, or 1 when full
        r.h.al = keyboard_buffer_put(r.x.cx) ? 0 : 1;
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}

namespace {

// IRQ 1: the BIOS reads the code at port 60h, puts the key whose make code
// it is into the buffer (a full buffer drops it, where a real BIOS beeps),
// acknowledges the key at port 61h and ends the interrupt at port 20h.
void bios_keyboard_irq(Regs&, SegRegs&) {
    const uint8_t code = pc_inportb(0x60);
    uint16_t key = 0;
    bool grey = false;
    if (code < 0x80 && keyboard_make_pending(key) && keyboard_make_code(key, &grey) == code) {
        if (key == 0) {
            // Ctrl+Break: the buffer is emptied, 0000h put in, the break
            // flag set (bit 7 of 0040:0071h), and 1Bh raised.
            uint16_t dropped;
            while (keyboard_buffer_take(dropped)) {
            }
            keyboard_buffer_put(0);
            set_byte(bda::break_flag, uint8_t(byte(bda::break_flag) | 0x80));
            Regs r{};
            r.x.flags = 0x0202;
            SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
            vector_raise(0x1B, r, s);
        } else {
            keyboard_buffer_put(key);
        }
    }
    const uint8_t gate = pc_inportb(0x61);
    pc_outportb(0x61, uint8_t(gate | 0x80));
    pc_outportb(0x61, gate);
    pc_outportb(0x20, 0x20);
}

// 1Bh as the BIOS leaves it, before DOS takes it: an IRET.
void bios_break(Regs&, SegRegs&) {}

}  // namespace

void install_bios_keyboard() {
    vector_install(0x16, bios_keyboard);
    vector_install(0x09, bios_keyboard_irq);
    vector_install(0x1B, bios_break);
}
