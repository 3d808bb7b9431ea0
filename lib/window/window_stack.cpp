// The window stack: framed, titled windows drawn straight into video memory
// over the screen, each saving the cells beneath it in a block of the PC's
// heap; strictly last opened, first closed.
//
// Saved cells are taken by their place in video memory, so a window that
// reaches past the last row or column keeps and gives back exactly the bytes
// it covers. A cell whose place lies outside the 32 KiB video window (above
// row 1, or far past the screen) is neither read nor written back: the save
// buffer holds a blank (20h, 07h) for it.
#include <algorithm>
#include <cstring>

#include "mouse.h"
#include "screen.h"
#include "screen/internal/cursor_position.h"
#include "screen/internal/video_memory.h"
#include "window.h"

int16_t win_count = 0;
WindowRecord win_table[win_max] = {};
FarPtr win_save[win_max] = {};
int16_t win_left = 0;
int16_t win_top = 0;
int16_t win_right = 0;
int16_t win_bottom = 0;

namespace {

// Frame pieces of one style, code page 437.
struct FramePieces {
    char top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
};

constexpr FramePieces single_frame = {'\xDA', '\xC4', '\xBF', '\xB3', '\xB3', '\xC0', '\xC4', '\xD9'};
constexpr FramePieces half_block_frame = {'\xDD', '\xDC', '\xDE', '\xDD', '\xDE', '\xDD', '\xDF', '\xDE'};
constexpr FramePieces double_frame = {'\xC9', '\xCD', '\xBB', '\xBA', '\xBA', '\xC8', '\xCD', '\xBC'};

const FramePieces& frame_for_style(int16_t style) {
    if (style == 1) return single_frame;
    if (style == 3) return half_block_frame;
    return double_frame;
}

// The frame and error messages use red on light grey.
constexpr int16_t error_fg = 4;
constexpr int16_t error_bg = 7;

int16_t refuse(int16_t code, const char* message) {
    scr_status_error(message, error_fg, error_bg);
    return code;
}

// The far pointer `bytes` on from p, normalised (segment carries the rest).
FarPtr far_add(FarPtr p, uint32_t bytes) {
    const uint32_t linear = pc_linear(p) + bytes;
    return FarPtr{uint16_t((linear >> 4) & 0xFFFF), uint16_t(linear & 0x0F)};
}

enum class Copy { save, restore };

// copy_area one byte after the other, for a video window that may share
// memory with the buffer.
void copy_area_by_bytes(const WindowRecord& area, FarPtr buffer, Copy direction) {
    uint32_t at = 0;
    for (int32_t row = area.area_top; row <= area.area_bottom; ++row) {
        for (int32_t col = area.area_left; col <= area.area_right; ++col) {
            const int32_t offset = video::cell_offset(col, row);
            const bool visible = video::in_window(offset) && video::in_window(offset + 1);
            const FarPtr ch = far_add(buffer, at);
            const FarPtr attr = far_add(buffer, at + 1);
            if (direction == Copy::save) {
                pc_pokeb(ch.seg, ch.off, visible ? video::peek(offset) : 0x20);
                pc_pokeb(attr.seg, attr.off, visible ? video::peek(offset + 1) : 0x07);
            } else if (visible) {
                video::poke(offset, pc_peekb(ch.seg, ch.off));
                video::poke(offset + 1, pc_peekb(attr.seg, attr.off));
            }
            at += 2;
        }
    }
}

// Copies every cell of the saved area between video memory and the buffer,
// row by row, each row left to right, character then attribute. A row's
// cells lie side by side in video memory and in the buffer, so a row moves
// in runs of up to a screen width.
void copy_area(const WindowRecord& area, FarPtr buffer, Copy direction) {
    if (!video::window_apart()) return copy_area_by_bytes(area, buffer, direction);
    constexpr int32_t run_cells = 80;
    uint8_t run[run_cells * 2];
    const int32_t width = int32_t(area.area_right) - area.area_left + 1;
    uint32_t at = pc_linear(buffer);
    if (width > 0 && area.area_top <= area.area_bottom) {
        // Every row on view (the rows lie between the first cell and the
        // last): all of them at once.
        const int32_t first = video::cell_offset(area.area_left, area.area_top);
        const int32_t last = video::cell_offset(area.area_right, area.area_bottom);
        const int32_t rows = int32_t(area.area_bottom) - area.area_top + 1;
        if (first >= 0 && video::in_window(last + 1) && width <= 80) {
            if (direction == Copy::save)
                video::save_rows(first, at, 2 * width, rows);
            else
                video::restore_rows(first, at, 2 * width, rows);
            return;
        }
    }
    for (int32_t row = area.area_top; row <= area.area_bottom && width > 0; ++row) {
        const int32_t first = video::cell_offset(area.area_left, row);
        const video::CellRun shown = video::visible_cells(first, width);
        if (shown.lo == 0 && shown.hi == width) {
            // The whole row is on view: straight between video memory and the buffer.
            if (direction == Copy::save)
                video::save_span(first, at, 2 * width);
            else
                video::restore_span(first, at, 2 * width);
            at += uint32_t(width) * 2;
            continue;
        }
        for (int32_t k = 0; k < width;) {
            const int32_t n = width - k < run_cells ? width - k : run_cells;
            // The cells k..k+n-1; those from lo to hi-1 lie inside the video window.
            const int32_t lo = std::clamp(shown.lo, k, k + n);
            const int32_t hi = std::clamp(shown.hi, lo, k + n);
            const uint32_t run_at = at + uint32_t(2 * k);
            if (direction == Copy::save) {
                // A cell outside the video window is saved as a blank.
                auto blank = [&](int32_t from, int32_t to) {
                    for (int32_t j = from; j < to; ++j) {
                        run[2 * (j - k)] = 0x20;
                        run[2 * (j - k) + 1] = 0x07;
                    }
                };
                blank(k, lo);
                blank(hi, k + n);
                video::peek_span(first + 2 * lo, run + 2 * (lo - k), 2 * (hi - lo));
                pcmem::copy_in(run_at, run, size_t(n) * 2);
            } else {
                pcmem::copy_out(run_at + uint32_t(2 * (lo - k)), run, size_t(2 * (hi - lo)));
                video::poke_span(first + 2 * lo, run, 2 * (hi - lo));
            }
            k += n;
        }
        at += uint32_t(width) * 2;
    }
}

// Draws the frame and the title, each piece exactly as cur_goto and
// scr_puts would (the attribute rule once per piece, the write left out past
// the video window), without the BIOS round trips: the position is kept as
// the BIOS keeps the cursor, one byte per coordinate. The caller has hidden
// the pointer, and places the BIOS cursor afterwards. Frame pieces are
// gathered into runs of neighbouring cells; flush() writes what is pending.
// When the video window is not apart (what is drawn may land in the BIOS
// data area) the pen goes through cur_goto and scr_puts themselves.
class FramePen {
public:
    // The cursor to (col, row), as cur_goto leaves it for cur_col and cur_row.
    void go(int16_t col, int16_t row) {
        if (through_bios_) cur_goto(col, row);
        col_ = int32_t(uint8_t(col - 1)) + 1;
        row_ = int32_t(uint8_t(row - 1)) + 1;
    }

