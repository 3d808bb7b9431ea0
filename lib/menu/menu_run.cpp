// The menu bar loop: walks the bar with Cursor Left and Right, opens the
// pull-down of the current title on Cursor Down or Enter, and returns the
// result code of the chosen item, or 0 for Esc on the bar.
#include "menu.h"
#include "keyboard.h"
#include "mouse.h"
#include "screen.h"
#include "window.h"

namespace {

constexpr int max_entries = 100;

// Key codes read on the bar (taken as bytes 0-255, so no typed character
// can pass for a pull-down result) and the results of the pull-down.
constexpr int key_enter = 13, key_esc = 27, key_up = 72, key_left = 75, key_right = 77,
              key_down = 80;
constexpr int pull_esc = -2, pull_left = -4, pull_right = -6;

void paint_title(int16_t entry, int16_t fg, int16_t bg) {
    scr_paint_bar(menu_bar_col[entry], 1, menu_bar_len[entry], 0, fg, bg);
}

int16_t open_pulldown() {
#if QUORVEX_RELEASE >= 210
    return menu_pulldown(menu_pull_fg, menu_pull_bg);
#else
    return menu_pulldown(menu_pull_fg, menu_pull_bg, menu_cur);
#endif
}

// Closes the pull-down window, but only while it is the top window: after a
// refused win_open the top window is the application's and stays open.
void close_pulldown(uint8_t& open) {
    if (open != 0 && menu_pull_window != 0 && menu_pull_window == win_count) {
        win_close(win_count);
    }
    menu_pull_window = 0;
    open = 0;
}

}  // namespace

int16_t menu_run_list(const char* const* items) {
    // Set-up: in 2.10 at the first call only (and again while the bar has a
    // single title); in 1.00 at every call, so a new item list takes effect.
    if (earlier_release || menu_last == 0) {
        int stored = 0;
        while (stored < max_entries && items[stored] != nullptr) {
            menu_items[stored] = items[stored];
            ++stored;
        }
        menu_items[stored] = nullptr;
        kbd_numlock_off();
        int titles = 0;
        while (titles < 20 && menu_bar_col[titles] != 0) {
            ++titles;
        }
        menu_last = int16_t(titles > 0 ? titles - 1 : 0);
    }

    menu_cur = menu_saved;
    paint_title(menu_cur, menu_sel_fg, menu_sel_bg);

#if QUORVEX_RELEASE >= 210
    // 1.00 has no mouse support in the menus.
    if (mouse_present != 0) {
        mouse_present = 1;
        mou_goto(mou_col, mou_row);
        mou_show(1);
        mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, menu_mouse_handler);
    }
#endif

    // 2.10 publishes the pull-down flag for the mouse bridge; 1.00 keeps it here.
    uint8_t own_open = 0;
    uint8_t& open = earlier_release ? own_open : menu_open;
    open = 0;

    // Moves the highlight one title along the bar, wrapping at both ends; an
    // open pull-down follows the highlight.
    auto step = [&](int direction, int& key) {
        paint_title(menu_cur, menu_bar_fg, menu_bar_bg);
        if (direction < 0) {
            menu_cur = menu_cur == 0 ? menu_last : int16_t(menu_cur - 1);
        } else {
            menu_cur = menu_cur >= menu_last ? int16_t(0) : int16_t(menu_cur + 1);
        }
        paint_title(menu_cur, menu_sel_fg, menu_sel_bg);
        if (open != 0) {
            close_pulldown(open);
            open = 1;
            key = open_pulldown();
        }
    };

    int key = 0;
    for (;;) {
        if (open == 0) {
            key = uint8_t(kbd_getkey_at(0, 0));
            if (key == key_esc) {
                menu_saved = menu_cur;
                return 0;
            }
        }
        switch (key) {
        case pull_esc:
        case key_up:
            close_pulldown(open);
            break;
        case key_left:
        case pull_left:
            step(-1, key);
            break;
        case key_right:
        case pull_right:
            step(+1, key);
            break;
        case key_down:
            close_pulldown(open);
            open = 1;
            key = open_pulldown();
            break;
        case key_enter:
            if (open == 0) {
                open = 1;
                key = open_pulldown();
                break;
            }
            close_pulldown(open);
            menu_saved = menu_cur;
#if QUORVEX_RELEASE >= 210
            return menu_result_code(menu_cur, menu_item);
#else
            return menu_result;  // 1.00: the pull-down computed it
#endif
        default:
            // 134 from the mouse bridge and every other key on the bar.
            close_pulldown(open);
            break;
        }
    }
}
