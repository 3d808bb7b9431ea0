// The selection list: the items one per row from the cursor downwards, a
// highlight bar that Cursor Up and Down move (wrapping at both ends), Enter
// to choose and Esc to refuse. No window and no menu state of its own.
#include "menu.h"
#include "keyboard.h"
#include "screen.h"
#include "screen/internal/cursor_position.h"
#include "window.h"

int16_t menu_list_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width,
                       const char* const* items) {
    const CursorPosition first = cur_position();
    const int16_t first_col = first.col;
    const int16_t first_row = first.row;
    int count = 0;
    while (items[count] != nullptr) {
        win_println(items[count]);
        ++count;
    }
    const int last_row = first_row + (count > 0 ? count - 1 : 0);

    int16_t row = first_row;
    for (;;) {
        scr_paint_bar(first_col, row, width, 0, fg, sel_bg);
        switch (kbd_getkey_at(0, 0)) {
        case 27:
            return 0;
        case 13:
            return int16_t(row - first_row + 1);
        case 80:
            scr_paint_bar(first_col, row, width, 0, fg, bg);
            row = row >= last_row ? first_row : int16_t(row + 1);
            break;
        case 72:
            scr_paint_bar(first_col, row, width, 0, fg, bg);
            row = row <= first_row ? int16_t(last_row) : int16_t(row - 1);
            break;
        default:
            break;  // every other code, 128-255 included, does nothing
        }
    }
}
