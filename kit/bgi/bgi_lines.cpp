// Lines: Bresenham's pixels between two points, in the line style's 16-bit
// pattern (bit 15 first), one or three pixels thick, copied or XORed; the
// current position and the shapes made of lines.
#include <cstdlib>
#include <utility>

#include "../weak.h"
#include "bgi_state.h"

namespace {

constexpr uint16_t style_patterns[4] = {0xFFFF, 0xCCCC, 0xF878, 0xF8F8};  // solid, dotted, centre, dashed

}  // namespace

void bgi_line(int x1, int y1, int x2, int y2) {
    const int mode = bgi.write_mode;
    const int op = mode == XOR_PUT ? 3 : mode == OR_PUT ? 2 : mode == AND_PUT ? 1 : 0;
    const int colour = mode == NOT_PUT ? ~bgi.colour & bgi_max_colour() : bgi.colour;
    const uint16_t pattern = bgi.line_pattern;
    const bool thick = bgi.thickness == THICK_WIDTH;
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool x_major = dx >= dy;
    // The same pixels whichever end comes first: walk from the end with the
    // lower major coordinate; the pattern still starts at (x1, y1).
    bool reversed = x_major ? x1 > x2 : y1 > y2;
    if (reversed) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int n = x_major ? dx : dy;
    const int minor_step = x_major ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
    const int dmajor = x_major ? dx : dy, dminor = x_major ? dy : dx;
    int d = 2 * dminor - dmajor;
    int x = x1, y = y1;
    for (int i = 0; i <= n; ++i) {
        const int at = reversed ? n - i : i;
        if ((pattern >> (15 - (at & 15))) & 1) {
            bgi_plot(x, y, colour, op);
            if (thick) {
                if (x_major) {
                    bgi_plot(x, y - 1, colour, op);
                    bgi_plot(x, y + 1, colour, op);
                } else {
                    bgi_plot(x - 1, y, colour, op);
                    bgi_plot(x + 1, y, colour, op);
                }
            }
        }
        if (d > 0) {
            if (x_major) y += minor_step;
            else x += minor_step;
            d -= 2 * dmajor;
        }
        d += 2 * dminor;
        if (x_major) ++x;
        else ++y;
    }
}

QUORVEX_DOS_WEAK void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    if (!bgi_ready()) return;
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        bgi.error = grError;
        return;
    }
    bgi.line_style = linestyle;
    bgi.thickness = thickness;
    if (linestyle == USERBIT_LINE) bgi.user_line = upattern & 0xFFFF;
    bgi.line_pattern = uint16_t(linestyle == USERBIT_LINE ? bgi.user_line : style_patterns[linestyle]);
}

QUORVEX_DOS_WEAK void getlinesettings(struct linesettingstype* lineinfo) {
    if (!lineinfo) return;
    lineinfo->linestyle = bgi.line_style;
    lineinfo->upattern = bgi.line_pattern;
    lineinfo->thickness = bgi.thickness;
}

QUORVEX_DOS_WEAK void setwritemode(int mode) {
    if (mode == COPY_PUT || mode == XOR_PUT) bgi.write_mode = mode;
}

QUORVEX_DOS_WEAK void line(int x1, int y1, int x2, int y2) {
    if (!bgi_ready()) return;
    bgi_line(x1, y1, x2, y2);
}

QUORVEX_DOS_WEAK void lineto(int x, int y) {
    if (!bgi_ready()) return;
    bgi_line(bgi.cp_x, bgi.cp_y, x, y);
    bgi.cp_x = x;
    bgi.cp_y = y;
}

QUORVEX_DOS_WEAK void linerel(int dx, int dy) {
    if (!bgi_ready()) return;
    bgi_line(bgi.cp_x, bgi.cp_y, bgi.cp_x + dx, bgi.cp_y + dy);
    bgi.cp_x += dx;
    bgi.cp_y += dy;
}

QUORVEX_DOS_WEAK void moveto(int x, int y) {
    bgi.cp_x = x;
    bgi.cp_y = y;
}

QUORVEX_DOS_WEAK void moverel(int dx, int dy) {
    bgi.cp_x += dx;
    bgi.cp_y += dy;
}

QUORVEX_DOS_WEAK int getx(void) { return bgi.cp_x; }
QUORVEX_DOS_WEAK int gety(void) { return bgi.cp_y; }

void bgi_rectangle(int left, int top, int right, int bottom) {
    if (!bgi_ready()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Each corner once, so an XORed rectangle drawn twice leaves nothing.
    bgi_line(left, top, right, top);
    if (bottom != top) bgi_line(left, bottom, right, bottom);
    if (bottom - top >= 2) {
        bgi_line(left, top + 1, left, bottom - 1);
        if (right != left) bgi_line(right, top + 1, right, bottom - 1);
    }
}

QUORVEX_DOS_WEAK void rectangle(int left, int top, int right, int bottom) { bgi_rectangle(left, top, right, bottom); }

void bgi_drawpoly(int numpoints, const int* polypoints) {
    if (!bgi_ready() || !polypoints) return;
    for (int i = 1; i < numpoints; ++i)
        bgi_line(polypoints[2 * i - 2], polypoints[2 * i - 1], polypoints[2 * i], polypoints[2 * i + 1]);
}

QUORVEX_DOS_WEAK void drawpoly(int numpoints, const int* polypoints) { bgi_drawpoly(numpoints, polypoints); }
