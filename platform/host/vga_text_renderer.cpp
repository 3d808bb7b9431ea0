// The VGA text mode drawn into pixels, for the screen pictures and the window.
#include "vga_text_renderer.h"

#include <algorithm>

#include "terminal_colours.h"

#include "cp437_font.h"

namespace {

// The VGA refreshes 70 times a second; its blink counters count frames.
constexpr int64_t cursor_period_frames = 16;
constexpr int64_t character_period_frames = 32;

}  // namespace

VgaBlinkPhase vga_blink_phase_at(int64_t ms) {
    const int64_t frame = ms * 70 / 1000;
    VgaBlinkPhase phase;
    phase.cursor_shown = frame % cursor_period_frames < cursor_period_frames / 2;
    phase.blinking_shown = frame % character_period_frames < character_period_frames / 2;
    return phase;
}

namespace {

// Pixels across one cell: a 40-column mode shows every dot twice, so its 40
// cells are as wide as 80 cells of an 80-column mode.
int cell_width(const VideoFrame& f) { return f.wide ? 2 * vga_cell_width : vga_cell_width; }

}  // namespace

int vga_picture_width(const VideoFrame& f) {
    if (f.graphics) return f.graphics->width * f.graphics->scale_x();
    return std::clamp(f.cols, 0, 80) * cell_width(f);
}

int vga_picture_height(const VideoFrame& f) {
    if (f.graphics) return f.graphics->height * f.graphics->scale_y();
    return std::max(f.rows, 0) * vga_cell_height;
}

void render_vga_graphics(const GraphicsFrame& g, std::vector<uint32_t>& px) {
    const int sx = g.scale_x(), sy = g.scale_y();
    const int width = g.width * sx;
    px.resize(size_t(width) * size_t(g.height * sy));
    if (g.index.size() < size_t(g.width) * size_t(g.height)) {
        std::fill(px.begin(), px.end(), 0u);
        return;
    }
    for (int y = 0; y < g.height; ++y) {
        const uint8_t* in = &g.index[size_t(y) * size_t(g.width)];
        uint32_t* out = &px[size_t(y) * size_t(sy) * size_t(width)];
        if (sx == 2) {
            for (int x = 0; x < g.width; ++x) out[2 * x] = out[2 * x + 1] = g.rgb[in[x]];
        } else {
            for (int x = 0; x < g.width; ++x) out[x] = g.rgb[in[x]];
        }
        // The scan line again: the VGA shows each of 200 lines twice.
        for (int k = 1; k < sy; ++k) std::copy(out, out + width, out + size_t(k) * size_t(width));
    }
}

namespace {

// The scan lines (of 16) the cursor covers, or false when it is hidden. The
// BIOS counts them in the adapter's own cell: 8 lines on the colour adapter,
// 14 on the monochrome one.
bool cursor_lines(const VideoFrame& f, int& first, int& last) {
    const int height = f.mono ? 14 : 8;
    int start = f.cursor_start & 0x1F;
    int end = f.cursor_end & 0x1F;
    if ((f.cursor_start & 0x20) || start >= height || start > end) return false;
    end = std::min(end, height - 1);
    first = start * vga_cell_height / height;
    last = (end + 1) * vga_cell_height / height - 1;
    return true;
}

}  // namespace

void render_vga_text(const VideoFrame& f, VgaBlinkPhase phase, std::vector<uint32_t>& px) {
    if (f.graphics) {
        render_vga_graphics(*f.graphics, px);
        return;
    }
    const int cols = std::clamp(f.cols, 0, 80), rows = std::max(f.rows, 0);
    const int stride = std::clamp(f.stride, 1, 80);
    const int cw = cell_width(f);
    const int width = cols * cw;
    px.assign(size_t(width) * rows * vga_cell_height, 0);
    int cur_first = 0, cur_last = -1;
    const bool cursor = phase.cursor_shown && f.cursor_col >= 0 && f.cursor_col < cols &&
                        f.cursor_row >= 0 && f.cursor_row < rows && cursor_lines(f, cur_first, cur_last);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint8_t ch = f.cells ? f.cells[(r * stride + c) * 2] : 0x20;
            const uint8_t attr = f.cells ? f.cells[(r * stride + c) * 2 + 1] : 0x07;
            CellStyle s = style_for_attribute(uint8_t(f.blink ? attr : attr & 0x7F), f.mono);
            // With blinking off, bit 7 is the background's intensity.
            if (!f.blink && (attr & 0x80)) s.bg = uint8_t(s.bg | 0x08);
            const bool glyph_shown = !(f.blink && s.blink) || phase.blinking_shown;
            const uint32_t fg = pc_palette_rgb(s.fg), bg = pc_palette_rgb(s.bg);
            const bool here = cursor && r == f.cursor_row && c == f.cursor_col;
            const bool line_drawing = ch >= 0xC0 && ch <= 0xDF;
            for (int y = 0; y < vga_cell_height; ++y) {
                unsigned bits = glyph_shown ? cp437_font_8x16[ch][y] : 0;
                // The ninth dot: the eighth again for the line-drawing bytes.
                bits = bits << 1 | (line_drawing ? bits & 1 : 0);
                if (s.underline && y == vga_cell_height - 2) bits = 0x1FF;  // the whole cell wide
                if (here && y >= cur_first && y <= cur_last) bits = 0x1FF;
                uint32_t* p = &px[(size_t(r) * vga_cell_height + y) * width + size_t(c) * cw];
                for (int x = 0; x < cw; ++x) p[x] = (bits & (0x100u >> (x * vga_cell_width / cw))) ? fg : bg;
            }
        }
    }
}
