// Microsoft C's graphics functions, drawn with the BGI's rasterisers: the
// colour, pixels, the graphics position, lines in the line mask and write
// mode, rectangles, ellipses, arcs, pies and polygons outlined or filled in
// the fill mask (clear bits leave the screen), flood fills, the viewport,
// the clip region and the view origin, palettes and images.
#include <algorithm>
#include <cmath>
#include <vector>

#include "../bgi/bgi_state.h"
#include "../weak.h"
#include "graph_state.h"
#include "pc.h"

namespace {

constexpr double pi = 3.14159265358979323846;

uint8_t fill_mask[8];
bool masked = false;  // false: solid fills (_setfillmask(NULL))

// The BGI's fill settings for a graph.h fill: the colour, and the mask.
void prepare_fill() {
    bgi.fill_colour = bgi.colour;
    bgi.fill_transparent = true;
    if (masked) {
        std::copy(std::begin(fill_mask), std::end(fill_mask), std::begin(bgi.user_fill));
        bgi.fill_style = USER_FILL;
    } else {
        bgi.fill_style = SOLID_FILL;
    }
}

bool in_clip(int x, int y) { return bgi.initialised && bgi_visible(x, y); }

// The centre and radii of the ellipse in a bounding box.
struct Oval {
    int cx, cy, a, b;
};

Oval oval(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {(x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 2, (y2 - y1) / 2};
}

// The ellipse's parameter angle (degrees) where the vector to (x, y) meets it.
double angle_to(const Oval& o, int x, int y) {
    const double t = std::atan2(double(o.cy - y) * (o.a ? o.a : 1), double(x - o.cx) * (o.b ? o.b : 1)) * 180.0 / pi;
    return t < 0 ? t + 360 : t;
}

// The colour (0x00BBGGRR) of DAC entry `dac`.
long dac_colour(int dac) {
    uint8_t r, g, b;
    vga_get_dac(uint8_t(dac), r, g, b);
    return long(b) << 16 | long(g) << 8 | r;
}

// The DAC entry pixel value `index` shows: through the palette registers
// (int 10h 1007h) but in mode 13h.
int dac_of(int index) {
    if (bgi.mode && bgi.mode->colours == 256) return index;
    return bgi_video(0x10, 0x07, uint16_t(index & 0xFF)).h.bh;
}

}  // namespace

QUORVEX_DOS_WEAK short _setcolor(short color) {
    const short old = short(bgi.colour);
    if (bgi.initialised) bgi.colour = color & bgi_max_colour();
    return old;
}

QUORVEX_DOS_WEAK short _getcolor(void) { return short(bgi.colour); }

QUORVEX_DOS_WEAK short _setpixel(short x, short y) {
    if (!in_clip(x, y)) return -1;
    const short old = short(bgi_read(x, y));
    bgi_plot(x, y, bgi.colour);
    return old;
}

QUORVEX_DOS_WEAK short _getpixel(short x, short y) {
    if (!in_clip(x, y)) return -1;
    return short(bgi_read(x, y));
}

QUORVEX_DOS_WEAK struct xycoord _moveto(short x, short y) {
    const xycoord old = {short(bgi.cp_x), short(bgi.cp_y)};
    bgi.cp_x = x;
    bgi.cp_y = y;
    return old;
}

QUORVEX_DOS_WEAK struct xycoord _getcurrentposition(void) { return {short(bgi.cp_x), short(bgi.cp_y)}; }

QUORVEX_DOS_WEAK short _lineto(short x, short y) {
    if (!bgi.initialised) return 0;
    bgi_line(bgi.cp_x, bgi.cp_y, x, y);
    bgi.cp_x = x;
    bgi.cp_y = y;
    return 1;
}

QUORVEX_DOS_WEAK short _rectangle(short control, short x1, short y1, short x2, short y2) {
    if (!bgi.initialised) return 0;
    if (control == _GFILLINTERIOR) {
        prepare_fill();
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) bgi_pattern_span(std::min(x1, x2), std::max(x1, x2), y);
    } else {
        bgi_rectangle(x1, y1, x2, y2);
    }
    return 1;
}

