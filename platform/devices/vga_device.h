// The VGA device inside the PC: what the video BIOS, the I/O ports, the
// machine and the hosts reach beyond vga.h. The device keeps the 256 KiB of
// display memory (four planes of 64 KiB) for the planar modes; mode 13h's
// bytes and the CGA modes' interleaved rows stay in the PC's memory at
// A000h and B800h, where programs write them through far pointers.
#pragma once

#include <cstdint>

#include "vga.h"

struct Machine;
struct GraphicsFrame;

// The geometry and BIOS values of one graphics mode.
struct VgaModeTable {
    uint8_t mode;
    VgaLayout layout;
    int width, height, colours, pages;
    uint16_t page_bytes;  // 40:4Ch, and the distance between pages in each plane
    int text_cols, text_rows, char_height;
    int refresh_hz;       // 70 for the 200-, 350- and 400-line modes, 60 for 480 lines
};

// The table entry of graphics mode `mode`, or null when the VGA has none.
const VgaModeTable* vga_graphics_mode(uint8_t mode);

// Resets the device at boot: text mode 3, the default registers and DAC.
void vga_boot(Machine& m);

// A mode set through interrupt 10h: the registers, palette and DAC as the
// BIOS programs them for `mode` (text modes included), and, unless
// keep_memory, the display memory cleared. Caller holds the PC lock.
void vga_mode_set(Machine& m, uint8_t mode, bool keep_memory);

// True while the current mode is a graphics mode.
bool vga_in_graphics();

// The I/O ports 3C0h-3CFh and 3D4h/3D5h/3DAh (3B4h/3B5h/3BAh on the
// monochrome adapter). Caller holds the PC lock.
bool vga_port_handles(uint16_t port);
uint8_t vga_port_in(Machine& m, uint16_t port);
void vga_port_out(Machine& m, uint16_t port, uint8_t value);

// Int 10h 10h 07h/09h: palette register `index` (0-15) and the overscan
// register (index 16).
uint8_t vga_get_palette_register(uint8_t index);
void vga_set_overscan(uint8_t value);
uint8_t vga_get_overscan();

// Int 10h 0Bh: the CGA colour register (background / foreground and
// intensity in bits 0-4) and the palette select of modes 04h and 05h.
void vga_set_cga_background(uint8_t value);
void vga_set_cga_palette(uint8_t which);

// The current mode's picture for a host: the colour index of every pixel
// (width x height, row by row) and the colour (0xRRGGBB) of each index.
// False in a text mode. Safe on any thread while the program runs (a frame
// may mix older and newer pixels, never a data race).
bool vga_graphics_snapshot(GraphicsFrame& out);

// The attribute controller's colour paging (int 10h 101Ah): 4 pages of 64
// DAC entries, or 16 of 16 (mode control bit 7), and the page selected.
struct VgaPaging {
    bool sixteen_pages = false;
    uint8_t page = 0;
};
VgaPaging vga_colour_paging();

// The current mode's picture for the program's thread (current_frame()):
// a buffer of the device's, valid until the next call; null in a text mode.
const GraphicsFrame* vga_program_frame();

// Pixels x0..x1 of row from_y of page `page` copied onto row to_y (the BIOS's
// scrolling in graphics modes). Caller holds the PC lock.
void vga_copy_row(int x0, int x1, int to_y, int from_y, int page);

// The mouse driver's graphics pointer: shown at pixel (x, y) of the mode
// (the hot spot there), 16 x 16 pixels through the 16 words of the screen
// mask (ANDed with each pixel's colour index) and of the cursor mask (XORed
// with it), bit 15 the leftmost pixel. The hosts' frames show it over the
// picture; the pixels in display memory stay the program's own, so a read
// of a pixel under the pointer gives what the program drew.
void vga_set_graphics_pointer(bool shown, int x, int y, int hot_x, int hot_y, const uint16_t screen_mask[16],
                              const uint16_t cursor_mask[16]);
