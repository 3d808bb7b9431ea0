// The one-line field editor. It reads the keyboard BIOS itself (interrupt
// 16h function 00h) and writes every character with scr_puts.
#include <cstring>

#include "char_class.h"
#include "input.h"
#include "pc.h"
#include "screen.h"
#include "window.h"
#include "window/internal/window_cell.h"

namespace {

constexpr uint8_t untouched_mark = 0xF9;  // "∙": a position nothing was typed into
constexpr uint8_t key_backspace = 8;
constexpr uint8_t scan_left = 75;
constexpr uint8_t scan_right = 77;

// Writes one character at (col, row).
void put_char_at(int16_t col, int16_t row, uint8_t c) {
    const char text[2] = {static_cast<char>(c), 0};
    cur_goto(col, row);
    scr_puts(text);
}

// A key as interrupt 16h function 00h reports it: an extended key comes with
// AL = 0 and its scan code in AH; an ordinary key's scan code is not used.
struct FieldKey {
    uint8_t ch;
    uint8_t scan;
};

FieldKey read_key() {
    regs.h.ah = 0x00;
    pc_int86(0x16, &regs, &regs);
    if (regs.h.al == 0) return {0, regs.h.ah};
    return {regs.h.al, 0};
}

}  // namespace

int16_t inp_field(char* buffer, int16_t width, char exit_mode, char type, char mask, int16_t col,
                  int16_t row, int16_t relative, char prefill) {
    if (relative != 0) {
        const WindowCell cell = window_cell(col, row);
        col = cell.col;
        row = cell.row;
    }

    const char fill = type == 'n' ? '0' : ' ';
    int16_t existing = 0;
    if (static_cast<uint8_t>(prefill) == 0xFF) {
        cur_goto(col, row);
        scr_puts(buffer);
        existing = static_cast<int16_t>(std::strlen(buffer));
    } else {
        const uint8_t shown = prefill == 0 ? untouched_mark : static_cast<uint8_t>(prefill);
        for (int16_t i = 0; i < width; ++i) {
            put_char_at(static_cast<int16_t>(col + i), row, shown);
            buffer[i] = fill;
        }
    }

    int16_t position = 0;
    int16_t reach = 0;
    int16_t key_code = 0;
    for (;;) {
        cur_goto(static_cast<int16_t>(col + position), row);
        const FieldKey key = read_key();

        // Control and extended keys other than the cursor keys and Backspace
        // end the input: the larger of scan code and character, as signed
        // bytes. An extended key with a scan code of 128 or more gets 0 and
        // falls through as the character 0, which no type takes.
        key_code = 0;
        if (cp437_is_control(key.ch) && key.scan != scan_right && key.scan != scan_left &&
            key.ch != key_backspace) {
            const auto scan = static_cast<int8_t>(key.scan);
            const auto ch = static_cast<int8_t>(key.ch);
            key_code = scan > ch ? scan : ch;
        }
        if (key_code != 0) {
            if (exit_mode == 'w' || position >= width) break;
            continue;
        }

        if (key.ch == key_backspace) {
            // Only text that stood in the field may be taken back, and only
            // from the furthest position reached.
            if (position > 0 && reach == position && existing != 0 && type != 'n') {
                --position;
                --reach;
                put_char_at(static_cast<int16_t>(col + position), row, untouched_mark);
                buffer[position] = ' ';
            }
            continue;
        }
        if (key.scan == scan_left) {
            if (position > 0) --position;
            continue;
        }
        if (key.scan == scan_right) {
            if (position < width && (existing == 0 || position < existing)) {
                ++position;
                if (position > reach) reach = position;
            }
            continue;
        }

        if (!inp_type_accepts(type, key.ch) || position >= width) continue;
        put_char_at(static_cast<int16_t>(col + position), row,
                    mask != 0 ? static_cast<uint8_t>(mask) : key.ch);
        buffer[position] = static_cast<char>(key.ch);
        ++position;
        if (position > reach) reach = position;
    }

    if (existing != 0 && position != 0 && type != 'n') {
        // The rest of the old text disappears from the screen.
        for (int16_t i = position; i < existing; ++i) put_char_at(static_cast<int16_t>(col + i), row, ' ');
    }
    if (position != 0 && type != 'n') buffer[reach] = 0;

    // A caller reads the buffer as a string: when nothing above terminated
    // it within its width + 1 bytes, the last of them ends it. A pre-filled
    // text longer than the field is the exception: its tail and terminator
    // lie beyond the field, the call changed only the field's part, and the
    // text stays terminated where it was.
    const bool long_text_kept = existing > width;
    if (width >= 0 && !long_text_kept && std::memchr(buffer, 0, static_cast<size_t>(width) + 1) == nullptr)
        buffer[width] = 0;
    return key_code;
}
