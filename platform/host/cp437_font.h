// The PC's character generator: 8 x 16 glyphs of the 256 code page 437
// bytes, generated once from Linux console fonts into cp437_font_8x16.cpp
// (tools/psf_cp437_font.cpp; the fonts' licence in cp437_font_8x16.LICENSE).
#pragma once

#include <cstdint>

// Scan line by scan line, top first; bit 7 is the leftmost pixel.
extern const uint8_t cp437_font_8x16[256][16];

// The 8 x 8 and 8 x 14 glyphs the BIOS draws characters with in the 200-line
// and 350-line graphics modes, from the console fonts of the same heights
// (cp437_font_8x8.cpp, cp437_font_8x14.cpp; the same licence).
extern const uint8_t cp437_font_8x8[256][8];
extern const uint8_t cp437_font_8x14[256][14];
