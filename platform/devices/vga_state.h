// The VGA's registers and display memory, shared by the files of the VGA
// device (vga.cpp, vga_window.cpp). It lives as long as the process: a
// host's drawing thread may read the planes and the DAC at any moment, so
// what such a thread reads goes through relaxed atomic moves.
#pragma once

#include <cstdint>

struct VgaState {
    uint8_t planes[4][0x10000] = {};  // the 256 KiB of display memory
    uint8_t latch[4] = {};       // the latches: loaded by every CPU read of the window
    uint8_t mode = 3;            // the BIOS mode number (host threads read it)
    uint8_t seq_index = 0, seq[5] = {};     // sequencer 3C4h/3C5h: 2 map mask, 4 memory mode
    uint8_t gc_index = 0, gc[9] = {};       // graphics controller 3CEh/3CFh
    uint8_t attr_index = 0;                 // attribute controller 3C0h (bit 5: palette shown)
    bool attr_flip = false;                 // the next write to 3C0h is data
    uint8_t attr[0x15] = {};                // 0-15 palette, 10h mode, 11h overscan, 12h plane enable, 14h colour select
    uint8_t dac[256 * 3] = {};              // red, green, blue, 6 bits each
    uint8_t dac_write = 0, dac_read = 0, dac_component = 0;
    bool dac_reading = false;               // the last index set was the read index (3C7h)
    uint8_t pel_mask = 0xFF;                // 3C6h
    uint8_t crtc_index = 0, crtc[0x19] = {};
    uint16_t start_address = 0;             // CRTC 0Ch/0Dh: the byte of the planes shown first
    uint8_t cga_colour = 0;                 // int 10h 0Bh's colour register
    uint8_t cga_palette = 1;
    int64_t polled_us = 0;                  // headless: the time polls of 3DAh stood for
    // The mouse driver's graphics pointer (host threads read it).
    bool pointer_shown = false;
    int32_t pointer_x = 0, pointer_y = 0;   // the top left pixel of its 16 x 16
    uint16_t pointer_screen[16] = {}, pointer_cursor[16] = {};
};

extern VgaState vga_state;

template <typename T>
inline T vga_load(const T& at) { return __atomic_load_n(&at, __ATOMIC_RELAXED); }
template <typename T>
inline void vga_store(T& at, T value) { __atomic_store_n(&at, value, __ATOMIC_RELAXED); }

// The A000h window of the planar modes (vga_window.cpp): where CPU reads and
// writes of A0000h-AFFFFh reach the planes through the graphics controller.
// Opened at a planar mode set and closed at any other (a machine's memory
// must be mapped). While it is open, every access to those addresses
// faults into the window's handler, which runs the graphics controller.
void vga_window_open();
void vga_window_close();

// A CPU read of the planar window at `offset`: loads the latches and
// returns what the read mode gives.
uint8_t vga_cpu_read(uint32_t offset);
// A CPU write of `data` at `offset` through the write mode, rotation,
// function, set/reset, bit mask and map mask.
void vga_cpu_write(uint32_t offset, uint8_t data);
// What a CPU read at `offset` would return, without loading the latches.
uint8_t vga_cpu_peek(uint32_t offset);
