// Filled shapes: the fill style, bars, polygons and the flood fill, all in
// the fill pattern (set bits the fill colour, clear bits the background).
#include <algorithm>
#include <cmath>
#include <vector>

#include "../weak.h"
#include "bgi_state.h"

QUORVEX_DOS_WEAK void setfillstyle(int pattern, int color) {
    if (!bgi_ready()) return;
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        bgi.error = grError;
        return;
    }
    bgi.fill_style = pattern;
    bgi.fill_colour = color;
}

QUORVEX_DOS_WEAK void setfillpattern(const char* upattern, int color) {
    if (!bgi_ready() || !upattern) return;
    for (int i = 0; i < 8; ++i) bgi.user_fill[i] = uint8_t(upattern[i]);
    bgi.fill_style = USER_FILL;
    bgi.fill_colour = color;
}

QUORVEX_DOS_WEAK void getfillpattern(char* pattern) {
    if (!pattern) return;
    for (int i = 0; i < 8; ++i) pattern[i] = char(bgi.user_fill[i]);
}

QUORVEX_DOS_WEAK void getfillsettings(struct fillsettingstype* fillinfo) {
    if (!fillinfo) return;
    fillinfo->pattern = bgi.fill_style;
    fillinfo->color = bgi.fill_colour;
}

void bgi_bar(int left, int top, int right, int bottom) {
    if (!bgi_ready()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    for (int y = top; y <= bottom; ++y) bgi_pattern_span(left, right, y);
}

QUORVEX_DOS_WEAK void bar(int left, int top, int right, int bottom) { bgi_bar(left, top, right, bottom); }

QUORVEX_DOS_WEAK void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
    if (!bgi_ready()) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    bgi_bar(left, top, right, bottom);
    bgi_rectangle(left, top, right, bottom);
    if (depth == 0) return;
    // The side (and, with topflag, the top) going back by depth pixels.
    bgi_line(right, bottom, right + depth, bottom - depth);
    bgi_line(right + depth, bottom - depth, right + depth, top - depth);
    bgi_line(right, top, right + depth, top - depth);
    if (topflag) {
        bgi_line(left, top, left + depth, top - depth);
        bgi_line(left + depth, top - depth, right + depth, top - depth);
    }
}

void bgi_fillpoly(int numpoints, const int* polypoints) {
    if (!bgi_ready() || !polypoints || numpoints < 2) return;
    int ymin = polypoints[1], ymax = polypoints[1];
    for (int i = 1; i < numpoints; ++i) {
        ymin = std::min(ymin, polypoints[2 * i + 1]);
        ymax = std::max(ymax, polypoints[2 * i + 1]);
    }
    // Rows inside the view only: a polygon far off the screen costs nothing.
    ymin = std::max(ymin, -bgi.org_y);
    ymax = std::min(ymax, bgi.height - 1 - bgi.org_y);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        xs.clear();
        for (int i = 0; i < numpoints; ++i) {
            const int j = (i + 1) % numpoints;
            const int xi = polypoints[2 * i], yi = polypoints[2 * i + 1];
            const int xj = polypoints[2 * j], yj = polypoints[2 * j + 1];
            if (yi == yj) continue;
            // Each edge covers its upper end, not its lower: a vertex is
            // crossed once, a peak twice or not at all.
            const int lo = std::min(yi, yj), hi = std::max(yi, yj);
            if (y < lo || y >= hi) continue;
            xs.push_back(xi + double(y - yi) * (xj - xi) / double(yj - yi));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int x0 = int(std::ceil(xs[k] - 1e-9)), x1 = int(std::floor(xs[k + 1] + 1e-9));
            if (x0 <= x1) bgi_pattern_span(x0, x1, y);
        }
    }
    // The outline, closed.
    bgi_drawpoly(numpoints, polypoints);
    bgi_line(polypoints[2 * numpoints - 2], polypoints[2 * numpoints - 1], polypoints[0], polypoints[1]);
}

QUORVEX_DOS_WEAK void fillpoly(int numpoints, const int* polypoints) { bgi_fillpoly(numpoints, polypoints); }

void bgi_floodfill(int x, int y, int border) {
    if (!bgi_ready()) return;
    // The region the fill may reach, in screen coordinates.
    const int left = bgi.vp_clip ? bgi.vp_left : 0, top = bgi.vp_clip ? bgi.vp_top : 0;
    const int right = bgi.vp_clip ? bgi.vp_right : bgi.width - 1;
    const int bottom = bgi.vp_clip ? bgi.vp_bottom : bgi.height - 1;
    int sx = x + bgi.org_x, sy = y + bgi.org_y;
    if (sx < left || sx > right || sy < top || sy > bottom) return;
    const int w = right - left + 1, h = bottom - top + 1;
    const int page = bgi.active_page;
    // What each pixel is: unknown yet, open (to fill), the border, or taken
    // into a run. Each is read once, before the fill wrote anything, so a
    // fill colour equal to the border cannot make the fill leak or loop.
    enum : uint8_t { unknown, open, edge, taken };
    std::vector<uint8_t> state(size_t(w) * size_t(h), unknown);
    auto at = [&](int px, int py) -> uint8_t& {
        uint8_t& s = state[size_t(py - top) * size_t(w) + size_t(px - left)];
        if (s == unknown) s = vga_read_pixel(px, py, page) == uint8_t(border & 0xFF) ? edge : open;
        return s;
    };
    if (at(sx, sy) != open) return;
    std::vector<std::pair<int, int>> seeds{{sx, sy}};
    struct Run {
        int x0, x1, y;
    };
    std::vector<Run> runs;  // the spans found, drawn at the end
    while (!seeds.empty()) {
        auto [px, py] = seeds.back();
        seeds.pop_back();
        if (at(px, py) != open) continue;
        int x0 = px, x1 = px;
        while (x0 > left && at(x0 - 1, py) == open) --x0;
        while (x1 < right && at(x1 + 1, py) == open) ++x1;
        for (int x = x0; x <= x1; ++x) at(x, py) = taken;
        runs.push_back({x0, x1, py});
        // One seed for each stretch of open pixels above and below.
        for (int ny : {py - 1, py + 1}) {
            if (ny < top || ny > bottom) continue;
            for (int nx = x0; nx <= x1; ++nx) {
                if (at(nx, ny) != open) continue;
                seeds.push_back({nx, ny});
                while (nx < x1 && at(nx + 1, ny) == open) ++nx;
            }
        }
    }
    for (const Run& r : runs) bgi_pattern_span(r.x0 - bgi.org_x, r.x1 - bgi.org_x, r.y - bgi.org_y);
}

QUORVEX_DOS_WEAK void floodfill(int x, int y, int border) { bgi_floodfill(x, y, border); }
