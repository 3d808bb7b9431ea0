// The VGA's graphics modes as the rest of the PC and the kit's graphics
// libraries reach them: the current mode's geometry and pixel access through
// the mode's own memory layout (CGA's interleaved B800h, the four planes of
// the EGA/VGA modes, mode 13h's bytes at A000h), the palette registers and
// the DAC. A mode is set through interrupt 10h function 00h, as a program
// sets it; these calls never change the mode.
//
// Every call takes the PC's lock itself (the caller need not hold it) and
// clips: a pixel outside the mode's screen is ignored on write and reads 0.
#pragma once

#include <cstdint>

// How a mode lays its pixels out in video memory.
enum class VgaLayout : uint8_t {
    text,       // a text mode: no pixels
    cga2,       // mode 06h: 1 bit a pixel, even rows at B800:0000, odd at B800:2000
    cga4,       // modes 04h, 05h: 2 bits a pixel, interleaved as cga2
    planar,     // modes 0Dh, 0Eh, 0Fh, 10h, 11h, 12h: four planes at A000h, 1 bit a pixel each
    linear256,  // mode 13h: 1 byte a pixel at A000h
};

// The geometry of the current video mode.
struct VgaModeInfo {
    uint8_t mode = 3;                    // the BIOS mode number (bits 0-6 of 40:49h)
    VgaLayout layout = VgaLayout::text;  // how pixels lie in memory
    int width = 0, height = 0;           // pixels (0 in a text mode)
    int colours = 0;                     // 2, 4, 16 or 256 (0 in a text mode)
    int pages = 1;                       // display pages the mode has in 256 KiB
};

// The current mode's geometry.
VgaModeInfo vga_mode_info();

// Pixel (x, y) of page `page` takes colour index `colour` (reduced to the
// mode's colours), combined with what is there by `op`: 0 replace, 1 AND,
// 2 OR, 3 XOR (the graphics controller's function select, as int 10h 0Ch
// takes bit 7 of AL as XOR).
void vga_write_pixel(int x, int y, uint8_t colour, int page = 0, int op = 0);

// The colour index of pixel (x, y) of page `page`.
uint8_t vga_read_pixel(int x, int y, int page = 0);

// Pixels x0..x1 (inclusive, either order) of row y take `colour` with `op`,
// as that many vga_write_pixel calls, done a byte or a plane-byte at a time.
void vga_fill_span(int x0, int x1, int y, uint8_t colour, int page = 0, int op = 0);

// Attribute controller palette register `index` (0-15) takes `value` (a
// 6-bit DAC index), as int 10h 1000h sets it.
void vga_set_palette_register(uint8_t index, uint8_t value);

// DAC entry `index` takes red, green and blue (6 bits each), as port 3C9h.
void vga_set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// DAC entry `index` as red, green and blue (6 bits each).
void vga_get_dac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// The page shown (modes with more than one page); the start address follows.
void vga_set_visual_page(int page);
