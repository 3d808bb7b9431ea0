// Text in the graphics modes: printf, gotoxy and cprintf and the BIOS's
// character functions draw the ROM font into the pixels, as on a VGA.
#include <gtest/gtest.h>

#include <cstdio>

#include "cp437_font.h"
#include "headless.h"
#include "pc.h"
#include "settings.h"
#include "vga.h"

#include "conio.h"

namespace {

void video(uint8_t ah, uint8_t al, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x10, &r, &r);
}

// The cell (row, col) shows glyph `ch` of a font `h` lines high: its dots
// in `fg`, the rest in `bg`. Returns the first pixel that differs.
::testing::AssertionResult cell_shows(int row, int col, uint8_t ch, int h, uint8_t fg, uint8_t bg = 0) {
    for (int y = 0; y < h; ++y) {
        const uint8_t bits = h == 8 ? cp437_font_8x8[ch][y] : h == 14 ? cp437_font_8x14[ch][y] : cp437_font_8x16[ch][y];
        for (int x = 0; x < 8; ++x) {
            const uint8_t want = (bits & (0x80 >> x)) ? fg : bg;
            const uint8_t got = vga_read_pixel(col * 8 + x, row * h + y);
            if (got != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of cell " << row << "," << col
                                                     << " is " << int(got) << ", not " << int(want);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(GraphicsText, PrintfInMode12hDrawsTheFontInGrey) {
    PcSettings s;
    s.standard_output = StdoutKind::console;  // standard output is the DOS console
    pc_boot_headless(s);
    video(0x00, 0x12);
    std::printf("Hi\n!");
    std::fflush(stdout);
    video(0x0F, 0);  // a video call: the console's output reaches the screen first
    EXPECT_TRUE(cell_shows(0, 0, 'H', 16, 7));
    EXPECT_TRUE(cell_shows(0, 1, 'i', 16, 7));
    EXPECT_TRUE(cell_shows(0, 2, ' ', 16, 0));
    EXPECT_TRUE(cell_shows(1, 0, '!', 16, 7));
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(wherey(), 2);
}

// The echo of DOS's line input (what scanf and gets read through):
// int 21h function 0Ah echoes at the cursor through the same teletype, so
// the typed digits land in the pixels.
TEST(GraphicsText, LineInputEchoInMode12h) {
    HeadlessHost& host = pc_boot_headless();
    video(0x00, 0x12);
    host.type("47\r");
    const uint16_t seg = 0x2000;
    pc_pokeb(seg, 0, 10);  // room for 10 characters
    Regs r{};
    r.h.ah = 0x0A;
    r.x.dx = 0;
    SegRegs sr{};
    sr.ds = seg;
    pc_int86x(0x21, &r, &r, &sr);
    EXPECT_EQ(pc_peekb(seg, 1), 2) << "two characters read";
    EXPECT_TRUE(cell_shows(0, 0, '4', 16, 7));
    EXPECT_TRUE(cell_shows(0, 1, '7', 16, 7));
    EXPECT_TRUE(cell_shows(0, 2, ' ', 16, 0));
}

TEST(GraphicsText, GotoxyAndCprintfInMode12hUseTheTextColour) {
    pc_boot_headless();
    video(0x00, 0x12);
    gotoxy(10, 5);
    textcolor(YELLOW);
    cprintf("Ab");
    EXPECT_TRUE(cell_shows(4, 9, 'A', 16, 14));
    EXPECT_TRUE(cell_shows(4, 10, 'b', 16, 14));
    EXPECT_TRUE(cell_shows(4, 8, ' ', 16, 0));
    EXPECT_EQ(wherex(), 12);
    EXPECT_EQ(wherey(), 5);
}

// The font follows the mode's character height: 8 x 8 at 200 lines, 8 x 14
// at 350; mode 13h takes BL as a colour of 256.
TEST(GraphicsText, EachModeItsFont) {
    struct { uint8_t mode; int height; uint8_t colour; } cases[] = {
        {0x13, 8, 0xC8}, {0x0D, 8, 12}, {0x10, 14, 3}, {0x12, 16, 15}, {0x04, 8, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        pc_boot_headless();
        video(0x00, c.mode);
        video(0x02, 0, 0, 0, 0x0203);  // row 2, column 3
        video(0x09, 'Q', c.colour, 2);  // twice
        EXPECT_TRUE(cell_shows(2, 3, 'Q', c.height, c.colour));
        EXPECT_TRUE(cell_shows(2, 4, 'Q', c.height, c.colour));
        EXPECT_TRUE(cell_shows(2, 5, ' ', c.height, 0));
        Regs r{};
        r.h.ah = 0x08;
        pc_int86(0x10, &r, &r);
        EXPECT_EQ(r.h.al, 'Q') << "function 08h reads the glyph back";
        video(0x0E, 'z', c.colour);  // teletype at the cursor, colour BL
        EXPECT_TRUE(cell_shows(2, 3, 'z', c.height, c.colour));
    }
}

// BL bit 7 XORs the glyph into what is there (modes of up to 16 colours).
TEST(GraphicsText, BitSevenXors) {
    pc_boot_headless();
    video(0x00, 0x12);
    video(0x09, 0xDB, 0x05, 1);  // a full block in colour 5
    video(0x09, 'X', 0x83, 1);   // XOR 'X' in colour 3
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool dot = cp437_font_8x16['X'][y] & (0x80 >> x);
            const bool block = cp437_font_8x16[0xDB][y] & (0x80 >> x);
            const uint8_t want = uint8_t((block ? 5 : 0) ^ (dot ? 3 : 0));
            ASSERT_EQ(vga_read_pixel(x, y), want) << x << "," << y;
        }
}

// Teletype output past the last row scrolls the pixels up one text row.
TEST(GraphicsText, TeletypeScrollsThePixels) {
    pc_boot_headless();
    video(0x00, 0x12);
    video(0x0E, 'A', 9);
    for (int i = 0; i < 29; ++i) {
        video(0x0E, '\r', 9);
        video(0x0E, '\n', 9);
    }
    video(0x0E, 'B', 9);
    EXPECT_TRUE(cell_shows(0, 0, 'A', 16, 9));
    EXPECT_TRUE(cell_shows(29, 0, 'B', 16, 9));
    video(0x0E, '\r', 9);
    video(0x0E, '\n', 9);
    EXPECT_TRUE(cell_shows(28, 0, 'B', 16, 9)) << "moved up a row";
    EXPECT_TRUE(cell_shows(29, 0, ' ', 16, 0)) << "a blank row in colour 0";
    EXPECT_FALSE(cell_shows(0, 0, 'A', 16, 9)) << "the first row went";
}

}  // namespace
