// The menu bar on screen row 1: the titles stand left-aligned from column 1,
// each followed by the same number of cells; only the title texts are
// written, the rest of the row keeps its characters in the bar colours.
#include <cstring>

#include "menu.h"
#include "screen.h"

namespace {
constexpr int max_titles = 20;
}

int16_t menu_bar_setup_list(int16_t fg, int16_t bg, const char* const* titles) {
    int count = 0;
    int total = 0;
    while (count < max_titles && titles[count] != nullptr) {
        total += int(std::strlen(titles[count]));
        ++count;
    }
    const int free_space = scr_cols - total;
    if (count == 0 || free_space < count) {
        return -1;
    }
    const int spacing = free_space / count;

    text_fg = fg;
    text_bg = bg;
    scr_paint_bar(1, 1, scr_cols, 0, fg, bg);

    int col = 1;
    for (int j = 0; j < count; ++j) {
        const int len = int(std::strlen(titles[j]));
        cur_goto(int16_t(col), 1);
        scr_puts(titles[j]);
        menu_bar_col[j] = int16_t(col);
        menu_bar_len[j] = int16_t(len);
        col += len + spacing;
    }
    menu_bar_col[count] = 0;
    return int16_t(count);
}
