// Characters in the graphics modes (see video_graphics_text.h).
#include "video_graphics_text.h"

#include <algorithm>

#include "bios_data_area.h"
#include "cp437_font.h"
#include "memory_access.h"
#include "vga.h"
#include "vga_device.h"

namespace {

int char_height() {
    const int h = pcmem::read_word(FarPtr{bda::segment, bda::char_height});
    return h == 8 || h == 14 ? h : 16;
}

const uint8_t* glyph(uint8_t ch, int height) {
    if (height == 8) return cp437_font_8x8[ch];
    if (height == 14) return cp437_font_8x14[ch];
    return cp437_font_8x16[ch];
}

}  // namespace

void graphics_char_put(int row, int col, uint8_t ch, uint8_t colour, int page) {
    const VgaModeInfo info = vga_mode_info();
    const int h = char_height();
    const int x0 = col * 8, y0 = row * h;
    if (x0 < 0 || y0 < 0 || x0 + 8 > info.width || y0 + h > info.height) return;
    const bool xor_it = (colour & 0x80) && info.colours != 256;
    const uint8_t c = xor_it ? uint8_t(colour & 0x7F) : colour;
    const uint8_t* g = glyph(ch, h);
    for (int y = 0; y < h; ++y) {
        if (!xor_it) vga_fill_span(x0, x0 + 7, y0 + y, 0, page);
        for (int x = 0; x < 8; ++x)
            if (g[y] & (0x80 >> x)) vga_write_pixel(x0 + x, y0 + y, c, page, xor_it ? 3 : 0);
    }
}

uint8_t graphics_char_read(int row, int col, int page) {
    const int h = char_height();
    uint8_t cell[16] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8; ++x)
            if (vga_read_pixel(col * 8 + x, row * h + y, page)) cell[y] = uint8_t(cell[y] | (0x80 >> x));
    for (int ch = 0; ch < 256; ++ch)
        if (std::equal(cell, cell + h, glyph(uint8_t(ch), h))) return uint8_t(ch);
    return 0;
}

void graphics_scroll(bool up, int lines, int top, int left, int bottom, int right, uint8_t fill) {
    const VgaModeInfo info = vga_mode_info();
    const int h = char_height();
    const int cols = info.width / 8, rows = info.height / h;
    right = std::min(right, cols - 1);
    bottom = std::min(bottom, rows - 1);
    if (top > bottom || left > right || top < 0 || left < 0) return;
    const int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;
    const int x0 = left * 8, x1 = right * 8 + 7;
    const int moved = (height - lines) * h;
    if (up) {
        for (int y = 0; y < moved; ++y) vga_copy_row(x0, x1, top * h + y, (top + lines) * h + y, 0);
        for (int y = top * h + moved; y < (bottom + 1) * h; ++y) vga_fill_span(x0, x1, y, fill);
    } else {
        for (int y = moved - 1; y >= 0; --y) vga_copy_row(x0, x1, (bottom + 1) * h - moved + y, top * h + y, 0);
        for (int y = top * h; y < top * h + lines * h; ++y) vga_fill_span(x0, x1, y, fill);
    }
}
