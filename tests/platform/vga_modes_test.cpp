// The VGA's graphics modes: mode sets through int 10h, the pixel calls of
// vga.h and int 10h 0Ch/0Dh in every mode, where the pixels lie in memory,
// the palette registers and the DAC through int 10h and the ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "host.h"
#include "pc.h"
#include "vga.h"
#include "vga_device.h"

namespace {

Regs video(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x10, &r, &r);
    return r;
}

struct ModeCase {
    uint8_t mode;
    VgaLayout layout;
    int width, height, colours, pages;
    int cols, rows, char_height;
    uint16_t page_size;
};

const ModeCase mode_cases[] = {
    {0x04, VgaLayout::cga4, 320, 200, 4, 1, 40, 25, 8, 0x4000},
    {0x05, VgaLayout::cga4, 320, 200, 4, 1, 40, 25, 8, 0x4000},
    {0x06, VgaLayout::cga2, 640, 200, 2, 1, 80, 25, 8, 0x4000},
    {0x0D, VgaLayout::planar, 320, 200, 16, 8, 40, 25, 8, 0x2000},
    {0x0E, VgaLayout::planar, 640, 200, 16, 4, 80, 25, 8, 0x4000},
    {0x10, VgaLayout::planar, 640, 350, 16, 2, 80, 25, 14, 0x8000},
    {0x11, VgaLayout::planar, 640, 480, 2, 1, 80, 30, 16, 0xA000},
    {0x12, VgaLayout::planar, 640, 480, 16, 1, 80, 30, 16, 0xA000},
    {0x13, VgaLayout::linear256, 320, 200, 256, 1, 40, 25, 8, 0xFA00},
};

TEST(VgaModes, ModeSetGivesGeometryAndBiosData) {
    for (const ModeCase& c : mode_cases) {
        SCOPED_TRACE(c.mode);
        pc_boot_headless();
        video(0x00, c.mode);
        const VgaModeInfo info = vga_mode_info();
        EXPECT_EQ(info.mode, c.mode);
        EXPECT_EQ(info.layout, c.layout);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.colours, c.colours);
        EXPECT_EQ(info.pages, c.pages);
        EXPECT_EQ(pc_peekb(bda::segment, bda::video_mode), c.mode);
        EXPECT_EQ(pc_peekw(bda::segment, bda::video_cols), c.cols);
        EXPECT_EQ(pc_peekb(bda::segment, bda::video_rows_minus_1), c.rows - 1);
        EXPECT_EQ(pc_peekw(bda::segment, bda::char_height), c.char_height);
        EXPECT_EQ(pc_peekw(bda::segment, bda::video_page_size), c.page_size);
        Regs r = video(0x0F);
        EXPECT_EQ(r.h.al, c.mode);
        EXPECT_EQ(r.h.ah, c.cols);
        // Back to text: the text mode's values again.
        video(0x00, 0x03);
        EXPECT_EQ(vga_mode_info().layout, VgaLayout::text);
        EXPECT_EQ(pc_peekw(bda::segment, bda::video_cols), 80);
        EXPECT_EQ(pc_peekb(bda::segment, bda::video_rows_minus_1), 24);
        EXPECT_EQ(pc_peekw(bda::segment, bda::char_height), 16);
        EXPECT_EQ(pc_peekw(bda::segment, bda::video_page_size), 4096);
    }
}

TEST(VgaModes, EgaHasNoVgaModes) {
    PcSettings s;
    s.display = DisplayKind::ega_mono;
    pc_boot_headless(s);
    video(0x00, 0x12);
    EXPECT_EQ(vga_mode_info().mode, 3) << "the EGA has no 640 x 480";
    video(0x00, 0x10);
    EXPECT_EQ(vga_mode_info().mode, 0x10);
}

