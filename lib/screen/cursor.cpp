// The hardware cursor through the video BIOS, page 0. Positions are 1-based.
#include "screen.h"
#include "screen/internal/cursor_position.h"

namespace {
constexpr int video_bios = 0x10;

void read_cursor() {
    regs.h.ah = 0x03;
    regs.h.bh = 0;
    pc_int86(video_bios, &regs, &regs);
}
}  // namespace

int16_t cur_row() {
    read_cursor();
    return int16_t(regs.h.dh + 1);
}

int16_t cur_col() {
    read_cursor();
    return int16_t(regs.h.dl + 1);
}

CursorPosition cur_position() {
    read_cursor();
    return CursorPosition{int16_t(regs.h.dl + 1), int16_t(regs.h.dh + 1)};
}

void cur_goto(int16_t col, int16_t row) {
    // Taken modulo 256 and not clamped: column or row 0 reaches the BIOS as
    // 255, which parks the cursor off the screen.
    regs.h.ah = 0x02;
    regs.h.bh = 0;
    regs.h.dh = uint8_t(row - 1);
    regs.h.dl = uint8_t(col - 1);
    pc_int86(video_bios, &regs, &regs);
}
