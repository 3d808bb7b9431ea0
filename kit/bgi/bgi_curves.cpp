// Circles, arcs, ellipses and the filled shapes bounded by them. The
// outline is the midpoint ellipse's pixels; an arc keeps those whose angle
// (anticlockwise from 3 o'clock, on the ellipse's own parameter, as the BGI
// measured elliptical arcs) lies between the start and end angles. Curves
// take the thickness but not the line style, as Borland's did.
#include <cmath>
#include <vector>

#include "../weak.h"
#include "bgi_state.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The first quadrant's pixels (x, y >= 0, y downwards from the centre
// pictured upwards) of the ellipse with radii a and b, in order from the
// top (0, b) to the right (a, 0).
std::vector<std::pair<int, int>> quadrant(int a, int b) {
    std::vector<std::pair<int, int>> out;
    if (a <= 0 || b <= 0) {
        if (a <= 0)
            for (int y = b; y >= 0; --y) out.push_back({0, y});
        else
            for (int x = 0; x <= a; ++x) out.push_back({x, 0});
        return out;
    }
    const int64_t a2 = int64_t(a) * a, b2 = int64_t(b) * b;
    int64_t x = 0, y = b;
    // The decision values times four, so they stay whole numbers.
    int64_t d1 = 4 * b2 - 4 * a2 * b + a2;
    while (a2 * y > b2 * x) {
        out.push_back({int(x), int(y)});
        if (d1 < 0) {
            d1 += 4 * b2 * (2 * x + 3);
        } else {
            d1 += 4 * (b2 * (2 * x + 3) + a2 * (-2 * y + 2));
            --y;
        }
        ++x;
    }
    int64_t d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        out.push_back({int(x), int(y)});
        if (d2 > 0) {
            d2 += 4 * a2 * (-2 * y + 3);
        } else {
            d2 += 4 * (b2 * (2 * x + 2) + a2 * (-2 * y + 3));
            ++x;
        }
        --y;
    }
    return out;
}

// The arc from `st` to `en` degrees: where it starts and how far it goes.
struct Sweep {
    double start = 0, span = 360;  // degrees, span in 0..360
};

Sweep sweep(double st, double en) {
    Sweep s;
    const double d = en - st;
    s.start = std::fmod(std::fmod(st, 360.0) + 360.0, 360.0);
    if (d >= 360 || d <= -360) s.span = 360;
    else s.span = std::fmod(std::fmod(d, 360.0) + 360.0, 360.0);
    return s;
}

// The parameter angle in degrees (0..360) of offset (dx, dy) on an ellipse
// with radii a and b; dy grows downwards.
double angle_of(int dx, int dy, int a, int b) {
    // The axes exactly, whatever the floating point unit's precision.
    if (dy == 0) return dx < 0 ? 180 : 0;
    if (dx == 0) return dy < 0 ? 90 : 270;
    double t = std::atan2(-double(dy) * (a > 0 ? a : 1), double(dx) * (b > 0 ? b : 1)) * 180.0 / pi;
    if (t < 0) t += 360;
    return t;
}

bool in_sweep(const Sweep& s, double t) {
    if (s.span >= 360) return true;
    double off = t - s.start;
    if (off < -1e-7) off += 360;
    return off <= s.span + 1e-7;
}

// Every outline pixel of the ellipse once, as offsets from the centre.
std::vector<std::pair<int, int>> outline(int a, int b) {
    std::vector<std::pair<int, int>> out;
    for (auto [x, y] : quadrant(a, b)) {
        out.push_back({x, -y});
        if (x) out.push_back({-x, -y});
        if (y) out.push_back({x, y});
        if (x && y) out.push_back({-x, y});
    }
    return out;
}

// The widest outline x of each row 0..b (the fill stops inside it).
std::vector<int> row_extent(int a, int b) {
    std::vector<int> ext(size_t(b) + 1, 0);
    for (auto [x, y] : quadrant(a, b))
        if (x > ext[size_t(y)]) ext[size_t(y)] = x;
    return ext;
}

