// The mouse driver in the graphics modes: pixel positions (across 0-639
// also in the 320-wide modes), ranges after a reset, host reports in picture
// pixels, and the graphics pointer of function 09h shown over the picture
// while the pixels stay the program's.
#include <gtest/gtest.h>

#include "headless.h"
#include "machine.h"
#include "mouse_driver.h"
#include "pc.h"
#include "vga.h"
#include "vga_device.h"

namespace {

Regs mouse_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x33, &r, &r);
    return r;
}

void set_mode(uint8_t mode) {
    Regs r{};
    r.h.al = mode;
    pc_int86(0x10, &r, &r);
}

struct Case {
    uint8_t mode;
    int max_x, max_y;  // the greatest position after a reset
};

TEST(MouseGraphics, ResetGivesTheModesPixelRanges) {
    const Case cases[] = {{0x13, 639, 199}, {0x12, 639, 479}, {0x10, 639, 349}, {0x0D, 639, 199}, {0x06, 639, 199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        pc_boot_headless();
        set_mode(c.mode);
        mouse_call(0x00);
        Regs r = mouse_call(0x03);
        EXPECT_EQ(r.x.cx, (c.max_x + 1) / 2) << "centred";
        EXPECT_EQ(r.x.dx, (c.max_y + 1) / 2);
        mouse_call(0x04, 0, 9999, 9999);  // clamped to the screen
        r = mouse_call(0x03);
        EXPECT_EQ(r.x.cx, c.max_x);
        EXPECT_EQ(r.x.dx, c.max_y);
        r = mouse_call(0x26);
        EXPECT_EQ(r.x.cx, c.max_x);
        EXPECT_EQ(r.x.dx, c.max_y);
        // Positions are pixels, not cells: an odd point reads back as set.
        mouse_call(0x04, 0, 301, 77);
        r = mouse_call(0x03);
        EXPECT_EQ(r.x.cx, 301);
        EXPECT_EQ(r.x.dx, 77);
    }
}

// The window reports the picture's pixel: mode 13h's picture is 640 x 400,
// so across it is the driver's unit and down every two pixels one line.
TEST(MouseGraphics, HostReportsInPicturePixels) {
    struct { uint8_t mode; int px, py, want_x, want_y; } cases[] = {
        {0x13, 101, 51, 101, 25}, {0x12, 101, 51, 101, 51}, {0x10, 639, 349, 639, 349}, {0x0D, 640, 0, 639, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        pc_boot_headless();
        set_mode(c.mode);
        mouse_call(0x00);
        machine().mouse->host_update(0, 0, 0, c.px, c.py);
        Regs r = mouse_call(0x03);
        EXPECT_EQ(r.x.cx, c.want_x);
        EXPECT_EQ(r.x.dx, c.want_y);
    }
    // Without a picture point, the text cell's first pixel: row 3 of 8-line rows.
    pc_boot_headless();
    set_mode(0x13);
    mouse_call(0x00);
    machine().mouse->host_update(10, 3, 0);
    Regs r = mouse_call(0x03);
    EXPECT_EQ(r.x.cx, 10 * 16);
    EXPECT_EQ(r.x.dx, 3 * 8);
}

// The default arrow over the picture in mode 12h: black (screen mask 0,
// cursor mask 0) around white (cursor mask 1), the rest of its square the
// program's pixels; vga_read_pixel still reads the program's.
TEST(MouseGraphics, PointerShowsOverThePictureAndLeavesThePixels) {
    pc_boot_headless();
    set_mode(0x12);
    for (int y = 0; y < 480; ++y) vga_fill_span(0, 639, y, 2);
    mouse_call(0x00);
    mouse_call(0x04, 0, 100, 50);
    mouse_call(0x01);
    GraphicsFrame f;
    ASSERT_TRUE(vga_graphics_snapshot(f));
    auto at = [&](int x, int y) { return f.index[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(at(100, 50), 0) << "the tip: black";
    EXPECT_EQ(at(101, 51), 15) << "inside: white";
    EXPECT_EQ(at(100, 51), 0) << "the edge: black";
    EXPECT_EQ(at(110, 50), 2) << "beside it: the picture";
    EXPECT_EQ(at(99, 50), 2);
    EXPECT_EQ(vga_read_pixel(101, 51), 2) << "display memory is the program's";
    mouse_call(0x02);  // hidden: the picture alone
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(at(101, 51), 2);
}

// Function 09h: a program's own masks and hot spot, in mode 13h's 256
// colours (pixels 320 wide: the position halved).
TEST(MouseGraphics, Function09hSetsThePointer) {
    pc_boot_headless();
    set_mode(0x13);
    for (int y = 0; y < 200; ++y) vga_fill_span(0, 319, y, 0x21);
    uint16_t masks[32];
    for (int i = 0; i < 16; ++i) {
        masks[i] = 0x00FF;        // left half cleared
        masks[16 + i] = 0x0F0F;   // then inverted in two columns of four
    }
    const uint16_t seg = 0x2000;
    for (int i = 0; i < 32; ++i) pc_pokew(seg, uint16_t(2 * i), masks[i]);
    mouse_call(0x00);
    Regs r{};
    r.x.ax = 0x09;
    r.x.bx = 8;  // hot spot
    r.x.cx = 8;
    r.x.dx = 0;
    SegRegs s{};
    s.es = seg;
    pc_int86x(0x33, &r, &r, &s);
    mouse_call(0x04, 0, 200, 100);  // pixel (100, 100); the square from (92, 92)
    mouse_call(0x01);
    GraphicsFrame f;
    ASSERT_TRUE(vga_graphics_snapshot(f));
    auto at = [&](int x, int y) { return f.index[size_t(y) * 320 + size_t(x)]; };
    EXPECT_EQ(at(92, 92), 0x00);            // cleared
    EXPECT_EQ(at(96, 92), 0xFF);            // cleared, inverted
    EXPECT_EQ(at(100, 95), 0x21);           // kept
    EXPECT_EQ(at(104, 107), 0x21 ^ 0xFF);   // kept, inverted
    EXPECT_EQ(at(91, 92), 0x21);            // outside
    EXPECT_EQ(at(100, 108), 0x21);
}

}  // namespace
