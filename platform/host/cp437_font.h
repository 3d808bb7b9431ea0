// The PC's character generator: 8 x 16 glyphs of the 256 code page 437
// bytes, taken at build time from the distribution's console fonts.
#pragma once

#include <cstdint>

// Scan line by scan line, top first; bit 7 is the leftmost pixel.
extern const uint8_t cp437_font_8x16[256][16];
