// Strings written at the cursor straight into video memory.
#include <cstring>

#include "mouse.h"
#include "screen.h"
#include "screen/internal/cursor_position.h"
#include "screen/internal/video_memory.h"

void scr_puts(const char* text) {
    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(0);
    }
    const size_t length = std::strlen(text);
    const CursorPosition cursor = cur_position();
    const int32_t first = video::cell_offset(cursor.col, cursor.row);
    const uint8_t attribute = attribute_rule(text_fg, text_bg);

    // Consecutive cells, on past column 80 into the next row; the write
    // stops where video memory's window ends.
    video::write_text(first, text, length, attribute);

    if constexpr (!earlier_release) {
        if (mouse_present) mou_show(1);
    }
}

void scr_putline(const char* text) {
    const CursorPosition cursor = cur_position();
    scr_puts(text);
    cur_goto(cursor.col, int16_t(cursor.row + 1));
}
