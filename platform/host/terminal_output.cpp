#include "terminal_output.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"
#include "memory_access.h"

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
    const int from_stride = std::clamp(frame.stride, 1, stride);
    cells.assign(size_t(rows) * stride * 2, 0);
    // Relaxed loads, as the PC's memory is read from any thread: a present
    // may come from a thread that types a line for the program's read.
    if (frame.cells) {
        for (int r = 0; r < rows; ++r)
            pcmem::load_run(frame.cells + size_t(r) * from_stride * 2, &cells[size_t(r) * stride * 2],
                            size_t(from_stride) * 2);
    }
    cursor_col = frame.cursor_col;
    cursor_row = frame.cursor_row;
    mono = frame.mono;
    wide = frame.wide;
    cursor = cursor_look(frame.cursor_start, frame.cursor_end, frame.mono);
    graphics = frame.graphics != nullptr;
    if (graphics) pixels = *frame.graphics;
}

bool ScreenImage::same_as(const VideoFrame& frame) const {
    if (graphics != (frame.graphics != nullptr)) return false;
    if (graphics && !(pixels == *frame.graphics)) return false;
    if (std::clamp(frame.cols, 0, stride) != cols || std::max(frame.rows, 0) != rows) return false;
    if (frame.cursor_col != cursor_col || frame.cursor_row != cursor_row || frame.mono != mono ||
        frame.wide != wide)
        return false;
    if (cursor_look(frame.cursor_start, frame.cursor_end, frame.mono) != cursor) return false;
    if (cells.empty()) return true;
    if (!frame.cells) return false;
    const int from_stride = std::clamp(frame.stride, 1, stride);
    thread_local std::vector<uint8_t> now;
    now.resize(size_t(from_stride) * 2);
    for (int r = 0; r < rows; ++r) {
        pcmem::load_run(frame.cells + size_t(r) * from_stride * 2, now.data(), now.size());
        if (std::memcmp(&cells[size_t(r) * stride * 2], now.data(), now.size()) != 0) return false;
    }
    return true;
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

namespace {

// CSI n <final>, with n left out when it is 1.
void append_csi_count(std::string& out, int n, char final_byte) {
    out += "\x1b[";
    if (n != 1) append_number(out, unsigned(n));
    out.push_back(final_byte);
}

size_t digits(int n) {
    size_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

}  // namespace

bool TerminalRenderer::blank_cell(const uint8_t* cell, bool mono) {
    return cp437_to_utf8(cell[0]) == " " && !style_for_attribute(cell[1], mono).underline;
}

void TerminalRenderer::move_to(int col, int row, const ScreenImage& image, std::string& out) {
    if (at_row_ == row && at_col_ == col) return;
    // The candidates, shortest wins: a cursor position (CUP); on the same
    // row CR, a move forward (CUF, or rewriting the cells between when
    // they show in the current style) or back (CUB); on the next row a
    // line feed, after a CR when the column is not the same.
    std::string best = "\x1b[";
    append_number(best, unsigned(row + 1));
    if (col > 0) {
        best.push_back(';');
        append_number(best, unsigned(col + 1));
    }
    best.push_back('H');
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    // The way along a row from column `from` (-1: unknown) to col.
    auto along = [&](int from, std::string prefix) {
        if (from == col) return consider(std::move(prefix));
        if (from > col && col > 0) {
            std::string back = prefix;
            append_csi_count(back, from - col, 'D');
            consider(std::move(back));
        }
        if (from < 0 || from > col) {
            prefix.insert(prefix.begin(), '\r');  // CR LF, in the usual order
            from = 0;
            if (col == 0) return consider(std::move(prefix));
        }
        std::string forward = prefix;
        append_csi_count(forward, col - from, 'C');
        consider(std::move(forward));
        // Rewriting the cells between: only as far as the terminal shows
        // them in the current style.
        if (!style_known_ || col - from > 4) return;
        std::string reprint = prefix;
        for (int c = from; c < col; ++c) {
            const uint8_t* cell = &shown_[size_t(row * stride + c) * 2];
            if (!(style_for_attribute(cell[1], image.mono) == style_)) return;
            if (!glyph_in_current_set(cell[0])) return;
            append_glyph(cell[0], reprint);
        }
        consider(std::move(reprint));
    };
    if (at_row_ == row) along(at_col_, "");
    else if (at_row_ >= 0 && row == at_row_ + 1) along(at_col_, "\n");
    out += best;
    at_col_ = col;
    at_row_ = row;
}

void TerminalRenderer::set_style(const CellStyle& st, std::string& out) {
    append_sgr(out, style_, style_known_, st, caps_);
    style_ = st;
    style_known_ = true;
}

void TerminalRenderer::render(const ScreenImage& image, std::string& out) {
    const int cols = std::min(image.cols, term_cols_);
    const int rows = std::min(image.rows, term_rows_);

    bool full = !known_ || image.mono != shown_mono_;
    if (!known_) {
        // Clear with the default colours, then draw every cell.
        out += "\x1b[0m\x1b[H\x1b[2J";
        start_charset(out);
        style_known_ = false;  // the terminal's default colours, not a PC colour
        at_col_ = at_row_ = 0;
        cursor_visible_ = true;  // unknown: hidden below when it is not wanted
        shape_ = CursorLook::hidden;
        shown_.assign(size_t(term_rows_) * stride * 2, 0);
        known_ = true;
    }
    if (shown_.size() < size_t(rows) * stride * 2) shown_.resize(size_t(rows) * stride * 2, 0);
    shown_mono_ = image.mono;

    auto changed = [&](size_t i) {
        return full || shown_[i] != image.cells[i] || shown_[i + 1] != image.cells[i + 1];
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t i = size_t(r * stride + c) * 2;
            if (!changed(i)) continue;
            const uint8_t* cell = &image.cells[i];
            const CellStyle st = style_for_attribute(cell[1], image.mono);
            if (blank_cell(cell, image.mono)) {
                // A run of blanks of one background: erased rather than
                // written, where that is shorter. An erase gives the cells
                // the current background and leaves the cursor where it is.
                int end = c + 1;  // one past the run
                int last = c;     // its last changed cell
                while (end < cols) {
                    const size_t k = size_t(r * stride + end) * 2;
                    if (!blank_cell(&image.cells[k], image.mono) ||
                        style_for_attribute(image.cells[k + 1], image.mono).bg != st.bg)
                        break;
                    if (changed(k)) last = end;
                    ++end;
                }
                const int written = last - c + 1;
                const bool to_edge = end == cols && cols == term_cols_;
                const int count = to_edge ? term_cols_ - c : written;
                const size_t erase_cost = to_edge ? 3 : 3 + (count == 1 ? 0 : digits(count));
                // An erase leaves the cursor behind: the next cell costs a move.
                const size_t after = to_edge ? 0 : 4;
                if (size_t(written) > erase_cost + after) {
                    move_to(c, r, image, out);
                    if (!style_known_ || style_.bg != st.bg || style_.underline) {
                        CellStyle erase = style_known_ ? style_ : st;
                        erase.bg = st.bg;
                        erase.underline = false;
                        set_style(erase, out);
                    }
                    if (to_edge) out += "\x1b[K";
                    else append_csi_count(out, count, 'X');
                    const int stop = to_edge ? cols : last + 1;
                    for (int k = c; k < stop; ++k) {
                        const size_t j = size_t(r * stride + k) * 2;
                        shown_[j] = image.cells[j];
                        shown_[j + 1] = image.cells[j + 1];
                    }
                    c = stop - 1;
                    continue;
                }
            }
            move_to(c, r, image, out);
            // A blank shows only its background: it keeps the current
            // foreground rather than changing colours for nothing.
            if (!(style_known_ && blank_cell(cell, image.mono) && style_.bg == st.bg && !style_.underline))
                set_style(st, out);
            append_glyph(cell[0], out);
            shown_[i] = cell[0];
            shown_[i + 1] = cell[1];
            // Autowrap is off: at the last column the cursor stays put.
            if (c + 1 >= term_cols_) at_col_ = -1;
            else ++at_col_;
        }
    }

    end_charset(out);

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