// Every mode: int 10h 0Ch writes what 0Dh and vga_read_pixel read back,
// colours reduced to the mode's, bit 7 XORs (but in mode 13h), the corners
// and off-screen points clipped.
TEST(VgaModes, PixelFunctionsInEveryMode) {
    for (const ModeCase& c : mode_cases) {
        SCOPED_TRACE(c.mode);
        pc_boot_headless();
        video(0x00, c.mode);
        const uint8_t top = uint8_t(c.colours - 1);
        const struct { int x, y; uint8_t colour; } points[] = {
            {0, 0, 1}, {c.width - 1, 0, top}, {0, c.height - 1, uint8_t(top - 1)},
            {c.width - 1, c.height - 1, 1}, {c.width / 2 + 3, c.height / 2 + 1, top}};
        for (const auto& p : points) {
            video(0x0C, p.colour, 0, uint16_t(p.x), uint16_t(p.y));
            EXPECT_EQ(video(0x0D, 0, 0, uint16_t(p.x), uint16_t(p.y)).h.al, p.colour) << p.x << "," << p.y;
            EXPECT_EQ(vga_read_pixel(p.x, p.y), p.colour);
        }
        // The neighbours of the first point stay 0.
        EXPECT_EQ(vga_read_pixel(1, 0), 0);
        EXPECT_EQ(vga_read_pixel(0, 1), 0);
        // Colours beyond the mode's are reduced to its bits.
        vga_write_pixel(5, 5, uint8_t(c.colours == 256 ? 0x1AB : c.colours + 1));
        EXPECT_EQ(vga_read_pixel(5, 5), uint8_t(c.colours == 256 ? 0xAB : 1));
        // Bit 7 XORs in the modes up to 16 colours.
        video(0x0C, 1, 0, 7, 7);
        video(0x0C, 0x81, 0, 7, 7);
        EXPECT_EQ(vga_read_pixel(7, 7), c.colours == 256 ? 0x81 : 0);
        // Off the screen: ignored on write, 0 on read.
        vga_write_pixel(c.width, 0, 1);
        vga_write_pixel(-1, 0, 1);
        EXPECT_EQ(vga_read_pixel(c.width, 0), 0);
        EXPECT_EQ(vga_read_pixel(0, c.height), 0);
    }
}

// The pixels lie where the hardware put them: mode 13h a byte a pixel at
// A000h, the CGA modes with odd rows 2000h up, 4 or 8 pixels a byte.
TEST(VgaModes, PixelsLieInVideoMemoryAsTheModeLaysThemOut) {
    pc_boot_headless();
    video(0x00, 0x13);
    vga_write_pixel(10, 3, 0x5A);
    EXPECT_EQ(pc_peekb(0xA000, 3 * 320 + 10), 0x5A);
    pc_pokeb(0xA000, 199 * 320 + 319, 0xC3);  // a program's own write
    EXPECT_EQ(vga_read_pixel(319, 199), 0xC3);

    video(0x00, 0x04);
    vga_write_pixel(1, 1, 2);  // odd row 1: B800:2000, pixel 1 in bits 5-4
    EXPECT_EQ(pc_peekb(0xB800, 0x2000), 0x20);
    vga_write_pixel(4, 2, 3);  // even row 2 is row 1 of the even half: offset 80, pixel 0 of byte 1
    EXPECT_EQ(pc_peekb(0xB800, 80 + 1), 0xC0);

    video(0x00, 0x06);
    vga_write_pixel(9, 3, 1);  // odd row 3: 2000h + 80, bit 6 of byte 1
    EXPECT_EQ(pc_peekb(0xB800, 0x2000 + 80 + 1), 0x40);
}

