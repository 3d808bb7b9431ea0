// Offsets in the BIOS data area (segment 0040h) that the PC and the library use.
#pragma once

#include <cstdint>

namespace bda {
inline constexpr uint16_t segment = 0x0040;

inline constexpr uint16_t printer_ports = 0x08;     // 3 words: I/O base of LPT1-LPT3, 0 when absent
inline constexpr uint16_t equipment = 0x10;         // word: installed hardware
inline constexpr uint16_t memory_kb = 0x13;         // word: conventional memory in KiB
inline constexpr uint16_t shift_state = 0x17;       // byte: 0 RShift 1 LShift 2 Ctrl 3 Alt 4 Scroll 5 Num 6 Caps 7 Ins
inline constexpr uint16_t shift_state2 = 0x18;      // byte: keys held down
inline constexpr uint16_t kbd_head = 0x1A;          // word: offset (from 0040h) of the next key to read
inline constexpr uint16_t kbd_tail = 0x1C;          // word: offset of the next free slot
inline constexpr uint16_t kbd_buffer = 0x1E;        // 16 words; one slot stays free, so 15 keys fit
inline constexpr uint16_t kbd_buffer_end = 0x3E;
inline constexpr uint16_t video_mode = 0x49;        // byte: current video mode
inline constexpr uint16_t video_cols = 0x4A;        // word: text columns
inline constexpr uint16_t video_page_size = 0x4C;   // word: bytes per page
inline constexpr uint16_t video_page_start = 0x4E;  // word: offset of the active page
inline constexpr uint16_t cursor_pos = 0x50;        // 8 words: per page, low byte column, high byte row
inline constexpr uint16_t cursor_end_line = 0x60;   // byte: cursor end scan line
inline constexpr uint16_t cursor_start_line = 0x61; // byte: cursor start scan line
inline constexpr uint16_t active_page = 0x62;       // byte
inline constexpr uint16_t crtc_port = 0x63;         // word: 3D4h colour, 3B4h mono
inline constexpr uint16_t crt_mode_select = 0x65;   // byte: the mode register as set; bit 5 blink on
inline constexpr uint8_t crt_blink_bit = 0x20;
inline constexpr uint16_t timer_ticks = 0x6C;       // dword: ticks since midnight (18.2 per second)
inline constexpr uint16_t timer_midnight = 0x70;    // byte: non-zero once midnight has passed since the count was last read
inline constexpr uint16_t break_flag = 0x71;        // byte: bit 7 set once Ctrl+Break was pressed
inline constexpr uint16_t kbd_buffer_start_ptr = 0x80;  // word: offset of the keyboard buffer
inline constexpr uint16_t kbd_buffer_end_ptr = 0x82;    // word: offset just past it
inline constexpr uint16_t video_rows_minus_1 = 0x84;    // byte: text rows - 1
inline constexpr uint16_t char_height = 0x85;           // word: scan lines per character
inline constexpr uint16_t kbd_status3 = 0x96;           // byte: 2 right Ctrl 3 right Alt 4 enhanced keyboard
inline constexpr uint16_t kbd_leds = 0x97;              // byte: keyboard lights 0 Scroll 1 Num 2 Caps Lock
}  // namespace bda
