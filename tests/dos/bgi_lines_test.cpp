// BGI lines: Bresenham's pixels, styles and thickness, the write modes,
// the current position and the viewport's clipping.
#include "bgi_picture.h"

namespace {

using BgiLines = BgiScreen;

struct LineCase {
    int x1, y1, x2, y2;
    const char* picture;  // pixels (0, 0)..(4, 5)
};

// Worked out by hand with Bresenham's error term (a step when it is above 0).
const LineCase line_cases[] = {
    {0, 0, 4, 2, "FF...\n..FF.\n....F\n.....\n.....\n.....\n"},
    {4, 2, 0, 0, "FF...\n..FF.\n....F\n.....\n.....\n.....\n"},  // the same pixels backwards
    {0, 0, 2, 5, "F....\nF....\n.F...\n.F...\n..F..\n..F..\n"},
    {2, 5, 0, 0, "F....\nF....\n.F...\n.F...\n..F..\n..F..\n"},
    {0, 4, 4, 0, "....F\n...F.\n..F..\n.F...\nF....\n.....\n"},
    {1, 3, 1, 3, ".....\n.....\n.....\n.F...\n.....\n.....\n"},  // one point
    {0, 5, 4, 5, ".....\n.....\n.....\n.....\n.....\nFFFFF\n"},
};

TEST_F(BgiLines, BresenhamPixels) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        cleardevice();
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture(0, 0, 4, 5), c.picture);
    }
}

struct StyleCase {
    int style;
    unsigned pattern;
    const char* row;  // pixels 0..19 of a line from (0, 1) to (19, 1)
};

const StyleCase style_cases[] = {
    {SOLID_LINE, 0, "FFFFFFFFFFFFFFFFFFFF\n"},
    {DOTTED_LINE, 0, "FF..FF..FF..FF..FF..\n"},     // 0xCCCC, bit 15 first
    {DASHED_LINE, 0, "FFFFF...FFFFF...FFFF\n"},     // 0xF8F8
    {CENTER_LINE, 0, "FFFFF....FFFF...FFFF\n"},     // 0xF878
    {USERBIT_LINE, 0x8001, "F..............FF...\n"},  // the pattern starts again at pixel 16
};

TEST_F(BgiLines, StylesRepeatTheirSixteenBits) {
    for (const StyleCase& c : style_cases) {
        SCOPED_TRACE(c.style);
        cleardevice();
        setlinestyle(c.style, c.pattern, NORM_WIDTH);
        line(0, 1, 19, 1);
        EXPECT_EQ(picture(0, 1, 19, 1), c.row);
        EXPECT_EQ(picture(0, 0, 19, 0), std::string(20, '.') + "\n");
    }
}

TEST_F(BgiLines, ThickLinesAreThreePixelsAcross) {
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(2, 2, 6, 2);   // flat: a row above and below
    line(10, 1, 10, 4);  // steep: a column each side
    EXPECT_EQ(picture(0, 0, 12, 4),
              ".............\n"
              "..FFFFF..FFF.\n"
              "..FFFFF..FFF.\n"
              "..FFFFF..FFF.\n"
              ".........FFF.\n");
    linesettingstype s;
    getlinesettings(&s);
    EXPECT_EQ(s.thickness, THICK_WIDTH);
    EXPECT_EQ(s.linestyle, SOLID_LINE);
}

TEST_F(BgiLines, XorLinesAndRectanglesDrawnTwiceLeaveTheScreen) {
    setfillstyle(HATCH_FILL, LIGHTBLUE);
    bar(0, 0, 60, 40);
    const std::string before = picture(0, 0, 70, 50);
    setwritemode(XOR_PUT);
    setcolor(YELLOW);
    for (int pass = 0; pass < 2; ++pass) {
        rectangle(5, 5, 50, 30);
        line(0, 0, 70, 50);
        moveto(10, 40);
        lineto(60, 2);
        linerel(5, 5);
        if (pass == 0) {
            EXPECT_NE(picture(0, 0, 70, 50), before);
        }
    }
    EXPECT_EQ(picture(0, 0, 70, 50), before);
    // XOR with the screen's colour: 14 over 9 gives 7.
    setwritemode(XOR_PUT);
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(100, 100, 110, 100);
    line(100, 100, 110, 100);
    EXPECT_EQ(vga_read_pixel(105, 100), LIGHTBLUE ^ YELLOW);
}

TEST_F(BgiLines, CurrentPositionFollowsLinetoAndLinerel) {
    moveto(10, 20);
    lineto(30, 20);
    EXPECT_EQ(getx(), 30);
    EXPECT_EQ(gety(), 20);
    linerel(0, 10);
    moverel(-5, 1);
    EXPECT_EQ(getx(), 25);
    EXPECT_EQ(gety(), 31);
    EXPECT_EQ(vga_read_pixel(10, 20), WHITE);
    EXPECT_EQ(vga_read_pixel(30, 30), WHITE);
    EXPECT_EQ(vga_read_pixel(25, 31), 0);
    // line() leaves the position alone.
    line(0, 0, 5, 5);
    EXPECT_EQ(getx(), 25);
}

TEST_F(BgiLines, ViewportMovesTheOriginAndClips) {
    setviewport(10, 10, 19, 19, 1);
    line(-5, 5, 30, 5);
    putpixel(0, 0, RED);
    EXPECT_EQ(picture(8, 15, 21, 15), "..FFFFFFFFFF..\n");
    EXPECT_EQ(vga_read_pixel(10, 10), RED);
    EXPECT_EQ(getpixel(0, 0), unsigned(RED));
    viewporttype v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.bottom, 19);
    EXPECT_EQ(v.clip, 1);
    // Without clipping the line runs on past the viewport, the screen clips it.
    setviewport(10, 10, 19, 19, 0);
    line(-5, 6, 30, 6);
    EXPECT_EQ(picture(4, 16, 41, 16), ".FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.\n");
    setviewport(630, 0, 639, 9, 0);
    line(0, 0, 20, 0);  // past the screen's edge: the rest is dropped
    EXPECT_EQ(vga_read_pixel(639, 0), WHITE);
    // clearviewport clears only the viewport.
    setviewport(10, 10, 19, 19, 1);
    clearviewport();
    EXPECT_EQ(vga_read_pixel(10, 10), 0);
    EXPECT_EQ(vga_read_pixel(9, 16), WHITE);
}

TEST_F(BgiLines, RectangleAndDrawpoly) {
    rectangle(1, 1, 5, 4);
    const int tri[] = {8, 1, 12, 1, 8, 4, 8, 1};
    drawpoly(4, tri);  // the slope from (8, 4): (9, 3), (10, 3), (11, 2), (12, 1)
    EXPECT_EQ(picture(0, 0, 13, 5),
              "..............\n"
              ".FFFFF..FFFFF.\n"
              ".F...F..F..F..\n"
              ".F...F..FFF...\n"
              ".FFFFF..F.....\n"
              "..............\n");
}

}  // namespace
