// Microsoft C's graph.h graphics functions in mode 13h and mode 12h:
// pixels, lines, shapes outlined and filled, masks, the view origin and
// clip region, palettes, images and the stroked fonts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graph.h"
#include "headless.h"
#include "host.h"
#include "pc.h"
#include "vga.h"
#include "vga_device.h"

namespace {

struct GraphDraw : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    void SetUp() override { ASSERT_EQ(_setvideomode(_MRES256COLOR), 25); }
};

// Pixels of a region: '.' for 0, '#' for anything else.
std::string shape(int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) out.push_back(vga_read_pixel(x, y) ? '#' : '.');
        out.push_back('\n');
    }
    return out;
}

TEST_F(GraphDraw, Mode13hPixelsAndConfiguration) {
    videoconfig vc;
    _getvideoconfig(&vc);
    EXPECT_EQ(vc.numxpixels, 320);
    EXPECT_EQ(vc.numypixels, 200);
    EXPECT_EQ(vc.numcolors, 256);
    EXPECT_EQ(vc.bitsperpixel, 8);
    EXPECT_EQ(vc.mode, _MRES256COLOR);
    EXPECT_EQ(_getcolor(), 255);  // the highest colour after the mode set
    EXPECT_EQ(_setcolor(200), 255);
    EXPECT_EQ(_setpixel(10, 20), 0);
    EXPECT_EQ(pc_peekb(0xA000, 20 * 320 + 10), 200);  // the byte in video memory
    EXPECT_EQ(_getpixel(10, 20), 200);
    EXPECT_EQ(_getpixel(320, 0), -1);
}

TEST_F(GraphDraw, LinesFromThePositionInTheMaskAndWriteMode) {
    _setcolor(9);
    _moveto(0, 0);
    _lineto(4, 2);
    const xycoord at = _getcurrentposition();
    EXPECT_EQ(at.xcoord, 4);
    EXPECT_EQ(at.ycoord, 2);
    EXPECT_EQ(shape(0, 0, 4, 2), "##...\n..##.\n....#\n");
    _setlinestyle(0xAAAA);
    _moveto(0, 5);
    _lineto(7, 5);
    EXPECT_EQ(shape(0, 5, 7, 5), "#.#.#.#.\n");
    EXPECT_EQ(_getlinestyle(), 0xAAAA);
    _setlinestyle(0xFFFF);
    EXPECT_EQ(_setwritemode(_GXOR), _GPSET);
    _moveto(0, 5);
    _lineto(7, 5);
    EXPECT_EQ(shape(0, 5, 7, 5), ".#.#.#.#\n");
}

TEST_F(GraphDraw, RectanglesAndEllipsesOutlinedOrFilled) {
    _setcolor(4);
    _rectangle(_GBORDER, 1, 1, 5, 4);
    _rectangle(_GFILLINTERIOR, 8, 1, 10, 2);
    EXPECT_EQ(shape(0, 0, 11, 5),
              "............\n"
              ".#####..###.\n"
              ".#...#..###.\n"
              ".#...#......\n"
              ".#####......\n"
              "............\n");
    _ellipse(_GFILLINTERIOR, 100, 100, 140, 120);  // centre (120, 110), radii 20 and 10
    EXPECT_EQ(_getpixel(120, 110), 4);
    EXPECT_EQ(_getpixel(140, 110), 4);
    EXPECT_EQ(_getpixel(141, 110), 0);
    EXPECT_EQ(_getpixel(120, 100), 4);
    EXPECT_EQ(_getpixel(120, 99), 0);
    _setcolor(5);
    _ellipse(_GBORDER, 200, 100, 220, 120);
    EXPECT_EQ(_getpixel(210, 100), 5);
    EXPECT_EQ(_getpixel(210, 110), 0);  // the inside stays
}

TEST_F(GraphDraw, FillMaskLeavesItsClearBits) {
    _setcolor(2);
    _rectangle(_GFILLINTERIOR, 0, 0, 7, 1);
    const unsigned char mask[8] = {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F};
    _setfillmask(mask);
    _setcolor(7);
    _rectangle(_GFILLINTERIOR, 0, 0, 7, 1);
    EXPECT_EQ(_getpixel(0, 0), 7);
    EXPECT_EQ(_getpixel(4, 0), 2);  // a clear bit: what was there
    EXPECT_EQ(_getpixel(4, 1), 7);
    unsigned char back[8];
    EXPECT_NE(_getfillmask(back), nullptr);
    EXPECT_EQ(std::memcmp(back, mask, 8), 0);
    _setfillmask(nullptr);
    EXPECT_EQ(_getfillmask(back), nullptr);
}

TEST_F(GraphDraw, FloodfillToTheBoundary) {
    _setcolor(15);
    _rectangle(_GBORDER, 10, 10, 20, 20);
    _setcolor(3);
    EXPECT_EQ(_floodfill(15, 15, 15), 1);
    int filled = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) filled += vga_read_pixel(x, y) == 3;
    EXPECT_EQ(filled, 81);
    EXPECT_EQ(_floodfill(10, 10, 15), 0);  // on the boundary: nothing
}

TEST_F(GraphDraw, ViewportOriginAndClipRegion) {
    _setviewport(100, 50, 109, 59);
    _setcolor(6);
    _setpixel(0, 0);
    EXPECT_EQ(vga_read_pixel(100, 50), 6);
    EXPECT_EQ(_setpixel(10, 0), -1);  // clipped
    EXPECT_EQ(vga_read_pixel(110, 50), 0);
    const xycoord p = _getphyscoord(3, 4);
    EXPECT_EQ(p.xcoord, 103);
    EXPECT_EQ(p.ycoord, 54);
    const xycoord v = _getviewcoord(103, 54);
    EXPECT_EQ(v.xcoord, 3);
    // The origin moves alone; the clip region stays.
    _setvieworg(0, 0);
    _setpixel(105, 55);
    EXPECT_EQ(vga_read_pixel(105, 55), 6);
    EXPECT_EQ(_setpixel(0, 0), -1);
    _setcliprgn(0, 0, 319, 199);
    EXPECT_EQ(_setpixel(0, 0), 0);
}