void plot_curve_pixel(int x, int y) {
    bgi_plot(x, y, bgi.colour);
    if (bgi.thickness == THICK_WIDTH) {
        bgi_plot(x - 1, y, bgi.colour);
        bgi_plot(x + 1, y, bgi.colour);
        bgi_plot(x, y - 1, bgi.colour);
        bgi_plot(x, y + 1, bgi.colour);
    }
}

}  // namespace

void bgi_arc(int cx, int cy, double st, double en, int a, int b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    const Sweep s = sweep(st, en);
    for (auto [dx, dy] : outline(a, b))
        if (in_sweep(s, angle_of(dx, dy, a, b))) plot_curve_pixel(cx + dx, cy + dy);
    const double r0 = st * pi / 180.0, r1 = en * pi / 180.0;
    bgi.arc = {cx, cy, cx + int(std::lround(a * std::cos(r0))), cy - int(std::lround(b * std::sin(r0))),
               cx + int(std::lround(a * std::cos(r1))), cy - int(std::lround(b * std::sin(r1)))};
}

void bgi_slice(int cx, int cy, double st, double en, int a, int b, bool fill) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    const Sweep s = sweep(st, en);
    const std::vector<int> ext = row_extent(a, b);
    for (int dy = -b; fill && dy <= b; ++dy) {
        const int w = ext[size_t(dy < 0 ? -dy : dy)];
        int run = 0;
        bool open = false;
        for (int dx = -w; dx <= w + 1; ++dx) {
            const bool in = dx <= w && in_sweep(s, angle_of(dx, dy, a, b));
            if (in && !open) {
                run = dx;
                open = true;
            } else if (!in && open) {
                bgi_pattern_span(cx + run, cx + dx - 1, cy + dy);
                open = false;
            }
        }
    }
    bgi_arc(cx, cy, st, en, a, b);
    const arccoordstype ends = bgi.arc;
    const uint16_t pattern = bgi.line_pattern;
    const int mode = bgi.write_mode;
    bgi.line_pattern = 0xFFFF;
    bgi.write_mode = COPY_PUT;
    if (s.span < 360) {
        bgi_line(cx, cy, ends.xstart, ends.ystart);
        bgi_line(cx, cy, ends.xend, ends.yend);
    }
    bgi.line_pattern = pattern;
    bgi.write_mode = mode;
}

void bgi_fill_ellipse(int x, int y, int a, int b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    const std::vector<int> ext = row_extent(a, b);
    for (int dy = -b; dy <= b; ++dy) {
        const int w = ext[size_t(dy < 0 ? -dy : dy)];
        bgi_pattern_span(x - w, x + w, y + dy);
    }
}

namespace {

// The circle's vertical radius for the aspect ratio.
int aspect_radius(int r) { return int((int64_t(r) * bgi.xasp + bgi.yasp / 2) / bgi.yasp); }

}  // namespace

QUORVEX_DOS_WEAK void circle(int x, int y, int radius) {
    if (!bgi_ready()) return;
    bgi_arc(x, y, 0, 360, radius, aspect_radius(radius));
}

QUORVEX_DOS_WEAK void arc(int x, int y, int stangle, int endangle, int radius) {
    if (!bgi_ready()) return;
    bgi_arc(x, y, stangle, endangle, radius, aspect_radius(radius));
}

QUORVEX_DOS_WEAK void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    if (!bgi_ready()) return;
    bgi_arc(x, y, stangle, endangle, xradius, yradius);
}

QUORVEX_DOS_WEAK void getarccoords(struct arccoordstype* arccoords) {
    if (arccoords) *arccoords = bgi.arc;
}

QUORVEX_DOS_WEAK void fillellipse(int x, int y, int xradius, int yradius) {
    if (!bgi_ready()) return;
    bgi_fill_ellipse(x, y, xradius, yradius);
    bgi_arc(x, y, 0, 360, xradius, yradius);
}

QUORVEX_DOS_WEAK void pieslice(int x, int y, int stangle, int endangle, int radius) {
    if (!bgi_ready()) return;
    bgi_slice(x, y, stangle, endangle, radius, aspect_radius(radius), true);
}

QUORVEX_DOS_WEAK void sector(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    if (!bgi_ready()) return;
    bgi_slice(x, y, stangle, endangle, xradius, yradius, true);
}
