// Direct access to text video memory for the library's own screen writers.
//
// Not part of the installed interface. Offsets are reckoned in 32 bits from
// video_off, so a coordinate far off the screen never wraps round 64 KiB back
// onto the visible cells. A byte is written only when its offset lies inside
// the 32 KiB text video window (B800:0000-7FFF, B000:0000-7FFF in mode 7):
// output that runs past the last cell of the screen goes on into the unseen
// rest of video memory and stops at the end of that window, so it can never
// reach the video BIOS or any other memory above it.
#pragma once

#include <cstdint>

#include "pc.h"
#include "screen.h"

// Declared here for both releases: release 1.00 defines the flag but its
// public header does not name it.
extern uint8_t mouse_present;

namespace video {

// Bytes of the text video window that the library may write.
inline constexpr int32_t window_bytes = 0x8000;

// Offset of the character byte of linear cell k (80 cells to a row).
inline int32_t linear_offset(int32_t k) { return int32_t(video_off) + k * 2; }

// Linear cell number of (col, row), 80 cells to a row; negative above row 1.
inline int32_t cell_index(int32_t col, int32_t row) { return (row - 1) * 80 + (col - 1); }

// Offset of the character byte of the cell (col, row).
inline int32_t cell_offset(int32_t col, int32_t row) { return linear_offset(cell_index(col, row)); }

// True when the byte at this offset lies inside the text video window.
inline bool in_window(int32_t offset) { return offset >= 0 && offset < window_bytes; }

// Records the byte's place in last_cell, then writes it. The offset must lie
// inside the window.
inline void poke(int32_t offset, uint8_t value) {
    last_cell = FarPtr{video_seg, uint16_t(offset)};
    pc_pokeb(video_seg, uint16_t(offset), value);
}

// Records the byte's place in last_cell, then reads it.
inline uint8_t peek(int32_t offset) {
    last_cell = FarPtr{video_seg, uint16_t(offset)};
    return pc_peekb(video_seg, uint16_t(offset));
}

}  // namespace video

// The library's attribute rule, applied once per writing call: a foreground
// above 7 sets bright_ok for good; a background above 7 is reduced by 8 in
// place (the caller stores it back); returns the attribute byte built from
// the low bytes of the two colours, 8 less while bright_ok is 0 (modulo 256).
uint8_t attribute_rule(int16_t fg, int16_t& bg);