    // The NUL-terminated text of `length` characters at the cursor, which
    // stays where it is.
    void put_text(const char* text, size_t length) {
        if (through_bios_) return scr_puts(text);
        flush();
        const int32_t first = video::cell_offset(col_, row_);
        const uint8_t attribute = attribute_rule(text_fg, text_bg);
        video::write_text(first, text, length, attribute);
    }

    // The piece at the cursor, which stays where it is: put_text of one character.
    void put_here(char piece) {
        if (through_bios_) {
            const char text[2] = {piece, '\0'};
            return scr_puts(text);
        }
        const int32_t offset = video::cell_offset(col_, row_);
        const uint8_t attribute = piece_attribute();
        if (!video::in_window(offset + 1)) return;
        pending_.put(offset, uint8_t(piece), attribute);
    }

    // The piece at (col, row); the cursor stays on it.
    void put(char piece, int16_t col, int16_t row) {
        go(col, row);
        put_here(piece);
    }

    // The piece in the count cells from (col, row) rightwards, as put() for
    // each of them in turn would: the cursor ends on the last. Once the
    // attribute has settled and the columns stay within one byte's range
    // (no cursor wrap), the cells lie side by side and go in as runs.
    void put_across(char piece, int16_t col, int16_t row, int32_t count) {
        const bool side_by_side = !through_bios_ && settled_ && text_bg <= 7 && col >= 1 &&
                                  int32_t(col) + count - 1 <= 256;
        if (!side_by_side) {
            for (int32_t i = 0; i < count; ++i) put(piece, int16_t(col + i), row);
            return;
        }
        if (count <= 0) return;
        go(int16_t(col + count - 1), row);
        // Column and row are 1 or more, so the run starts at or after the
        // window's start: put_here leaves out only the cells past its end.
        const int32_t first = video::cell_offset(col, row_);
        const video::CellRun shown = video::visible_cells(first, count);
        pending_.put_run(first + 2 * shown.lo, uint8_t(piece), attribute_, shown.hi - shown.lo);
    }

