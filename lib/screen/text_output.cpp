// Strings written at the cursor straight into video memory.
#include <cstring>

#include "mouse.h"
#include "screen.h"
#include "screen/internal/video_memory.h"

void scr_puts(const char* text) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    const size_t length = std::strlen(text);
    const int32_t x = cur_col();
    const int32_t y = cur_row();
    const int32_t first = video::cell_offset(x, y);
    const uint8_t attribute = attribute_rule(text_fg, text_bg);

    // Consecutive cells, on past column 80 into the next row; the write
    // stops where video memory's window ends.
    // Cells are built in a small run on the side and written a run at a time.
    constexpr size_t run_cells = 80;
    uint8_t run[run_cells * 2];
    for (size_t i = 0; i < length;) {
        const int32_t offset = first + int32_t(2 * i);
        size_t n = 0;
        while (i + n < length && n < run_cells && video::in_window(offset + int32_t(2 * n) + 1)) {
            run[2 * n] = uint8_t(text[i + n]);
            run[2 * n + 1] = attribute;
            ++n;
        }
        if (n == 0) break;
        video::poke_span(offset, run, int32_t(2 * n));
        i += n;
    }

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_putline(const char* text) {
    const int16_t x = cur_col();
    const int16_t y = cur_row();
    scr_puts(text);
    cur_goto(x, int16_t(y + 1));
}
