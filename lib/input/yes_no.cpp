// The J/N prompt: "J" (ja) or "N" (nein), Enter meaning yes, Esc apart.
#include <cstring>

#include "input.h"
#include "keyboard.h"
#include "screen.h"
#include "window.h"
#include "window/internal/window_cell.h"

int16_t inp_yes_no(int16_t col, int16_t row, const char* question, int16_t relative) {
    if (relative != 0) {
        const WindowCell cell = window_cell(col, row);
        col = cell.col;
        row = cell.row;
    }

    cur_goto(col, row);
    cur_shape(2);
    scr_puts(question);
    // One cell stays free between the question and the answer.
    const auto answer_col = static_cast<int16_t>(col + std::strlen(question) + 1);

    int16_t result;
    for (;;) {
        cur_goto(answer_col, row);
        scr_puts("J");
        // Only the key code counts: Alt+F3 (scan code 106) reads as "j".
        const int8_t key = kbd_echo_at(answer_col, row);
        if (key == 13 || key == 'J' || key == 'j') {
            result = 1;
            break;
        }
        if (key == 'N' || key == 'n') {
            result = 0;
            break;
        }
        if (key == 27) {
            result = 27;
            break;
        }
    }

    cur_shape(0);
    cur_goto(answer_col, row);
    scr_puts(result != 0 ? "J" : "N");
    return result;
}
