// Reading a character back from video memory.
#include "mouse.h"
#include "screen.h"
#include "screen/internal/video_memory.h"

uint8_t scr_char_at(int16_t col, int16_t row) {
    // Row and column taken as bytes, as the cell rule's 16-bit offset.
    const uint16_t offset =
        uint16_t(uint8_t(row - 1) * 160 + uint8_t(col - 1) * 2 + video_off);
    return video::peek(offset);
}

uint8_t mou_char_under() {
    mou_status();
    return scr_char_at(mou_col, mou_row);
}