    // Writes the pieces not yet written.
    void flush() { pending_.flush(); }

    // True when the pen draws through the BIOS cursor and scr_puts.
    bool through_bios() const { return through_bios_; }

private:
    // attribute_rule for one more piece. Once the background is 7 or less a
    // further call changes nothing and gives the same byte, so that byte is kept.
    uint8_t piece_attribute() {
        if (!settled_ || text_bg > 7) {
            attribute_ = attribute_rule(text_fg, text_bg);
            settled_ = text_bg <= 7;
        }
        return attribute_;
    }

    const bool through_bios_ = !video::window_apart();
    int32_t col_ = 1;
    int32_t row_ = 1;
    bool settled_ = false;
    uint8_t attribute_ = 0;
    video::CellBatch pending_;
};

// Top or bottom frame line: corner at x1, the edge across the interior
// width, then the closing corner at the cursor, which still stands on the
// last edge character (on the first corner when there is no edge).
void frame_line(FramePen& pen, int16_t row, int16_t x1, char first, char edge, char last) {
    pen.put(first, x1, row);
    const int32_t edges = int32_t(win_right) - win_left + 1;
    pen.put_across(edge, int16_t(x1 + 1), row, edges);
    pen.put_here(last);
}

// Blanks the top window's interior in the current colours, the pointer
// already hidden. The column win_right is the right frame line and is not
// touched.
void clear_interior() {
    const uint8_t attribute = attribute_rule(text_fg, text_bg);
    for (int32_t row = win_top; row <= win_bottom; ++row)
        video::fill_cells(video::cell_offset(win_left, row), int32_t(win_right) - win_left, 0x20, attribute);
}

// Sets the attribute byte of `count` cells from (col, row) on, `step` cells
// apart, to light grey on black.
void shade(int32_t col, int32_t row, int32_t count, int32_t step) {
    video::poke_every(video::cell_offset(col, row) + 1, count, 2 * step, 0x07);
}

}  // namespace

void win_set_interior(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    win_left = int16_t(x1 + 1);
    win_top = int16_t(y1 + 1);
    win_right = int16_t(x2 - 1);
    win_bottom = int16_t(y2 - 1);
}

void scr_status_error(const char* message, int16_t fg, int16_t bg) {
    const int16_t saved_fg = text_fg;
    const int16_t saved_bg = text_bg;
    cur_goto(1, scr_rows);
    bright_ok = 1;
    text_fg = fg;
    text_bg = bg;
    scr_puts(message);
    // Back as they were, a background above 7 included.
    text_fg = saved_fg;
    text_bg = saved_bg;
}

