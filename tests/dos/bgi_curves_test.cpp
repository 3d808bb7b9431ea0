// BGI curves: the midpoint circle's pixels, the aspect ratio, arcs between
// angles, filled ellipses and pie slices.
#include <cmath>
#include <set>

#include "bgi_picture.h"

namespace {

using BgiCurves = BgiScreen;

TEST_F(BgiCurves, SmallCirclesPixelByPixel) {
    circle(3, 3, 1);  // a diamond
    circle(12, 3, 2);
    EXPECT_EQ(picture(0, 0, 15, 6),
              "................\n"
              "...........FFF..\n"
              "...F......F...F.\n"
              "..F.F.....F...F.\n"
              "...F......F...F.\n"
              "...........FFF..\n"
              "................\n");
}

TEST_F(BgiCurves, LargeCircleIsClosedSymmetricAndOnItsRadius) {
    const int cx = 300, cy = 200, r = 57;
    circle(cx, cy, r);
    std::set<std::pair<int, int>> px;
    for (int y = cy - r - 2; y <= cy + r + 2; ++y)
        for (int x = cx - r - 2; x <= cx + r + 2; ++x)
            if (vga_read_pixel(x, y) == WHITE) px.insert({x - cx, y - cy});
    ASSERT_FALSE(px.empty());
    for (auto [dx, dy] : px) {
        EXPECT_NEAR(std::hypot(dx, dy), r, 0.75) << dx << "," << dy;
        EXPECT_TRUE(px.count({-dx, dy}) && px.count({dx, -dy}) && px.count({dy, dx})) << dx << "," << dy;
        // Closed: every pixel has two neighbours on the curve.
        int neighbours = 0;
        for (int ny = -1; ny <= 1; ++ny)
            for (int nx = -1; nx <= 1; ++nx) neighbours += (nx || ny) && px.count({dx + nx, dy + ny});
        EXPECT_GE(neighbours, 2) << dx << "," << dy;
    }
    for (auto p : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}}) EXPECT_TRUE(px.count(p));
}

TEST_F(BgiCurves, AspectRatioFlattensCirclesOnTheEgasScreen) {
    open(EGA, EGAHI);
    int xasp, yasp;
    getaspectratio(&xasp, &yasp);
    EXPECT_EQ(xasp, 7750);
    EXPECT_EQ(yasp, 10000);
    circle(100, 100, 40);  // 40 across, 31 up and down (40 * 0.775)
    EXPECT_EQ(vga_read_pixel(140, 100), WHITE);
    EXPECT_EQ(vga_read_pixel(100, 69), WHITE);
    EXPECT_EQ(vga_read_pixel(100, 68), 0);
    EXPECT_EQ(vga_read_pixel(100, 131), WHITE);
    setaspectratio(1, 1);
    circle(300, 100, 40);
    EXPECT_EQ(vga_read_pixel(300, 60), WHITE);
}

TEST_F(BgiCurves, ArcsKeepTheirAnglesAndReportTheirEnds) {
    const int cx = 100, cy = 100, r = 30;
    arc(cx, cy, 0, 90, r);
    int in_quadrant = 0, outside = 0;
    for (int y = cy - r - 1; y <= cy + r + 1; ++y)
        for (int x = cx - r - 1; x <= cx + r + 1; ++x)
            if (vga_read_pixel(x, y)) (x >= cx && y <= cy ? in_quadrant : outside)++;
    EXPECT_GT(in_quadrant, r);
    EXPECT_EQ(outside, 0);
    arccoordstype a;
    getarccoords(&a);
    EXPECT_EQ(a.x, cx);
    EXPECT_EQ(a.xstart, cx + r);
    EXPECT_EQ(a.ystart, cy);
    EXPECT_EQ(a.xend, cx);
    EXPECT_EQ(a.yend, cy - r);
    // From 270 through 0 to 90: the right half only.
    cleardevice();
    ellipse(cx, cy, 270, 90, 40, 20);
    EXPECT_EQ(vga_read_pixel(cx + 40, cy), WHITE);
    EXPECT_EQ(vga_read_pixel(cx, cy - 20), WHITE);
    EXPECT_EQ(vga_read_pixel(cx, cy + 20), WHITE);
    EXPECT_EQ(vga_read_pixel(cx - 40, cy), 0);
}

TEST_F(BgiCurves, FillellipseFillsInsideItsOutline) {
    setcolor(RED);
    setfillstyle(SOLID_FILL, BLUE);
    fillellipse(50, 50, 20, 10);
    EXPECT_EQ(vga_read_pixel(50, 50), BLUE);
    EXPECT_EQ(vga_read_pixel(70, 50), RED);
    EXPECT_EQ(vga_read_pixel(71, 50), 0);
    EXPECT_EQ(vga_read_pixel(50, 40), RED);
    EXPECT_EQ(vga_read_pixel(50, 39), 0);
    // Every row: outline at both ends, fill between, nothing outside.
    for (int y = 41; y <= 59; ++y) {
        int first = -1, last = -1;
        for (int x = 25; x <= 75; ++x)
            if (vga_read_pixel(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << y;
        EXPECT_EQ(vga_read_pixel(first, y), RED) << y;
        EXPECT_EQ(vga_read_pixel(last, y), RED) << y;
        EXPECT_EQ(first + last, 100) << y;  // symmetric about x = 50
        for (int x = first; x <= last; ++x) EXPECT_NE(vga_read_pixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(BgiCurves, PiesliceFillsItsQuarterOnly) {
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, GREEN);
    pieslice(100, 100, 0, 90, 30);
    EXPECT_EQ(vga_read_pixel(110, 90), GREEN);  // inside the first quarter
    EXPECT_EQ(vga_read_pixel(90, 110), 0);      // the opposite quarter
    EXPECT_EQ(vga_read_pixel(90, 90), 0);
    EXPECT_EQ(vga_read_pixel(115, 100), YELLOW);  // the radius along 0 degrees
    EXPECT_EQ(vga_read_pixel(100, 85), YELLOW);   // and along 90
    EXPECT_EQ(vga_read_pixel(130, 100), YELLOW);  // the arc's end
    sector(300, 100, 180, 270, 40, 20);
    EXPECT_EQ(vga_read_pixel(280, 105), GREEN);
    EXPECT_EQ(vga_read_pixel(320, 105), 0);
    EXPECT_EQ(vga_read_pixel(260, 100), YELLOW);
}

}  // namespace
