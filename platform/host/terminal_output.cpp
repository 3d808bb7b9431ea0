#include "terminal_output.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"

namespace {

constexpr int stride = 80;

}  // namespace

CursorLook cursor_look(uint8_t start, uint8_t end, bool mono) {
    const int height = mono ? 14 : 8;
    int first = start & 0x1F;
    int last = end & 0x1F;
    if ((start & 0x20) || first >= height || first > last) return CursorLook::hidden;
    last = std::min(last, height - 1);
    return (last - first + 1) * 2 >= height ? CursorLook::block : CursorLook::underline;
}

void ScreenImage::take(const VideoFrame& frame) {
    cols = std::clamp(frame.cols, 0, stride);
    rows = std::max(frame.rows, 0);
    size_t bytes = size_t(rows) * stride * 2;
    cells.resize(bytes);
    if (frame.cells && bytes) std::memcpy(cells.data(), frame.cells, bytes);
    cursor_col = frame.cursor_col;
    cursor_row = frame.cursor_row;
    mono = frame.mono;
    cursor = cursor_look(frame.cursor_start, frame.cursor_end, frame.mono);
}

bool ScreenImage::same_as(const VideoFrame& frame) const {
    if (std::clamp(frame.cols, 0, stride) != cols || std::max(frame.rows, 0) != rows) return false;
    if (frame.cursor_col != cursor_col || frame.cursor_row != cursor_row || frame.mono != mono) return false;
    if (cursor_look(frame.cursor_start, frame.cursor_end, frame.mono) != cursor) return false;
    return cells.empty() || (frame.cells && std::memcmp(cells.data(), frame.cells, cells.size()) == 0);
}

void TerminalRenderer::set_terminal_size(int cols, int rows) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    if (cols != term_cols_ || rows != term_rows_) known_ = false;
    term_cols_ = cols;
    term_rows_ = rows;
}

std::string TerminalRenderer::cursor_shape_sequence(CursorLook look) const {
    if (caps_.linux_console) return look == CursorLook::block ? "\x1b[?6c" : "\x1b[?2c";
    // DECSCUSR: 1 blinking block, 3 blinking underline; the PC cursor blinks.
    return look == CursorLook::block ? "\x1b[1 q" : "\x1b[3 q";
}

std::string TerminalRenderer::cursor_shape_reset() const {
    return caps_.linux_console ? "\x1b[?0c" : "\x1b[0 q";
}

void TerminalRenderer::move_to(int col, int row, const ScreenImage& image, std::string& out) {
    if (at_row_ == row && at_col_ == col) return;
    if (at_row_ == row && at_col_ >= 0 && col > at_col_) {
        // Same row, a short way on: rewriting the cells between may be
        // cheaper than a cursor move, when they show in the current style.
        int gap = col - at_col_;
        std::string reprint;
        bool can = style_known_ && gap <= 4;
        for (int c = at_col_; can && c < col; ++c) {
            const uint8_t* cell = &shown_[size_t(row * stride + c) * 2];
            if (!(style_for_attribute(cell[1], image.mono) == style_)) can = false;
            else reprint += cp437_to_utf8(cell[0]);
        }
        std::string forward = "\x1b[";
        if (gap > 1) append_number(forward, unsigned(gap));
        forward.push_back('C');
        out += can && reprint.size() <= forward.size() ? reprint : forward;
    } else {
        out += "\x1b[";
        append_number(out, unsigned(row + 1));
        if (col > 0) {
            out.push_back(';');
            append_number(out, unsigned(col + 1));
        }
        out.push_back('H');
    }
    at_col_ = col;
    at_row_ = row;
}

void TerminalRenderer::render(const ScreenImage& image, std::string& out) {
    const int cols = std::min(image.cols, term_cols_);
    const int rows = std::min(image.rows, term_rows_);

    bool full = !known_ || image.mono != shown_mono_;
    if (!known_) {
        // Clear with the default colours, then draw every cell.
        out += "\x1b[0m\x1b[H\x1b[2J";
        style_known_ = false;  // the terminal's default colours, not a PC colour
        at_col_ = at_row_ = 0;
        cursor_visible_ = true;  // unknown: hidden below when it is not wanted
        shape_ = CursorLook::hidden;
        shown_.assign(size_t(term_rows_) * stride * 2, 0);
        known_ = true;
    }
    if (shown_.size() < size_t(rows) * stride * 2) shown_.resize(size_t(rows) * stride * 2, 0);
    shown_mono_ = image.mono;

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t i = size_t(r * stride + c) * 2;
            const uint8_t ch = image.cells[i], attr = image.cells[i + 1];
            if (!full && shown_[i] == ch && shown_[i + 1] == attr) continue;
            move_to(c, r, image, out);
            CellStyle st = style_for_attribute(attr, image.mono);
            append_sgr(out, style_, style_known_, st, caps_);
            style_ = st;
            style_known_ = true;
            out += cp437_to_utf8(ch);
            shown_[i] = ch;
            shown_[i + 1] = attr;
            // Autowrap is off: at the last column the cursor stays put.
            if (c + 1 >= term_cols_) at_col_ = -1;
            else ++at_col_;
        }
    }

    const bool visible = image.cursor != CursorLook::hidden && image.cursor_col >= 0 &&
                         image.cursor_col < cols && image.cursor_row >= 0 && image.cursor_row < rows;
    if (visible) {
        move_to(image.cursor_col, image.cursor_row, image, out);
        if (shape_ != image.cursor) {
            out += cursor_shape_sequence(image.cursor);
            shape_ = image.cursor;
        }
        if (!cursor_visible_) out += "\x1b[?25h";
        cursor_visible_ = true;
    } else if (cursor_visible_) {
        out += "\x1b[?25l";
        cursor_visible_ = false;
    }
}
