// The PC's character generator: 8 x 16 glyphs of the 256 code page 437
// bytes, generated once from Linux console fonts into cp437_font_8x16.cpp
// (tools/psf_cp437_font.cpp; the fonts' licence in cp437_font_8x16.LICENSE).
#pragma once

#include <cstdint>

// Scan line by scan line, top first; bit 7 is the leftmost pixel.
extern const uint8_t cp437_font_8x16[256][16];
