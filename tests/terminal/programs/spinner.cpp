// A program that draws a window and then computes without calling the PC
// for a few seconds, writing a tick counter straight into video memory
// every 100 ms, as DOS programs did while they worked. A display adapter
// shows all of it at once; the terminal host must too.
#include <chrono>
#include <cstdio>

#include "pc.h"
#include "screen.h"
#include "window.h"

int main() {
    using clock = std::chrono::steady_clock;
    scr_init();
    scr_clear();
    win_open("Spinner", 10, 5, 50, 12, 15, 1, 1);
    win_goto(2, 2);
    win_puts("Computing...");
    const auto start = clock::now();
    int shown = -1;
    for (;;) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
        if (ms >= 3000) break;
        const int tick = int(ms / 100);
        if (tick != shown) {
            char text[16];
            std::snprintf(text, sizeof text, "Ticks: %04d", tick);
            for (int i = 0; text[i]; ++i) {
                pc_pokeb(0xB800, uint16_t((20 * 80 + 10 + i) * 2), uint8_t(text[i]));
                pc_pokeb(0xB800, uint16_t((20 * 80 + 10 + i) * 2 + 1), 0x1E);
            }
            shown = tick;
        }
    }
    win_goto(2, 3);
    win_puts("Done.");
    return 0;
}
