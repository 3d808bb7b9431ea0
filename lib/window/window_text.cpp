// Window text: cursor placement and wrapped output relative to the interior
// of the top window, key reads at window positions, the press-any-key prompt
// and the centred message box.
#include <cstring>
#include <string>

#include "keyboard.h"
#include "release.h"
#include "screen.h"
#include "screen/internal/cursor_position.h"
#include "window.h"
#include "window/internal/window_cell.h"

namespace {

// 34 characters, code page 437 ("betätigen").
constexpr char any_key_prompt[] = "Bitte beliebige Taste bet\x84tigen ..";

// Brings value into lo..hi; a value below lo becomes lo, one above hi becomes
// hi (tested in that order, so crossed bounds give hi).
int clamp_to(int value, int lo, int hi) {
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    return value;
}

}  // namespace

WindowCell window_cell(int16_t col, int16_t row) {
    const int abs_col = clamp_to(win_left + col - 1, win_left, win_right);
    const int abs_row = clamp_to(win_top + row - 1, win_top, win_bottom);
    return {static_cast<int16_t>(abs_col), static_cast<int16_t>(abs_row)};
}

void win_goto(int16_t col, int16_t row) {
    const WindowCell cell = window_cell(col, row);
    cur_goto(cell.col, cell.row);
}

void win_puts(const char* text) {
    // With fewer than two interior columns no piece can ever be written
    // (every row would be skipped), so there is nothing to do.
    if (win_right - win_left < 1) return;

    const CursorPosition cursor = cur_position();
    int x = clamp_to(cursor.col, win_left, win_right);
    int y = clamp_to(cursor.row, win_top, win_bottom);
    size_t remaining = std::strlen(text);
    std::string piece;

    while (remaining != 0) {
        cur_goto(static_cast<int16_t>(x), static_cast<int16_t>(y));
        ++y;
        const int room = win_right - x;
        if (room > 0) {
            const size_t length = remaining < static_cast<size_t>(room) ? remaining : static_cast<size_t>(room);
            piece.assign(text, length);
            text += length;
            remaining -= length;
            scr_puts(piece.c_str());
        } else {
            // The cursor stood on (or right of) the right frame column: the
            // text goes on at the left edge of the next row.
            x = win_left;
        }
    }
}

void win_println(const char* text) {
    win_puts(text);
    cur_goto(1, static_cast<int16_t>(cur_row() + 1));
}

int8_t win_echo_key_at(int16_t col, int16_t row) {
    const WindowCell cell = window_cell(col, row);
    return kbd_echo_at(cell.col, cell.row);
}

int8_t win_getkey_at(int16_t col, int16_t row) {
    const WindowCell cell = window_cell(col, row);
    return kbd_getkey_at(cell.col, cell.row);
}

int8_t wait_any_key() {
    win_puts(any_key_prompt);
    return kbd_getkey_at(0, 0);
}

void msg_box(const char* message) {
    const char* title;
    if constexpr (earlier_release) {
        title = " Warnung ";
    } else {
        title = " ! ";
    }

    // Short messages get a wide box; from 29 characters on the box is only
    // three columns wider than the message.
    const int length = static_cast<int>(std::strlen(message));
    const int width = length <= 28 ? length + 32 : length + 3;
    const int x1 = (scr_cols - width) / 2 - 1;
    const int x2 = x1 + width;

    // A refused box (too many windows, no memory) has already shown its
    // error on the bottom line; closing the top window now would close one
    // of the caller's, so the caller's windows are left as they are.
    if (win_open(title, static_cast<int16_t>(x1), 4, static_cast<int16_t>(x2), 10, 14, 15, 1) != 0) {
        return;
    }
    win_goto(1, 2);
    win_println(message);
    win_goto(2, 4);
    wait_any_key();
    win_close(win_count);
}
