// The PC's character generator: 8 x 16 glyphs of the 256 code page 437
// bytes, generated once from Linux console fonts into cp437_font_8x16.cpp
// (tools/psf_cp437_font.cpp; the fonts' licence in cp437_font_8x16.LICENSE).
#pragma once

#include <cstdint>

// Scan line by scan line, top first; bit 7 is the leftmost pixel.
extern const uint8_t cp437_font_8x16[256][16];

// The same bytes in 8 x 8 glyphs, the ROM font of the 200-line modes and
// the BGI's DEFAULT_FONT, from the consoles' 8 x 8 fonts (gaps filled from
// the 8 x 16 ones, two scan lines merged into one).
extern const uint8_t cp437_font_8x8[256][8];
