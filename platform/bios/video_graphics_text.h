// The video BIOS's characters in the graphics modes: drawn into the pixels
// in the ROM font of the mode's character height (8 x 8 in the 200-line
// modes, 8 x 14 in the 350-line ones, 8 x 16 at 480 lines), as the VGA BIOS
// draws them for int 10h functions 09h, 0Ah, 0Eh and 13h and the console.
#pragma once

#include <cstdint>

// Character `ch` in the cell (row, col) of page `page`: its pixels take
// `colour` and the rest of the cell colour 0; with bit 7 of colour set (and
// fewer than 256 colours) the glyph's pixels are XORed with the colour and
// the rest is left. Caller holds the PC lock.
void graphics_char_put(int row, int col, uint8_t ch, uint8_t colour, int page);

// The character whose glyph the cell (row, col) shows (pixels not 0 as its
// dots), or 0 when no glyph matches, as function 08h reads it.
uint8_t graphics_char_read(int row, int col, int page);

// Scrolls the cells top..bottom, left..right (inclusive) by `lines` rows up
// or down (0 or more than the height: blank), the new rows in colour `fill`.
void graphics_scroll(bool up, int lines, int top, int left, int bottom, int right, uint8_t fill);
