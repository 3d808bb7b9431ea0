// A graphics mode drawn in character cells (see terminal_graphics.h).
#include "terminal_graphics.h"

#include <algorithm>
#include <cstdio>

namespace {

// The nearest colour of the 6 x 6 x 6 cube of the 256-colour palette.
int cube_index(uint32_t rgb) {
    auto level = [](uint32_t c) { return c < 48 ? 0 : c < 115 ? 1 : int((c - 35) / 40); };
    return 16 + 36 * level(rgb >> 16 & 0xFF) + 6 * level(rgb >> 8 & 0xFF) + level(rgb & 0xFF);
}

void colour(std::string& out, bool foreground, uint32_t rgb, const TerminalCaps& caps) {
    char buf[32];
    if (caps.truecolour)
        std::snprintf(buf, sizeof buf, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48, unsigned(rgb >> 16 & 0xFF),
                      unsigned(rgb >> 8 & 0xFF), unsigned(rgb & 0xFF));
    else
        std::snprintf(buf, sizeof buf, "\x1b[%d;5;%dm", foreground ? 38 : 48, cube_index(rgb));
    out += buf;
}

}  // namespace

std::string graphics_cells_notice(const GraphicsFrame& f) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "graphics mode %02Xh (%d x %d) in cells: QUORVEX_HOST=window shows pixels",
                  unsigned(f.mode), f.width, f.height);
    return buf;
}

void render_graphics_cells(const GraphicsFrame& f, int cols, int rows, const TerminalCaps& caps, std::string& out) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    out += "\x1b[?25l\x1b[H\x1b[0m\x1b[7m";
    std::string notice = graphics_cells_notice(f);
    notice.resize(size_t(cols), ' ');
    out += notice;
    out += "\x1b[0m";
    if (f.width <= 0 || f.height <= 0 || f.index.size() < size_t(f.width) * size_t(f.height)) return;
    const bool halves = caps.charset == TerminalCharset::utf8;
    const int picture_rows = rows - 1;
    const int lines = picture_rows * (halves ? 2 : 1);
    if (lines <= 0) return;
    auto pixel = [&](int c, int line) {
        const int x = std::min(f.width - 1, int(int64_t(c) * f.width / cols));
        const int y = std::min(f.height - 1, int(int64_t(line) * f.height / lines));
        return f.rgb[f.index[size_t(y) * size_t(f.width) + size_t(x)]];
    };
    for (int r = 0; r < picture_rows; ++r) {
        char move[24];
        std::snprintf(move, sizeof move, "\x1b[%d;1H", r + 2);
        out += move;
        bool known = false;
        uint32_t fg = 0, bg = 0;
        for (int c = 0; c < cols; ++c) {
            const uint32_t top = pixel(c, halves ? 2 * r : r);
            const uint32_t bottom = halves ? pixel(c, 2 * r + 1) : top;
            if (!known || bg != bottom) colour(out, false, bottom, caps);
            if (halves && (!known || fg != top)) colour(out, true, top, caps);
            known = true;
            fg = top;
            bg = bottom;
            out += halves ? "\xe2\x96\x80" : " ";  // U+2580 upper half block
        }
    }
    out += "\x1b[0m";
}
