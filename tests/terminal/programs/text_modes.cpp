// A program that sets a text mode as programs of the time did and shows
// where its cells land: `text_modes c40` sets mode 1 (40 x 25), `text_modes
// font8` loads the 8 x 8 font (50 rows). It marks the corners, draws a line
// along row 2, then reports each left click it counts through mouse
// function 05h on row 3 until Esc.
#include <cstdio>
#include <cstring>

#include "bios_data_area.h"
#include "pc.h"

namespace {

Regs call(int interrupt, uint16_t ax, uint16_t bx = 0) {
    Regs r{};
    r.x.ax = ax;
    r.x.bx = bx;
    pc_int86(interrupt, &r, &r);
    return r;
}

int cols() { return pc_peekw(bda::segment, bda::video_cols); }
int rows() { return pc_peekb(bda::segment, bda::video_rows_minus_1) + 1; }
// Rows lie 40 cells apart in the 40-column modes, 80 in the others.
int stride() { return pc_peekb(bda::segment, bda::video_mode) <= 1 ? 40 : 80; }

void put(int col, int row, const char* text, uint8_t attr = 0x1F) {
    for (int i = 0; text[i]; ++i) {
        const uint16_t off = uint16_t(((row - 1) * stride() + col - 1 + i) * 2);
        pc_pokeb(0xB800, off, uint8_t(text[i]));
        pc_pokeb(0xB800, uint16_t(off + 1), attr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "c40";
    if (std::strcmp(what, "font8") == 0) {
        call(0x10, 0x0003);
        call(0x10, 0x1112);
    } else {
        call(0x10, 0x0001);
    }
    char text[80];
    std::snprintf(text, sizeof text, "MODE %dx%d", cols(), rows());
    put(1, 1, text);
    put(cols(), 1, "E");
    put(1, rows(), "B");
    for (int c = 1; c <= cols(); ++c) put(c, 2, "\xC4", 0x0E);
    call(0x33, 0x0000);
    call(0x33, 0x0001);
    for (;;) {
        if (call(0x16, 0x0100).x.flags & PC_FLAG_ZERO) {
            const Regs r = call(0x33, 0x0005, 0);
            if (r.x.bx != 0) {
                std::snprintf(text, sizeof text, "CLICKS %d AT %d", r.x.bx, r.x.cx / (cols() == 40 ? 16 : 8) + 1);
                put(1, 3, text, 0x0F);
            }
            continue;
        }
        if (call(0x16, 0x0000).h.al == 0x1B) break;
    }
    return 0;
}
