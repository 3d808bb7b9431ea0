// The mouse bridge of the menus (2.10; 1.00 drives its menus by keys alone).
// A left-button press becomes the keys that would bring the menu to the
// clicked title or item; they go into the BIOS keyboard buffer, where the
// menu loop and the pull-down read them like typed keys. The keys are worked
// out from the menu state at the moment of the press; keys of an earlier
// click that still wait in the buffer are not taken into account.
#include "menu.h"

#if QUORVEX_RELEASE >= 210

#include "keyboard.h"
#include "mouse.h"
#include "screen.h"

namespace {

// The codes of menu_mouse_state.
constexpr uint8_t state_on_title = 1;   // intermediate: pointer on a bar title
constexpr uint8_t state_items = 2;      // keys to reach or choose an item placed
constexpr uint8_t state_opened = 3;     // Down placed to open the pull-down
constexpr uint8_t state_in_pull = 4;    // intermediate: inside the pull-down's columns
constexpr uint8_t state_nowhere = 9;    // the click leads nowhere: 134 is placed

constexpr int8_t key_enter = 13, key_up = 72, key_left = 75, key_right = 77, key_down = 80;
constexpr int8_t key_nothing = int8_t(134);  // no menu reacts to it

// Places `code` `times` times; a full buffer (15 keys) swallows the rest.
void place(int8_t code, int times) {
    for (int i = 0; i < times; ++i) {
        kbd_stuff(code);
    }
}

}  // namespace

int16_t menu_hit_bar() {
    for (int j = 0; j < 20 && menu_bar_col[j] != 0; ++j) {
        if (menu_bar_col[j] <= mou_col && mou_col <= menu_bar_col[j] + menu_bar_len[j] - 1) {
            menu_mouse_state = state_on_title;
            return int16_t(j);
        }
        if (menu_bar_col[j + 1] == 0) {
            menu_mouse_state = state_nowhere;
            return -1;
        }
    }
    return 0;
}

int16_t menu_hit_pull() {
    const int left = menu_bar_col[menu_cur];
    if (mou_col < left) {
        return -1;
    }
    if (mou_col <= left + menu_pull_width) {
        menu_mouse_state = state_in_pull;
        return 0;
    }
    menu_mouse_state = state_nowhere;
    return -1;
}

void menu_step_bar(int16_t target) {
    if (target != menu_cur) {
        menu_item = 1;
    }
    if (target < menu_cur) {
        place(key_left, menu_cur - target);
    } else if (target > menu_cur) {
        place(key_right, target - menu_cur);
    }
}

void menu_step_item(int16_t target) {
    if (menu_item > target) {
        place(key_up, menu_item - target);
    } else if (menu_item < target) {
        place(key_down, target - menu_item);
    } else {
        place(key_enter, 1);
    }
    menu_mouse_state = state_items;
}

void menu_mouse_handler() {
    // An event routine leaves the interrupted program's registers as it
    // found them, a service call it has prepared in `regs` included.
    const Regs interrupted = regs;

    mou_status();
    menu_mouse_state = state_nowhere;
    const int16_t title = mou_row == 1 ? menu_hit_bar() : menu_hit_pull();
    const int16_t item = int16_t(mou_row - 2);  // row 3 is item 1
    if (item > menu_item_count) {
        menu_mouse_state = state_nowhere;
    }
    if (mou_row == 1 && menu_mouse_state != state_nowhere) {
        menu_step_bar(title);
    }
    if (mou_row <= 2) {
        if (menu_open == 0) {
            place(key_down, 1);
            menu_mouse_state = state_opened;
        } else {
            menu_mouse_state = state_nowhere;
        }
    } else if (menu_mouse_state != state_nowhere) {
        menu_step_item(item);
    }
    if (menu_mouse_state == state_nowhere) {
        place(key_nothing, 1);
    }

    regs = interrupted;
}

#endif
