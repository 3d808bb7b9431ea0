#include "terminal_view.h"

#include <algorithm>
#include <string>

namespace {

constexpr int stride = 80;  // cells per row of a ScreenImage

// The two code page 437 characters that show one doubled cell.
struct Halves {
    uint8_t left, right;
};

Halves halves_of(uint8_t ch) {
    switch (ch) {
    // A single horizontal stroke reaching the right edge.
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xDA:
    case 0xC7: case 0xD0: case 0xD2: case 0xD3: case 0xD6: case 0xD7:
        return {ch, 0xC4};
    // A double one.
    case 0xC6: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD: case 0xCE:
    case 0xCF: case 0xD1: case 0xD4: case 0xD5: case 0xD8:
        return {ch, 0xCD};
    // Blocks and shades fill both halves alike.
    case 0xB0: case 0xB1: case 0xB2: case 0xDB: case 0xDC: case 0xDF:
        return {ch, ch};
    // The half blocks: a doubled left half is the whole first column.
    case 0xDD: return {0xDB, 0x20};
    case 0xDE: return {0x20, 0xDB};
    default: return {ch, 0x20};
    }
}

std::string size_text(int cols, int rows) { return std::to_string(cols) + "x" + std::to_string(rows); }

}  // namespace

void terminal_view(const ScreenImage& image, int term_cols, int term_rows, ScreenImage& view) {
    view.rows = image.rows;
    view.mono = image.mono;
    view.cursor = image.cursor;
    view.cursor_row = image.cursor_row;
    view.wide = false;
    if (!image.wide) {
        view.cols = image.cols;
        view.cells = image.cells;
        view.cursor_col = image.cursor_col;
    } else {
        view.cols = std::min(image.cols * 2, stride);
        view.cells.assign(size_t(image.rows) * stride * 2, 0);
        for (int r = 0; r < image.rows; ++r) {
            for (int c = 0; c < image.cols && 2 * c + 1 < stride; ++c) {
                const uint8_t* from = &image.cells[size_t(r * stride + c) * 2];
                uint8_t* to = &view.cells[size_t(r * stride + 2 * c) * 2];
                const Halves h = halves_of(from[0]);
                to[0] = h.left;
                to[1] = from[1];
                to[2] = h.right;
                to[3] = from[1];
            }
        }
        view.cursor_col = image.cursor_col >= 0 && image.cursor_col < image.cols ? image.cursor_col * 2 : -1;
    }

    // Too large for the terminal: its last row tells.
    if ((view.cols <= term_cols && view.rows <= term_rows) || term_rows < 1 || view.rows < 1) return;
    const int row = std::min(view.rows, term_rows) - 1;
    const int width = std::min(view.cols, term_cols);
    // Short, sizes first, so that a narrow terminal still shows them.
    const std::string notice = " Screen cut: it needs " + size_text(view.cols, view.rows) + ", the terminal is " +
                               size_text(term_cols, term_rows) + " ";
    for (int c = 0; c < width; ++c) {
        uint8_t* cell = &view.cells[size_t(row * stride + c) * 2];
        cell[0] = c < int(notice.size()) ? uint8_t(notice[size_t(c)]) : uint8_t(' ');
        cell[1] = 0x70;
    }
    if (view.cursor_row == row) view.cursor_col = -1;  // the notice covers it
}