QUORVEX_DOS_WEAK short _ellipse(short control, short x1, short y1, short x2, short y2) {
    if (!bgi.initialised) return 0;
    const Oval o = oval(x1, y1, x2, y2);
    if (control == _GFILLINTERIOR) {
        prepare_fill();
        bgi_fill_ellipse(o.cx, o.cy, o.a, o.b);
    }
    bgi_arc(o.cx, o.cy, 0, 360, o.a, o.b);
    return 1;
}

QUORVEX_DOS_WEAK short _arc(short x1, short y1, short x2, short y2, short x3, short y3, short x4, short y4) {
    if (!bgi.initialised) return 0;
    const Oval o = oval(x1, y1, x2, y2);
    const double st = angle_to(o, x3, y3), en = angle_to(o, x4, y4);
    bgi_arc(o.cx, o.cy, st, en > st ? en : en + 360, o.a, o.b);
    return 1;
}

QUORVEX_DOS_WEAK short _pie(short control, short x1, short y1, short x2, short y2, short x3, short y3, short x4,
                            short y4) {
    if (!bgi.initialised) return 0;
    const Oval o = oval(x1, y1, x2, y2);
    const double st = angle_to(o, x3, y3), en = angle_to(o, x4, y4);
    if (control == _GFILLINTERIOR) prepare_fill();
    bgi_slice(o.cx, o.cy, st, en > st ? en : en + 360, o.a, o.b, control == _GFILLINTERIOR);
    return 1;
}

QUORVEX_DOS_WEAK short _polygon(short control, const struct xycoord* points, short count) {
    if (!bgi.initialised || !points || count < 2) return 0;
    std::vector<int> xy;
    for (int i = 0; i < count; ++i) {
        xy.push_back(points[i].xcoord);
        xy.push_back(points[i].ycoord);
    }
    if (control == _GFILLINTERIOR) {
        prepare_fill();
        bgi_fillpoly(count, xy.data());
    } else {
        bgi_drawpoly(count, xy.data());
        bgi_line(xy[xy.size() - 2], xy.back(), xy[0], xy[1]);
    }
    return 1;
}

QUORVEX_DOS_WEAK short _floodfill(short x, short y, short boundary) {
    if (!in_clip(x, y)) return 0;
    if (bgi_read(x, y) == boundary) return 0;
    prepare_fill();
    bgi_floodfill(x, y, boundary);
    return 1;
}

QUORVEX_DOS_WEAK void _setfillmask(const unsigned char* mask) {
    masked = mask != nullptr;
    if (mask) std::copy(mask, mask + 8, fill_mask);
}

QUORVEX_DOS_WEAK unsigned char* _getfillmask(unsigned char* mask) {
    if (!masked || !mask) return nullptr;
    std::copy(std::begin(fill_mask), std::end(fill_mask), mask);
    return mask;
}

QUORVEX_DOS_WEAK void _setlinestyle(unsigned short mask) {
    bgi.line_pattern = mask;
    bgi.line_style = USERBIT_LINE;
}

QUORVEX_DOS_WEAK unsigned short _getlinestyle(void) { return bgi.line_pattern; }

QUORVEX_DOS_WEAK short _setwritemode(short action) {
    const short old = _getwritemode();
    switch (action) {
    case _GPSET: bgi.write_mode = COPY_PUT; break;
    case _GPRESET: bgi.write_mode = NOT_PUT; break;
    case _GAND: bgi.write_mode = AND_PUT; break;
    case _GOR: bgi.write_mode = OR_PUT; break;
    case _GXOR: bgi.write_mode = XOR_PUT; break;
    default: return -1;
    }
    return old;
}

QUORVEX_DOS_WEAK short _getwritemode(void) {
    switch (bgi.write_mode) {
    case NOT_PUT: return _GPRESET;
    case AND_PUT: return _GAND;
    case OR_PUT: return _GOR;
    case XOR_PUT: return _GXOR;
    default: return _GPSET;
    }
}