// vga_write_pixel's operations and vga_fill_span across plane bytes.
TEST(VgaModes, OperationsAndSpans) {
    for (uint8_t mode : {uint8_t(0x12), uint8_t(0x13), uint8_t(0x04)}) {
        SCOPED_TRACE(mode);
        pc_boot_headless();
        video(0x00, mode);
        const uint8_t mask = uint8_t(vga_mode_info().colours - 1);
        struct { uint8_t start, value; int op; uint8_t want; } ops[] = {
            {0x0E, 0x0B, 0, 0x0B}, {0x0E, 0x0B, 1, 0x0A}, {0x0E, 0x0B, 2, 0x0F}, {0x0E, 0x0B, 3, 0x05}};
        for (const auto& o : ops) {
            vga_write_pixel(3, 4, o.start);
            vga_write_pixel(3, 4, o.value, 0, o.op);
            EXPECT_EQ(vga_read_pixel(3, 4), o.want & mask) << "op " << o.op;
        }
        // A span from x = 5 to 21 (reversed ends), clipped at both sides of a second one.
        vga_fill_span(21, 5, 10, 3);
        for (int x = 0; x < 30; ++x) EXPECT_EQ(vga_read_pixel(x, 10), x >= 5 && x <= 21 ? 3 : 0) << x;
        vga_fill_span(-40, 2000, 11, 1);
        EXPECT_EQ(vga_read_pixel(0, 11), 1);
        EXPECT_EQ(vga_read_pixel(vga_mode_info().width - 1, 11), 1);
        vga_fill_span(6, 9, 10, 1, 0, 3);  // XOR over part of the first
        EXPECT_EQ(vga_read_pixel(5, 10), 3);
        EXPECT_EQ(vga_read_pixel(6, 10), 2);
        EXPECT_EQ(vga_read_pixel(9, 10), 2);
        EXPECT_EQ(vga_read_pixel(10, 10), 3);
    }
}

TEST(VgaModes, PagesOfMode0Dh) {
    pc_boot_headless();
    video(0x00, 0x0D);
    vga_write_pixel(4, 4, 9, 3);
    EXPECT_EQ(vga_read_pixel(4, 4, 3), 9);
    EXPECT_EQ(vga_read_pixel(4, 4, 0), 0);
    video(0x0C, 5, 0x0200, 4, 4);  // int 10h on page 2 (BH)
    EXPECT_EQ(vga_read_pixel(4, 4, 2), 5);
    vga_write_pixel(0, 0, 1, 8);  // no page 8
    EXPECT_EQ(vga_read_pixel(0, 0, 8), 0);
    GraphicsFrame f;
    vga_set_visual_page(3);
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.index[4 * 320 + 4], 9) << "the page shown";
    EXPECT_EQ(pc_peekw(bda::segment, bda::video_page_start), 3 * 0x2000);
}

// The DAC through the ports: 3C8h sets the index to write, 3C9h takes red,
// green and blue and moves on; 3C7h the index to read.
TEST(VgaModes, DacThroughPortsAndBios) {
    pc_boot_headless();
    video(0x00, 0x13);
    pc_outportb(0x3C8, 200);
    const uint8_t values[] = {63, 0, 31, 1, 2, 3};
    for (uint8_t v : values) pc_outportb(0x3C9, v);
    uint8_t r, g, b;
    vga_get_dac(200, r, g, b);
    EXPECT_EQ(r, 63);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 31);
    vga_get_dac(201, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);
    pc_outportb(0x3C7, 201);
    EXPECT_EQ(pc_inportb(0x3C7), 3) << "the DAC is reading";
    EXPECT_EQ(pc_inportb(0x3C9), 1);
    EXPECT_EQ(pc_inportb(0x3C9), 2);
    EXPECT_EQ(pc_inportb(0x3C9), 3);
    // int 10h 1010h / 1015h.
    Regs in{};
    in.x.ax = 0x1010;
    in.x.bx = 7;
    in.h.dh = 10;
    in.h.ch = 20;
    in.h.cl = 30;
    pc_int86(0x10, &in, &in);
    Regs out{};
    out.x.ax = 0x1015;
    out.x.bx = 7;
    pc_int86(0x10, &out, &out);
    EXPECT_EQ(out.h.dh, 10);
    EXPECT_EQ(out.h.ch, 20);
    EXPECT_EQ(out.h.cl, 30);
    // The frame shows index 200 in the DAC's colour, scaled to 8 bits.
    vga_write_pixel(0, 0, 200);
    GraphicsFrame f;
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[f.index[0]], 0xFF007Du);
}

