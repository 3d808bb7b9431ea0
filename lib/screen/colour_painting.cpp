// Recolouring cells in video memory: whole attribute bytes from a colour
// pair, or one nibble of each byte, for the whole screen or for a span of
// cells counted linearly (80 cells to a row). Characters are never touched.
#include "mouse.h"
#include "screen.h"
#include "screen/internal/cursor_position.h"
#include "screen/internal/video_memory.h"
#include "window.h"

namespace {

// What a routine does to one attribute byte.
enum class Change { whole, background, foreground };

// Writes `count` attribute bytes from linear cell `first` on. A whole change
// stores `value`; a nibble change reads the old byte and puts value into its
// half (value is bg * 16 or fg, added and truncated to 8 bits). Cells beyond
// the end of the video window are left out; so is everything for count <= 0.
void paint_cells(int32_t first, int32_t count, Change change, uint8_t value) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t offset = video::linear_offset(first + k) + 1;
        if (!video::in_window(offset)) break;
        switch (change) {
        case Change::whole:
            video::poke(offset, value);
            break;
        case Change::background:
            video::poke(offset, uint8_t((video::peek(offset) & 0x0F) + value));
            break;
        case Change::foreground:
            video::poke(offset, uint8_t((video::peek(offset) & 0xF0) + value));
            break;
        }
    }
}

// Linear cell of the hardware cursor.
int32_t cursor_cell() {
    const CursorPosition cursor = cur_position();
    return video::cell_index(cursor.col, cursor.row);
}

// Places the cursor on the start cell of a span: inside the top window when
// `relative` (low byte) is set, else on the screen.
void goto_span_start(int16_t col, int16_t row, int16_t relative) {
    if (uint8_t(relative) != 0)
        win_goto(col, row);
    else
        cur_goto(col, row);
}

int32_t screen_cells() { return int32_t(scr_cols) * int32_t(scr_rows); }

// A span whose attribute nibble is changed; the cursor is put back.
void paint_span_nibble(int16_t col, int16_t row, int16_t count, int16_t relative, Change change,
                       uint8_t value) {
    const CursorPosition saved = cur_position();
    goto_span_start(col, row, relative);
    paint_cells(cursor_cell(), count, change, value);
    cur_goto(saved.col, saved.row);
}

}  // namespace

void scr_fill_colors(int16_t fg, int16_t bg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    const CursorPosition saved = cur_position();
    cur_goto(1, 1);
    const int32_t first = cursor_cell();
    const uint8_t attribute = attribute_rule(fg, bg);  // reduces only the argument
    paint_cells(first, screen_cells(), Change::whole, attribute);
    cur_goto(saved.col, saved.row);
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_paint_bar(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg, int16_t bg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    // The colours are the current ones for the duration of the call only, so
    // a reduced background does not outlast it.
    const int16_t saved_fg = text_fg;
    const int16_t saved_bg = text_bg;
    text_fg = fg;
    text_bg = bg;
    const CursorPosition saved = cur_position();
    goto_span_start(col, row, relative);
    const int32_t first = cursor_cell();
    const uint8_t attribute = attribute_rule(text_fg, text_bg);
    paint_cells(first, count, Change::whole, attribute);
    text_fg = saved_fg;
    text_bg = saved_bg;
    cur_goto(saved.col, saved.row);
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_set_bg_all(int16_t bg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    paint_cells(0, screen_cells(), Change::background, uint8_t(bg << 4));
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_set_fg_all(int16_t fg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    paint_cells(0, screen_cells(), Change::foreground, uint8_t(fg));
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_paint_bg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t bg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    paint_span_nibble(col, row, count, relative, Change::background, uint8_t(bg << 4));
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_paint_fg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    paint_span_nibble(col, row, count, relative, Change::foreground, uint8_t(fg));
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}
