// The BGI's drawing surface: clipped pixels and spans on the active page,
// the fill patterns, the defaults graphdefaults restores, pixels and the
// viewport as a program reaches them.
#include <algorithm>
#include <iterator>

#include "../weak.h"
#include "bgi_state.h"

namespace {

// The twelve patterns of setfillstyle, top row first, bit 7 leftmost.
constexpr uint8_t fill_rows[USER_FILL][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASH_FILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASH_FILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};

// The bounds drawing may reach now, screen coordinates, inclusive.
struct Bounds {
    int left, top, right, bottom;
};

Bounds bounds() {
    if (bgi.vp_clip) return {bgi.vp_left, bgi.vp_top, bgi.vp_right, bgi.vp_bottom};
    return {0, 0, bgi.width - 1, bgi.height - 1};
}

}  // namespace

const uint8_t* bgi_fill_rows(int style) {
    if (style == USER_FILL) return bgi.user_fill;
    if (style < 0 || style >= USER_FILL) style = SOLID_FILL;
    return fill_rows[style];
}

bool bgi_visible(int x, int y) {
    const Bounds b = bounds();
    x += bgi.org_x;
    y += bgi.org_y;
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

void bgi_plot(int x, int y, int colour, int op) {
    if (!bgi_visible(x, y)) return;
    vga_write_pixel(x + bgi.org_x, y + bgi.org_y, uint8_t(colour), bgi.active_page, op);
}

void bgi_span(int x0, int x1, int y, int colour, int op) {
    const Bounds b = bounds();
    x0 += bgi.org_x;
    x1 += bgi.org_x;
    y += bgi.org_y;
    if (y < b.top || y > b.bottom) return;
    x0 = std::max(x0, b.left);
    x1 = std::min(x1, b.right);
    if (x0 > x1) return;
    vga_fill_span(x0, x1, y, uint8_t(colour), bgi.active_page, op);
}

void bgi_pattern_span(int x0, int x1, int y) {
    const uint8_t* rows = bgi_fill_rows(bgi.fill_style);
    const Bounds b = bounds();
    int sx0 = std::max(x0 + bgi.org_x, b.left);
    const int sx1 = std::min(x1 + bgi.org_x, b.right);
    const int sy = y + bgi.org_y;
    if (sy < b.top || sy > b.bottom || sx0 > sx1) return;
    const uint8_t row = rows[sy & 7];
    if (row == 0xFF || (row == 0x00 && !bgi.fill_transparent)) {
        vga_fill_span(sx0, sx1, sy, uint8_t(row ? bgi.fill_colour : 0), bgi.active_page, 0);
        return;
    }
    // Runs of one colour along the row, a span each.
    while (sx0 <= sx1) {
        const bool set = (row >> (7 - (sx0 & 7))) & 1;
        int end = sx0;
        while (end < sx1 && (((row >> (7 - ((end + 1) & 7))) & 1) == set)) ++end;
        if (set || !bgi.fill_transparent) vga_fill_span(sx0, end, sy, uint8_t(set ? bgi.fill_colour : 0), bgi.active_page, 0);
        sx0 = end + 1;
    }
}

int bgi_read(int x, int y) { return vga_read_pixel(x + bgi.org_x, y + bgi.org_y, bgi.active_page); }

void bgi_defaults() {
    bgi.vp_left = bgi.vp_top = bgi.org_x = bgi.org_y = 0;
    bgi.fill_transparent = false;
    bgi.vp_right = bgi.width - 1;
    bgi.vp_bottom = bgi.height - 1;
    bgi.vp_clip = true;
    bgi.cp_x = bgi.cp_y = 0;
    bgi.colour = bgi_max_colour();
    bgi.bkcolour = 0;
    bgi.line_style = SOLID_LINE;
    bgi.line_pattern = 0xFFFF;
    bgi.user_line = 0xFFFF;
    bgi.thickness = NORM_WIDTH;
    bgi.write_mode = COPY_PUT;
    bgi.fill_style = SOLID_FILL;
    bgi.fill_colour = bgi_max_colour();
    std::fill(std::begin(bgi.user_fill), std::end(bgi.user_fill), uint8_t(0xFF));
    bgi.font = DEFAULT_FONT;
    bgi.direction = HORIZ_DIR;
    bgi.charsize = 1;
    bgi.horiz = LEFT_TEXT;
    bgi.vert = TOP_TEXT;
    bgi.user_mx = bgi.user_dx = bgi.user_my = bgi.user_dy = 1;
    if (bgi.mode) {
        bgi.xasp = bgi.mode->xasp;
        bgi.yasp = bgi.mode->yasp;
        const palettetype p = bgi_default_palette(*bgi.mode);
        // graph.h's modes keep the palette the BIOS mode set gave them.
        if (bgi.mode->driver >= 0) bgi_set_all_palette(&p);
        else bgi.palette = p;
    }
}

QUORVEX_DOS_WEAK void graphdefaults(void) {
    if (!bgi_ready()) return;
    bgi_defaults();
}

QUORVEX_DOS_WEAK void putpixel(int x, int y, int color) {
    if (!bgi.initialised) return;
    bgi_plot(x, y, color);
}

QUORVEX_DOS_WEAK unsigned getpixel(int x, int y) {
    if (!bgi.initialised) return 0;
    return unsigned(bgi_read(x, y));
}

QUORVEX_DOS_WEAK void setviewport(int left, int top, int right, int bottom, int clip) {
    if (!bgi_ready()) return;
    if (left < 0 || top < 0 || right >= bgi.width || bottom >= bgi.height || left > right || top > bottom) {
        bgi.error = grError;
        return;
    }
    bgi.vp_left = bgi.org_x = left;
    bgi.vp_top = bgi.org_y = top;
    bgi.vp_right = right;
    bgi.vp_bottom = bottom;
    bgi.vp_clip = clip != 0;
    bgi.cp_x = bgi.cp_y = 0;
}

QUORVEX_DOS_WEAK void getviewsettings(struct viewporttype* viewport) {
    if (!viewport) return;
    *viewport = {bgi.vp_left, bgi.vp_top, bgi.vp_right, bgi.vp_bottom, bgi.vp_clip ? 1 : 0};
}

void bgi_clear_viewport() {
    if (!bgi_ready()) return;
    for (int y = bgi.vp_top; y <= bgi.vp_bottom; ++y)
        vga_fill_span(bgi.vp_left, bgi.vp_right, y, 0, bgi.active_page, 0);
    bgi.cp_x = bgi.cp_y = 0;
}

QUORVEX_DOS_WEAK void clearviewport(void) { bgi_clear_viewport(); }

QUORVEX_DOS_WEAK void cleardevice(void) {
    if (!bgi_ready()) return;
    for (int y = 0; y < bgi.height; ++y) vga_fill_span(0, bgi.width - 1, y, 0, bgi.active_page, 0);
    bgi.cp_x = bgi.cp_y = 0;
}
