// BGI fills: the patterns on the screen's 8 x 8 grid, bars, polygons and
// the flood fill's boundary.
#include "bgi_picture.h"

namespace {

using BgiFills = BgiScreen;

struct PatternCase {
    int style;
    const char* picture;  // bar(0, 0, 7, 3) in colour 14
};

const PatternCase pattern_cases[] = {
    {EMPTY_FILL, "........\n........\n........\n........\n"},
    {SOLID_FILL, "EEEEEEEE\nEEEEEEEE\nEEEEEEEE\nEEEEEEEE\n"},
    {LINE_FILL, "EEEEEEEE\nEEEEEEEE\n........\n........\n"},
    {LTSLASH_FILL, ".......E\n......E.\n.....E..\n....E...\n"},
    {XHATCH_FILL, "E......E\n.E....E.\n..E..E..\n...EE...\n"},
    {INTERLEAVE_FILL, "EE..EE..\n..EE..EE\nEE..EE..\n..EE..EE\n"},
    {WIDE_DOT_FILL, "E.......\n........\n....E...\n........\n"},
};

TEST_F(BgiFills, PatternsFillTheirBitsAndClearTheRest) {
    for (const PatternCase& c : pattern_cases) {
        SCOPED_TRACE(c.style);
        setfillstyle(SOLID_FILL, RED);
        bar(0, 0, 9, 4);  // what the clear bits must overwrite
        setfillstyle(c.style, YELLOW);
        bar(0, 0, 7, 3);
        EXPECT_EQ(picture(0, 0, 7, 3), c.picture);
        EXPECT_EQ(vga_read_pixel(8, 0), RED);  // bar() stops at its right edge
        EXPECT_EQ(vga_read_pixel(0, 4), RED);
    }
}

TEST_F(BgiFills, PatternLiesOnTheScreenNotOnTheBar) {
    setfillstyle(LTSLASH_FILL, WHITE);
    bar(3, 2, 6, 5);  // rows 2-5 of the pattern, columns 3-6
    EXPECT_EQ(picture(0, 0, 7, 6),
              "........\n"
              "........\n"
              ".....F..\n"
              "....F...\n"
              "...F....\n"
              "........\n"
              "........\n");
}

TEST_F(BgiFills, UserPatternAndItsSettings) {
    const char mine[8] = {char(0xF0), 0x0F, char(0xF0), 0x0F, 0, 0, 0, 0};
    setfillpattern(mine, CYAN);
    bar(0, 0, 7, 1);
    EXPECT_EQ(picture(0, 0, 7, 1), "3333....\n....3333\n");
    fillsettingstype f;
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, USER_FILL);
    EXPECT_EQ(f.color, CYAN);
    char back[8];
    getfillpattern(back);
    EXPECT_EQ(std::string(back, 8), std::string(mine, 8));
}

TEST_F(BgiFills, Bar3dOutlinesItsFrontSideAndTop) {
    setfillstyle(SOLID_FILL, BLUE);
    bar3d(2, 4, 6, 8, 2, 1);  // back by 2: (6, 8)-(8, 6)-(8, 2), (6, 4)-(8, 2), (2, 4)-(4, 2)-(8, 2)
    EXPECT_EQ(picture(0, 0, 10, 9),
              "...........\n"
              "...........\n"
              "....FFFFF..\n"
              "...F...FF..\n"
              "..FFFFF.F..\n"
              "..F111F.F..\n"
              "..F111F.F..\n"
              "..F111FF...\n"
              "..FFFFF....\n"
              "...........\n");
}

TEST_F(BgiFills, FillpolyFillsInsideAndOutlines) {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, GREEN);
    const int tri[] = {0, 0, 6, 0, 0, 6};
    fillpoly(3, tri);
    EXPECT_EQ(picture(0, 0, 7, 7),
              "FFFFFFF.\n"
              "F2222F..\n"
              "F222F...\n"
              "F22F....\n"
              "F2F.....\n"
              "FF......\n"
              "F.......\n"
              "........\n");
}

TEST_F(BgiFills, FloodfillStopsAtTheBorderColourOnly) {
    setcolor(WHITE);
    rectangle(10, 10, 20, 20);
    setcolor(RED);
    line(12, 15, 18, 15);  // not the border colour: filled over
    setfillstyle(SOLID_FILL, BLUE);
    floodfill(15, 12, WHITE);
    int blue = 0;
    for (int y = 11; y <= 19; ++y)
        for (int x = 11; x <= 19; ++x) blue += vga_read_pixel(x, y) == BLUE;
    EXPECT_EQ(blue, 81);
    EXPECT_EQ(count_colour(BLUE), 81);  // nothing outside
    EXPECT_EQ(count_colour(WHITE), 40);  // the border stays
    // From outside the box: everything else but the box.
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(0, 0, WHITE);
    EXPECT_EQ(count_colour(GREEN), 640 * 480 - 121);
    // A fill in the border's own colour ends.
    setcolor(YELLOW);
    circle(300, 300, 20);
    setfillstyle(SOLID_FILL, YELLOW);
    floodfill(300, 300, YELLOW);
    EXPECT_EQ(vga_read_pixel(300, 300), YELLOW);
    EXPECT_EQ(vga_read_pixel(300, 321), GREEN);
    // A seed on the border fills nothing.
    setfillstyle(SOLID_FILL, MAGENTA);
    floodfill(10, 10, WHITE);
    EXPECT_EQ(count_colour(MAGENTA), 0);
}

TEST_F(BgiFills, FloodfillKeepsToTheViewport) {
    setviewport(100, 100, 149, 149, 1);
    setfillstyle(SOLID_FILL, BROWN);
    floodfill(5, 5, WHITE);
    EXPECT_EQ(count_colour(BROWN), 50 * 50);
    EXPECT_EQ(vga_read_pixel(100, 100), BROWN);
    EXPECT_EQ(vga_read_pixel(99, 100), 0);
}

}  // namespace