TEST_F(GraphDraw, ArcsAndPiesBetweenTheirVectors) {
    _setcolor(12);
    // The ellipse in (100, 100)-(160, 140), the quarter from 3 o'clock to 12.
    _arc(100, 100, 160, 140, 200, 120, 130, 0);
    EXPECT_EQ(_getpixel(160, 120), 12);
    EXPECT_EQ(_getpixel(130, 100), 12);
    EXPECT_EQ(_getpixel(100, 120), 0);
    EXPECT_EQ(_getpixel(130, 140), 0);
    _setcolor(13);
    _pie(_GFILLINTERIOR, 200, 100, 260, 160, 300, 130, 230, 0);
    EXPECT_EQ(_getpixel(240, 120), 13);  // inside the quarter
    EXPECT_EQ(_getpixel(220, 140), 0);   // the opposite one
}

TEST_F(GraphDraw, PaletteRemapsTheDac) {
    EXPECT_NE(_remappalette(1, _LIGHTRED), -1);
    uint8_t r, g, b;
    vga_get_dac(1, r, g, b);
    EXPECT_EQ(r, 0x3F);
    EXPECT_EQ(g, 0x15);
    EXPECT_EQ(b, 0x15);
    EXPECT_EQ(_remappalette(1, _BLUE), _LIGHTRED);
    EXPECT_EQ(_remappalette(256, _BLUE), -1);
    // In mode 12h the pixel value reaches the DAC through its palette register.
    ASSERT_EQ(_setvideomode(_VRES16COLOR), 30);
    _remappalette(6, _YELLOW);  // pixel 6 shows DAC entry 14h (brown)
    vga_get_dac(0x14, r, g, b);
    EXPECT_EQ(r, 0x3F);
    EXPECT_EQ(g, 0x3F);
    EXPECT_EQ(b, 0x15);
}

TEST_F(GraphDraw, ImagesRoundTripWithEveryAction) {
    _setcolor(6);
    _rectangle(_GFILLINTERIOR, 0, 0, 9, 9);
    _setcolor(10);
    _setpixel(10, 10);
    std::vector<char> img(size_t(_imagesize(0, 0, 9, 9)));
    EXPECT_EQ(img.size(), 4u + 100u);
    _getimage(0, 0, 9, 9, img.data());
    _putimage(10, 10, img.data(), _GXOR);
    EXPECT_EQ(_getpixel(10, 10), 6 ^ 10);
    _putimage(10, 10, img.data(), _GXOR);
    EXPECT_EQ(_getpixel(10, 10), 10);
    _putimage(10, 10, img.data(), _GPSET);
    EXPECT_EQ(_getpixel(19, 19), 6);
    _putimage(10, 10, img.data(), _GPRESET);
    EXPECT_EQ(_getpixel(19, 19), ~6 & 255);
}

TEST_F(GraphDraw, OutgtextInTheRegisteredFaces) {
    EXPECT_EQ(_setfont("t'helv'h20"), -1);  // nothing registered yet
    EXPECT_EQ(_registerfonts("C:\\C600\\FONTS\\*.FON"), 6);
    EXPECT_GE(_setfont("t'helv'h20w10b"), 0);
    _fontinfo fi;
    ASSERT_EQ(_getfontinfo(&fi), 0);
    EXPECT_STREQ(fi.facename, "helv");
    EXPECT_EQ(fi.pixheight, 20);
    EXPECT_EQ(_setfont("t'no such face'"), -1);
    _setcolor(14);
    _moveto(10, 50);
    const short w = _getgtextextent("Hello");
    EXPECT_GT(w, 30);
    _outgtext("Hello");
    EXPECT_EQ(_getcurrentposition().xcoord, 10 + w);
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (vga_read_pixel(x, y) == 14) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 10 + w);
    EXPECT_GE(top, 50);
    EXPECT_LE(bottom, 50 + 20);
    EXPECT_GE(bottom - top, 12);  // "H" is most of the height
}

TEST_F(GraphDraw, TextInTheGraphicsModeThroughTheBios) {
    _settextcolor(11);
    _settextposition(2, 3);
    _outtext("A");
    // Row 2, column 3 of 8 x 8 cells: pixels 16-23 across, 8-15 down.
    int lit = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 16; x < 24; ++x) lit += vga_read_pixel(x, y) == 11;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(vga_read_pixel(15, 8) | vga_read_pixel(24, 8), 0);
}

TEST_F(GraphDraw, SelectpaletteInTheFourColourMode) {
    EXPECT_EQ(_selectpalette(1), -1);  // not in mode 13h
    ASSERT_EQ(_setvideomode(_MRES4COLOR), 25);
    _setcolor(3);
    _setpixel(0, 0);
    // Microsoft's palettes: 0 green, red, brown; 1 cyan, magenta, light
    // grey; 2 and 3 the same bright.
    const uint32_t colour3[4] = {0xAA5500, 0xAAAAAA, 0xFFFF55, 0xFFFFFF};
    for (short p = 0; p < 4; ++p) {
        _selectpalette(p);
        GraphicsFrame f;
        ASSERT_TRUE(vga_graphics_snapshot(f));
        EXPECT_EQ(f.rgb[f.index[0]], colour3[p]) << p;
    }
    EXPECT_EQ(_selectpalette(0), 3);
}

}  // namespace