// The default DAC of mode 13h: the 16 colours, the grey ramp, the hue walk.
TEST(VgaModes, DefaultDacOfMode13h) {
    pc_boot_headless();
    video(0x00, 0x13);
    struct { uint8_t index, r, g, b; } cases[] = {
        {1, 0, 0, 42}, {6, 42, 21, 0}, {15, 63, 63, 63}, {16, 0, 0, 0}, {31, 63, 63, 63},
        {32, 0, 0, 63}, {36, 63, 0, 63}, {40, 63, 0, 0}, {44, 63, 63, 0}, {48, 0, 63, 0},
        {55, 0, 16, 63}, {56, 31, 31, 63}, {104, 0, 0, 28}, {176, 0, 0, 16}, {255, 0, 0, 0}};
    for (const auto& c : cases) {
        uint8_t r, g, b;
        vga_get_dac(c.index, r, g, b);
        EXPECT_EQ(r, c.r) << int(c.index);
        EXPECT_EQ(g, c.g) << int(c.index);
        EXPECT_EQ(b, c.b) << int(c.index);
    }
}

// Mode 12h's colours go through the palette registers: int 10h 1000h and
// the attribute controller at 3C0h both change what index 1 shows.
TEST(VgaModes, PaletteRegisters) {
    pc_boot_headless();
    video(0x00, 0x12);
    vga_write_pixel(0, 0, 6);
    GraphicsFrame f;
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[6], 0xAA5500u) << "brown through palette value 14h";
    video(0x10, 0x00, 0x3F06);  // register 6 takes 3Fh: white
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[6], 0xFFFFFFu);
    EXPECT_EQ(video(0x10, 0x07, 0x0006).h.bh, 0x3F);
    pc_inportb(0x3DA);  // the flip-flop to the index
    pc_outportb(0x3C0, 0x06);
    pc_outportb(0x3C0, 0x04);  // red
    pc_outportb(0x3C0, 0x20);  // the palette shown again
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[6], 0xAA0000u);
    // CGA mode 4: palette 1 bright by default, palette 0 through int 10h 0Bh.
    video(0x00, 0x04);
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[1], 0x55FFFFu) << "light cyan";
    EXPECT_EQ(f.rgb[3], 0xFFFFFFu);
    video(0x0B, 0x00, 0x0100);  // palette 0
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[1], 0x55FF55u) << "light green";
    video(0x0B, 0x00, 0x0001);  // background blue, intensity off
    ASSERT_TRUE(vga_graphics_snapshot(f));
    EXPECT_EQ(f.rgb[0], 0x0000AAu);
    EXPECT_EQ(f.rgb[2], 0xAA0000u) << "red";
}

}  // namespace

namespace {

// Long spans with each operation against a per-pixel reckoning, across
// partial and whole plane bytes.
TEST(VgaModes, LongSpansWithEachOperation) {
    for (uint8_t mode : {uint8_t(0x12), uint8_t(0x13)}) {
        SCOPED_TRACE(int(mode));
        pc_boot_headless();
        Regs r{};
        r.h.al = mode;
        pc_int86(0x10, &r, &r);
        const int w = vga_mode_info().width;
        std::vector<uint8_t> want(size_t(w), 0);
        struct { int x0, x1; uint8_t colour; int op; } spans[] = {
            {0, w - 1, 5, 0}, {3, w - 40, 6, 1}, {10, 300, 8, 2}, {1, w - 2, 15, 3}, {17, 17, 2, 0}, {250, 9, 0, 1}};
        for (const auto& sp : spans) {
            vga_fill_span(sp.x0, sp.x1, 7, sp.colour, 0, sp.op);
            for (int x = std::min(sp.x0, sp.x1); x <= std::max(sp.x0, sp.x1); ++x) {
                uint8_t& v = want[size_t(x)];
                v = sp.op == 0 ? sp.colour : sp.op == 1 ? uint8_t(v & sp.colour) : sp.op == 2 ? uint8_t(v | sp.colour)
                                                                                             : uint8_t(v ^ sp.colour);
            }
            for (int x = 0; x < w; ++x) ASSERT_EQ(vga_read_pixel(x, 7), want[size_t(x)]) << x << " after op " << sp.op;
        }
        EXPECT_EQ(vga_read_pixel(0, 6), 0);
        EXPECT_EQ(vga_read_pixel(0, 8), 0);
    }
}

}  // namespace
