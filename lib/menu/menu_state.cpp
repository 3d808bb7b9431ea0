// The menu state shared by the bar, the pull-down, the menu loop and the
// mouse bridge: one menu bar per program.
#include "menu.h"

int16_t menu_bar_col[21] = {};
int16_t menu_bar_len[20] = {};
const char* menu_items[101] = {};
int16_t menu_cur = 0;
int16_t menu_last = 0;
int16_t menu_saved = 0;
uint8_t menu_open = 0;
uint8_t menu_pull_width = 0;
int16_t menu_item = 0;
int16_t menu_item_count = 0;
uint8_t menu_mouse_state = 0;
int16_t menu_bar_fg = 0, menu_bar_bg = 0;
int16_t menu_sel_fg = 0, menu_sel_bg = 0;
int16_t menu_pull_fg = 0, menu_pull_bg = 0;
int16_t menu_pull_window = 0;
#if QUORVEX_RELEASE < 210
int16_t menu_result = 0;
#endif

int16_t menu_result_code(int16_t entry, int16_t item) {
    const int scale = item <= 9 ? 10 : 100;
    return int16_t((entry + 1) * scale + item);
}
