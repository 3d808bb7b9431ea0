// minidemo: every press of the left mouse button opens a window titled
// "HALLO" beside the pointer, which waits for a key and closes again; Esc
// ends the program. All drawing happens in the mouse event routine; the main
// program only reads keys.
#include <quorvex.h>

namespace {

constexpr char prompt_text[] = "Start Maus-Minidemo (linke Maustaste) - beenden mit ESC";
constexpr char closing_text[] = "Ende Maus-Minidemo .. DEMO Programm mit QUORVEX Vers. 2.10";

}  // namespace

// Mouse event routine for the left-button press: opens "HALLO" at the
// pointer (moved left or up so that it fits on the screen), waits for a key
// and closes the window again. The key it reads never reaches the main loop.
void hallo_handler() {
    mou_show(0);
    mou_status();
    int16_t x = mou_col;
    if (x >= scr_cols - 38) x = static_cast<int16_t>(scr_cols - 40);
    int16_t y = mou_row;
    if (y >= scr_rows - 4) y = static_cast<int16_t>(scr_rows - 4);
    win_open("HALLO", x, y, static_cast<int16_t>(x + 38), static_cast<int16_t>(y + 3), 15, 1, 1);
    wait_any_key();
    win_close(win_count);
    mou_show(1);
}

int main() {
    scr_init();
    cur_shape(0);
    const int16_t start_col = cur_col();
    const int16_t start_row = cur_row();
    scr_puts(prompt_text);

    mou_reset();
    mou_show(1);
    mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, hallo_handler);

    while (kbd_getkey_at(0, 0) != KBD_ESC) {
        // every other key is dropped
    }

    cur_goto(start_col, start_row);
    scr_puts(closing_text);
    cur_shape(3);
    mou_show(0);
    // The reset removes hallo_handler from the driver, so nothing can call
    // into this program once it has ended.
    mou_reset();
    return 0;
}