void win_clear() {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    clear_interior();
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

int16_t win_open(const char* title, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg,
                 int16_t bg, int16_t shadow) {
    if (x2 <= x1) return refuse(1, "Window Size Error : X-End less or equal X-Start");
    if (y2 <= y1) return refuse(2, "Window Size Error : Y-End less or equal Y-Start");
    if (std::strlen(title) > size_t(int32_t(x2) - x1))
        return refuse(3, "Window Definition Error : Text to big");
    if (win_count + 1 > win_max) return refuse(4, "Window Allocation Error : To many Windows defined");

    // The saved area takes in the shadow's column and row whenever they lie
    // on the screen, shadow or not.
    WindowRecord& entry = win_table[win_count];
    WindowRecord area{};
    area.area_left = x1;
    area.area_top = y1;
    area.area_right = x2;
    area.area_bottom = y2;
    const bool room_for_shadow = x2 < scr_cols && y2 < scr_rows;
    if (room_for_shadow) {
        area.area_right = int16_t(x2 + 1);
        area.area_bottom = int16_t(y2 + 1);
    }

    const uint64_t bytes = 2ull * uint64_t(int32_t(area.area_right) - area.area_left + 1) *
                           uint64_t(int32_t(area.area_bottom) - area.area_top + 1);
    const FarPtr buffer = bytes <= 0xFFFFFFFFull ? pc_alloc(uint32_t(bytes)) : FarPtr{0, 0};
    if (buffer == FarPtr{0, 0}) return refuse(5, "Window Memory Error : Not enough free Memory");

    const CursorPosition cursor = cur_position();
    area.prev_col = cursor.col;
    area.prev_row = cursor.row;
    area.prev_fg = text_fg;
    area.prev_bg = text_bg;
    area.prev_left = win_left;
    area.prev_top = win_top;
    area.prev_right = win_right;
    area.prev_bottom = win_bottom;
    entry = area;
    win_save[win_count] = buffer;

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    copy_area(entry, buffer, Copy::save);
    ++win_count;
    win_set_interior(x1, y1, x2, y2);

    if (x1 >= 1 && y1 >= 1) {
        // Frame and title in the window's colours swapped.
        text_fg = bg;
        text_bg = fg;
        const FramePieces& frame = frame_for_style(frame_style);
        FramePen pen;
        frame_line(pen, y1, x1, frame.top_left, frame.top, frame.top_right);
        for (int32_t row = int32_t(y1) + 1; row <= int32_t(y2) - 1; ++row) {
            pen.put(frame.left, x1, int16_t(row));
            pen.put(frame.right, int16_t(x2 - 1), int16_t(row));
        }
        frame_line(pen, y2, x1, frame.bottom_left, frame.bottom, frame.bottom_right);
        pen.go(int16_t(win_left + 1), y1);
        pen.put_text(title, std::strlen(title));  // after the pending pieces
        pen.flush();

        text_fg = fg;
        text_bg = bg;
        if (pen.through_bios())
            win_clear();
        else
            clear_interior();

        if (uint8_t(shadow) == 1 && room_for_shadow) {
            shade(int32_t(x1) + 1, int32_t(y2) + 1, int32_t(x2) - x1, 1);  // the row beneath
            shade(x2, int32_t(y1) + 1, int32_t(y2) - y1, 80);             // the column beside
        }
        cur_goto(win_left, win_top);
    }

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
    return 0;
}

int16_t win_close(int16_t handle) {
    if (handle < 1 || handle > win_count)
        return refuse(6, "Window Error : Close not possible - Window not defined");
    if (handle != win_count) return refuse(7, "Window Error : Close not possible - Not the last Window");

    --win_count;
    const WindowRecord& entry = win_table[win_count];
    text_fg = entry.prev_fg;
    text_bg = entry.prev_bg;

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    copy_area(entry, win_save[win_count], Copy::restore);
    pc_free(win_save[win_count]);
    win_save[win_count] = FarPtr{0, 0};

    cur_goto(entry.prev_col, entry.prev_row);
    // When the last window closes its interior stays the current one.
    if (win_count >= 1) {
        win_left = entry.prev_left;
        win_top = entry.prev_top;
        win_right = entry.prev_right;
        win_bottom = entry.prev_bottom;
    }

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
    return 0;
}
