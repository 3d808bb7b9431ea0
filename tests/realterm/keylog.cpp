// keylog: the keys and the mouse as a PC program sees them, written to a
// file for the tests in real terminal emulators. Each key read with int 16h
// function 10h becomes "key SS/CC" (scan code, character), each change of
// the shift-state byte at 40:17h "shift XX", of the keys-held byte at
// 40:18h "held XX", of the keyboard lights at 40:97h "lights XX", each change of the mouse
// driver's buttons "buttons B at C,R" and of its cell "move C,R". Ctrl+Q
// ends it. "keylog --end-at-once" starts the PC and ends at once, before
// the terminal can have answered the host's queries.
#include <cstdio>
#include <string_view>

#include "pc.h"

namespace {

uint16_t int86(int number, uint16_t ax, uint16_t bx = 0) {
    Regs r{};
    r.x.ax = ax;
    r.x.bx = bx;
    pc_int86(number, &r, &r);
    return r.x.ax;
}

void say(const char* text) {
    for (const char* p = text; *p; ++p) int86(0x10, uint16_t(0x0E00 | uint8_t(*p)), 0x0007);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--end-at-once") {
        say("");
        return pc_peekb(0x40, 0x17) == 0xFF ? 1 : 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: keylog FILE\n");
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) {
        std::perror(argv[1]);
        return 1;
    }
    bool mouse = int86(0x33, 0x0000) == 0xFFFF;
    std::fprintf(log, "ready mouse=%d\n", mouse ? 1 : 0);
    std::fflush(log);
    say("keylog: Ctrl+Q ends\r\n");
    int shift = -1, held = pc_peekb(0x40, 0x18), lights = pc_peekb(0x40, 0x97), buttons = 0, col = -1, row = -1;
    for (;;) {
        int now = pc_peekb(0x40, 0x17);
        if (now != shift) {
            shift = now;
            std::fprintf(log, "shift %02X\n", shift);
        }
        if (int h = pc_peekb(0x40, 0x18); h != held) {
            held = h;
            std::fprintf(log, "held %02X\n", held);
        }
        if (int l = pc_peekb(0x40, 0x97); l != lights) {
            lights = l;
            std::fprintf(log, "lights %02X\n", lights);
        }
        if (mouse) {
            Regs r{};
            r.x.ax = 0x0003;
            pc_int86(0x33, &r, &r);
            int c = r.x.cx / 8, w = r.x.dx / 8;
            if (c != col || w != row) {
                col = c;
                row = w;
                std::fprintf(log, "move %d,%d\n", col, row);
            }
            if (r.x.bx != buttons) {
                buttons = r.x.bx;
                std::fprintf(log, "buttons %d at %d,%d\n", buttons, col, row);
            }
        }
        Regs k{};
        k.h.ah = 0x11;
        pc_int86(0x16, &k, &k);
        if (!(k.x.flags & PC_FLAG_ZERO)) {  // a key waits (Ctrl+Break's is 0000h)
            k.h.ah = 0x10;
            pc_int86(0x16, &k, &k);
            std::fprintf(log, "key %02X/%02X\n", k.h.ah, k.h.al);
            if (k.x.ax == 0x1011) break;
        }
        std::fflush(log);
    }
    std::fprintf(log, "end\n");
    std::fclose(log);
    return 0;
}
