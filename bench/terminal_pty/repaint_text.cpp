// Repaints the whole screen with text that changes on every key: 24 lines
// of words in a few colours, and "Frame N" on the last row. Esc ends it.
#include <cstdio>

#include "quorvex.h"

int main() {
    static const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta",
                                        "theta", "iota", "kappa", "lambda", "mu"};
    scr_init();
    for (int frame = 0;; ++frame) {
        for (int row = 0; row < 24; ++row) {
            char line[96];
            int n = 0;
            for (int w = 0; n < 80; ++w) {
                const char* word = words[(row * 7 + w * 3 + frame * 5) % 12];
                n += std::snprintf(line + n, sizeof line - size_t(n), "%s ", word);
                if (n >= 80) break;
            }
            for (int col = 0; col < 80; ++col) {
                uint8_t attr = uint8_t((row + frame) % 3 == 0 ? 0x1F : (col / 20 + frame) % 2 ? 0x07 : 0x1E);
                pc_pokeb(0xB800, uint16_t((row * 80 + col) * 2), uint8_t(col < n ? line[col] : ' '));
                pc_pokeb(0xB800, uint16_t((row * 80 + col) * 2 + 1), attr);
            }
        }
        char status[81];
        std::snprintf(status, sizeof status, "Frame %-6d", frame);
        for (int col = 0; col < 80; ++col) {
            pc_pokeb(0xB800, uint16_t((24 * 80 + col) * 2), uint8_t(col < 12 ? status[col] : ' '));
            pc_pokeb(0xB800, uint16_t((24 * 80 + col) * 2 + 1), 0x70);
        }
        Regs r{};
        r.h.ah = 0x00;  // wait for a key
        pc_int86(0x16, &r, &r);
        if (r.h.al == 27) break;
    }
    return 0;
}
