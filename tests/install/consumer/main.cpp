// Uses the installed library as an application would: screen, text read
// back, pointer shown and hidden, an event routine called for a click.
#include <cstdio>
#include <cstring>

#include <quorvex.h>

static int clicks = 0;

static void on_click() { ++clicks; }

int main() {
    scr_init();
    cur_goto(3, 2);
    scr_puts("Hallo");
    char seen[6] = {};
    for (int i = 0; i < 5; ++i) seen[i] = char(scr_char_at(int16_t(3 + i), 2));
    mou_show(1);
    mou_show(0);
    mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, on_click);
    int8_t key = kbd_getkey_at(0, 0);  // the script clicks, then types "x"
    [[maybe_unused]] int16_t reply = mou_reset();
#if QUORVEX_RELEASE >= 210
    int present = mouse_present;
#else
    int present = reply != 0;  // release 1.00 keeps no flag of its own
#endif
    std::printf("text=%s clicks=%d key=%c present=%d\n", seen, clicks, key, present);
    return std::strcmp(seen, "Hallo") == 0 && clicks == 1 && key == 'x' ? 0 : 1;
}
