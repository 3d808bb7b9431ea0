// A program that sets a graphics mode as programs of the time did and draws
// through the far pointer at A000h: `graphics_modes 13` sets mode 13h and
// fills the left half of the screen with colour 4 (red) and the right half
// with colour 1 (blue), `graphics_modes 12` does the same in mode 12h
// through the map mask. It waits for a key, goes back to text mode 3 and
// prints "back in text" and where the mouse was then ("mouse X Y", the
// driver's position in the graphics mode).
#include <cstdio>
#include <cstring>

#include "pc.h"

namespace {

void set_mode(uint8_t mode) {
    Regs r{};
    r.h.al = mode;
    pc_int86(0x10, &r, &r);
}

}  // namespace

int main(int argc, char** argv) {
    const bool planar = argc > 1 && std::strcmp(argv[1], "12") == 0;
    set_mode(planar ? 0x12 : 0x13);
    if (planar) {
        for (int plane = 0; plane < 4; ++plane) {
            pc_outportb(0x3C4, 2);
            pc_outportb(0x3C5, uint8_t(1 << plane));
            for (uint16_t row = 0; row < 480; ++row)
                for (uint16_t b = 0; b < 80; ++b) {
                    const uint8_t colour = b < 40 ? 4 : 1;
                    pc_pokeb(0xA000, uint16_t(row * 80 + b), (colour >> plane) & 1 ? 0xFF : 0x00);
                }
        }
        pc_outportb(0x3C5, 0x0F);
    } else {
        for (uint16_t y = 0; y < 200; ++y)
            for (uint16_t x = 0; x < 320; ++x) pc_pokeb(0xA000, uint16_t(y * 320 + x), x < 160 ? 4 : 1);
    }
    Regs r{};
    pc_int86(0x33, &r, &r);  // the mouse driver's reset: the mode's ranges
    r = Regs{};
    pc_int86(0x16, &r, &r);  // wait for a key
    r = Regs{};
    r.x.ax = 0x03;
    pc_int86(0x33, &r, &r);
    set_mode(0x03);
    std::printf("back in text\nmouse %u %u\n", unsigned(r.x.cx), unsigned(r.x.dx));
    return 0;
}