QUORVEX_DOS_WEAK void _setcliprgn(short x1, short y1, short x2, short y2) {
    if (!bgi.initialised) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    bgi.vp_left = std::max<int>(x1, 0);
    bgi.vp_top = std::max<int>(y1, 0);
    bgi.vp_right = std::min<int>(x2, bgi.width - 1);
    bgi.vp_bottom = std::min<int>(y2, bgi.height - 1);
    bgi.vp_clip = true;
}

QUORVEX_DOS_WEAK void _getcliprgn(short* x1, short* y1, short* x2, short* y2) {
    if (x1) *x1 = short(bgi.vp_left);
    if (y1) *y1 = short(bgi.vp_top);
    if (x2) *x2 = short(bgi.vp_right);
    if (y2) *y2 = short(bgi.vp_bottom);
}

QUORVEX_DOS_WEAK struct xycoord _setvieworg(short x, short y) {
    const xycoord old = {short(bgi.org_x), short(bgi.org_y)};
    bgi.org_x = x;
    bgi.org_y = y;
    return old;
}

QUORVEX_DOS_WEAK struct xycoord _setlogorg(short x, short y) { return _setvieworg(x, y); }

QUORVEX_DOS_WEAK void _setviewport(short x1, short y1, short x2, short y2) {
    _setcliprgn(x1, y1, x2, y2);
    _setvieworg(std::min(x1, x2), std::min(y1, y2));
}

QUORVEX_DOS_WEAK struct xycoord _getviewcoord(short x, short y) { return {short(x - bgi.org_x), short(y - bgi.org_y)}; }
QUORVEX_DOS_WEAK struct xycoord _getlogcoord(short x, short y) { return _getviewcoord(x, y); }
QUORVEX_DOS_WEAK struct xycoord _getphyscoord(short x, short y) { return {short(x + bgi.org_x), short(y + bgi.org_y)}; }

QUORVEX_DOS_WEAK long _remappalette(short index, long color) {
    if (!bgi.initialised || index < 0 || index > bgi_max_colour()) return -1;
    const int dac = dac_of(index);
    const long old = dac_colour(dac);
    vga_set_dac(uint8_t(dac), uint8_t(color & 0x3F), uint8_t((color >> 8) & 0x3F), uint8_t((color >> 16) & 0x3F));
    return old;
}

QUORVEX_DOS_WEAK short _remapallpalette(const long* colors) {
    if (!bgi.initialised || !colors) return 0;
    for (int i = 0; i <= bgi_max_colour(); ++i) _remappalette(short(i), colors[i]);
    return 1;
}

QUORVEX_DOS_WEAK short _selectpalette(short number) {
    static short current = 0;
    const uint8_t mode = uint8_t(pc_peekb(0x40, 0x49) & 0x7F);
    if (mode != _MRES4COLOR && mode != _MRESNOCOLOR) return -1;
    const short old = current;
    current = short(number & 3);
    // Microsoft's palettes 0 and 1 are the dim ones, 2 and 3 the bright:
    // the BGI's C2, C3, C0, C1.
    static constexpr int bgi_palette[4] = {2, 3, 0, 1};
    bgi_cga_palette(bgi_palette[current], 0);
    return old;
}

QUORVEX_DOS_WEAK long _imagesize(short x1, short y1, short x2, short y2) {
    return long(bgi_image_bytes(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1));
}

QUORVEX_DOS_WEAK void _getimage(short x1, short y1, short x2, short y2, char* image) { bgi_getimage(x1, y1, x2, y2, image); }

QUORVEX_DOS_WEAK void _putimage(short x, short y, char* image, short action) {
    int op = COPY_PUT;
    switch (action) {
    case _GPRESET: op = NOT_PUT; break;
    case _GAND: op = AND_PUT; break;
    case _GOR: op = OR_PUT; break;
    case _GXOR: op = XOR_PUT; break;
    default: break;
    }
    bgi_putimage(x, y, image, op);
}
