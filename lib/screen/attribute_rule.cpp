// Building an attribute byte from a foreground and a background colour.
#include "screen/internal/video_memory.h"

uint8_t attribute_rule(int16_t fg, int16_t& bg) {
    if (fg > 7) bright_ok = 1;
    if (bg > 7) bg = int16_t(bg - 8);
    // Background byte shifted left within 8 bits, plus the foreground byte.
    const uint8_t attribute = uint8_t((uint8_t(bg) << 4) + uint8_t(fg));
    return bright_ok ? attribute : uint8_t(attribute - 8);
}
