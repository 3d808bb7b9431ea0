// The pull-down of one bar entry: a window under its title with one row per
// item and a highlight that Cursor Up and Down move. It returns on Enter,
// Esc, Left or Right and leaves its window open for the menu loop to close.
#include <algorithm>
#include <cstring>

#include "menu.h"
#include "keyboard.h"
#include "screen.h"
#include "window.h"

namespace {

constexpr int max_entries = 100;
constexpr int8_t key_enter = 13, key_esc = 27, key_up = 72, key_left = 75, key_right = 77,
                 key_down = 80;

// An entry is the marker only when its text is exactly FEh "NEXT" FEh.
bool is_marker(const char* entry) { return std::strcmp(entry, MENU_NEXT) == 0; }

// The pull-down of `entry`, for both releases. In 2.10 the highlighted item,
// the item count and the width are published in the menu state for the
// mouse bridge (which also moves menu_item to 1 from its event routine); in
// 1.00 they stay inside the call and Enter stores the menu result.
int16_t run_pulldown(int16_t fg, int16_t bg, int16_t entry) {
    // The group of `entry` starts behind its entry-th marker.
    int start = 0;
    int markers = 0;
    while (start < max_entries && markers < entry && menu_items[start] != nullptr) {
        if (is_marker(menu_items[start])) {
            ++markers;
        }
        ++start;
    }
    int count = 0;
    int width = 0;
    for (int i = start; i < max_entries && menu_items[i] != nullptr && !is_marker(menu_items[i]);
         ++i) {
        ++count;
        width = std::max(width, int(std::strlen(menu_items[i])));
    }

    int16_t own_item = 0;
    int16_t& item = earlier_release ? own_item : menu_item;
    if constexpr (!earlier_release) {
        menu_pull_width = uint8_t(width);
        menu_item_count = int16_t(count);
    }

    // A refused window would leave the items to be written into whatever
    // window of the application's is on top, and the menu loop would later
    // close that window: draw nothing and go back to the bar as Esc does.
    const int16_t x = menu_bar_col[entry];
    const int16_t refused =
        win_open("\xCD", x, 2, int16_t(x + width + 2), int16_t(count + 3), fg, bg, 1);
    if (refused != 0) {
        menu_pull_window = 0;
        item = 1;
        return -2;
    }
    menu_pull_window = win_count;

    win_goto(1, 1);
    for (int i = 0; i < count; ++i) {
        scr_putline(menu_items[start + i]);
    }
    item = 1;

    int16_t result = 0;
    for (;;) {
        scr_paint_bar(1, item, int16_t(width), 1, menu_sel_fg, menu_sel_bg);
        if (result != 0) {
            return result;
        }
        const int8_t key = kbd_getkey_at(0, 0);
        switch (key) {
        case key_down:
            scr_paint_bar(1, item, int16_t(width), 1, fg, bg);
            item = item >= count ? int16_t(1) : int16_t(item + 1);
            break;
        case key_up:
            scr_paint_bar(1, item, int16_t(width), 1, fg, bg);
            item = item <= 1 ? int16_t(std::max(count, 1)) : int16_t(item - 1);
            break;
        case key_enter:
#if QUORVEX_RELEASE < 210
            menu_result = menu_result_code(entry, item);  // 1.00: the pull-down computes it
#endif
            result = 13;
            break;
        case key_esc:
            result = -2;
            break;
        case key_left:
            result = -4;
            break;
        case key_right:
            result = -6;
            break;
        default:
            break;  // every other code, 128-255 included, does nothing
        }
    }
}

}  // namespace

#if QUORVEX_RELEASE >= 210
int16_t menu_pulldown(int16_t fg, int16_t bg) { return run_pulldown(fg, bg, menu_cur); }
#else
int16_t menu_pulldown(int16_t fg, int16_t bg, int16_t entry) { return run_pulldown(fg, bg, entry); }
#endif
