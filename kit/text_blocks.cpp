// Turbo C's text blocks: rectangles of screen cells (character and
// attribute) read from and written to the video memory of the current mode
// and page, as gettext, puttext and movetext copied them.
#include <cstddef>
#include <vector>

#include "pc.h"
#include "weak.h"

#include "conio.h"

namespace {

constexpr uint16_t bda = 0x40;

struct Screen {
    uint16_t seg, page;
    int width, height;
};

Screen screen() {
    Screen s;
    s.seg = pc_peekb(bda, 0x49) == 7 ? 0xB000 : 0xB800;
    s.page = pc_peekw(bda, 0x4E);
    s.width = pc_peekb(bda, 0x4A);
    s.height = pc_peekb(bda, 0x84) + 1;
    if (s.width < 1) s.width = 80;
    if (s.height < 2) s.height = 25;
    return s;
}

bool on_screen(const Screen& s, int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= s.width && bottom <= s.height && left <= right && top <= bottom;
}

uint16_t cell(const Screen& s, int x, int y) { return uint16_t(s.page + ((y - 1) * s.width + (x - 1)) * 2); }

}  // namespace

QUORVEX_DOS_WEAK int quorvex_gettext(int left, int top, int right, int bottom, void* destin) {
    const Screen s = screen();
    if (!on_screen(s, left, top, right, bottom)) return 0;
    auto* out = static_cast<uint8_t*>(destin);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const uint16_t off = cell(s, x, y);
            *out++ = pc_peekb(s.seg, off);
            *out++ = pc_peekb(s.seg, uint16_t(off + 1));
        }
    return 1;
}

QUORVEX_DOS_WEAK int puttext(int left, int top, int right, int bottom, void* source) {
    const Screen s = screen();
    if (!on_screen(s, left, top, right, bottom)) return 0;
    const auto* in = static_cast<const uint8_t*>(source);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const uint16_t off = cell(s, x, y);
            pc_pokeb(s.seg, off, *in++);
            pc_pokeb(s.seg, uint16_t(off + 1), *in++);
        }
    return 1;
}

QUORVEX_DOS_WEAK int movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    const Screen s = screen();
    const int destright = destleft + right - left, destbottom = desttop + bottom - top;
    if (!on_screen(s, left, top, right, bottom) || !on_screen(s, destleft, desttop, destright, destbottom)) return 0;
    // Through a buffer, so that overlapping rectangles move whole.
    std::vector<uint8_t> cells(std::size_t((right - left + 1) * (bottom - top + 1) * 2));
    quorvex_gettext(left, top, right, bottom, cells.data());
    return puttext(destleft, desttop, destright, destbottom, cells.data());
}
