// BGI text: the 8 x 8 font's glyphs and sizes, directions, justification,
// clipping, and stroked fonts whose width is what textwidth says.
#include <climits>
#include <string>

#include "bgi_picture.h"

namespace {

using BgiText = BgiScreen;

// The BIOS font's "A" (41h): 38 6C C6 FE C6 C6 C6 00.
const char* const letter_a =
    "..FFF...\n"
    ".FF.FF..\n"
    "FF...FF.\n"
    "FFFFFFF.\n"
    "FF...FF.\n"
    "FF...FF.\n"
    "FF...FF.\n"
    "........\n";

TEST_F(BgiText, DefaultFontDrawsTheBiosGlyph) {
    outtextxy(0, 0, "A");
    EXPECT_EQ(picture(0, 0, 7, 7), letter_a);
    EXPECT_EQ(textwidth("Hello"), 40);
    EXPECT_EQ(textheight("Hello"), 8);
}

TEST_F(BgiText, SizeScalesEachPixelToABlock) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    EXPECT_EQ(textwidth("AB"), 48);
    EXPECT_EQ(textheight("AB"), 24);
    outtextxy(0, 0, "A");
    // Every third pixel of the big glyph is the small glyph's pixel, in blocks.
    std::string sampled;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int c = vga_read_pixel(3 * x, 3 * y);
            for (int k = 0; k < 9; ++k) EXPECT_EQ(vga_read_pixel(3 * x + k % 3, 3 * y + k / 3), c);
            sampled.push_back(c ? 'F' : '.');
        }
        sampled.push_back('\n');
    }
    EXPECT_EQ(sampled, letter_a);
}

TEST_F(BgiText, VerticalTextReadsBottomToTop) {
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(0, 0, "A");
    // The glyph turned a quarter anticlockwise: its top row is the left
    // column, its left column the bottom row.
    EXPECT_EQ(picture(0, 0, 7, 7),
              "........\n"
              "..FFFFF.\n"
              ".FFFFFF.\n"
              "FF.F....\n"
              "F..F....\n"
              "FF.F....\n"
              ".FFFFFF.\n"
              "..FFFFF.\n");
}

struct JustCase {
    int horiz, vert;
    int left, top;  // where the 16 x 8 box of "AA" lands for the point (100, 100)
};

const JustCase just_cases[] = {
    {LEFT_TEXT, TOP_TEXT, 100, 100},   {CENTER_TEXT, TOP_TEXT, 92, 100}, {RIGHT_TEXT, TOP_TEXT, 85, 100},
    {LEFT_TEXT, CENTER_TEXT, 100, 96}, {LEFT_TEXT, BOTTOM_TEXT, 100, 93}, {RIGHT_TEXT, BOTTOM_TEXT, 85, 93},
};

TEST_F(BgiText, JustificationPlacesTheBox) {
    for (const JustCase& c : just_cases) {
        SCOPED_TRACE(testing::Message() << c.horiz << "," << c.vert);
        cleardevice();
        settextjustify(c.horiz, c.vert);
        outtextxy(100, 100, "AA");
        int minx = INT_MAX, miny = INT_MAX;
        for (int y = 80; y < 120; ++y)
            for (int x = 70; x < 130; ++x)
                if (vga_read_pixel(x, y)) {
                    minx = std::min(minx, x);
                    miny = std::min(miny, y);
                }
        EXPECT_EQ(minx, c.left);  // the glyph's first column is set (FF in row 2)
        EXPECT_EQ(miny, c.top);   // its first row too
    }
}

TEST_F(BgiText, CharactersThatDoNotFitTheViewportAreLeftOut) {
    setviewport(0, 0, 19, 19, 1);
    outtextxy(0, 0, "AAA");  // the third cell (16-23) does not fit
    EXPECT_EQ(picture(0, 0, 7, 7), letter_a);
    EXPECT_EQ(picture(8, 0, 15, 7), letter_a);
    EXPECT_EQ(picture(16, 0, 19, 7), "....\n....\n....\n....\n....\n....\n....\n....\n");
    // Without clipping the screen alone cuts it, pixel by pixel.
    setviewport(0, 0, 19, 19, 0);
    outtextxy(636, 30, "A");
    EXPECT_EQ(picture(636, 30, 639, 32), "..FF\n.FF.\nFF..\n");
}

TEST_F(BgiText, OuttextAdvancesOnlyLeftJustifiedHorizontalText) {
    moveto(10, 10);
    outtext("AB");
    EXPECT_EQ(getx(), 26);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext("AB");
    EXPECT_EQ(getx(), 26);
}

// The bounding box of what is drawn in colour != 0 in a region.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

Box drawn(int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (vga_read_pixel(x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST_F(BgiText, StrokedTextIsAsWideAsTextwidthSays) {
    for (int font = TRIPLEX_FONT; font <= BOLD_FONT; ++font) {
        SCOPED_TRACE(font);
        for (int size : {1, 4, 7}) {
            SCOPED_TRACE(size);
            settextjustify(LEFT_TEXT, TOP_TEXT);
            settextstyle(font, HORIZ_DIR, size);
            ASSERT_EQ(graphresult(), grOk);
            const char* s = "HIH";
            const int w = textwidth(s), h = textheight(s);
            ASSERT_GT(w, 0);
            ASSERT_GT(h, 0);
            cleardevice();
            outtextxy(100, 100, s);
            const Box b = drawn(0, 0, 639, 479);
            // The strokes lie within the box (the bearings inside it).
            EXPECT_GE(b.left, 100);
            EXPECT_LE(b.right, 100 + w);
            EXPECT_GE(b.top, 100);
            EXPECT_LE(b.bottom, 100 + h);
            // "HI" and then "H" at textwidth("HI") draw the same as "HIH".
            const std::string whole = picture(90, 90, 100 + w + 10, 100 + h + 10);
            cleardevice();
            outtextxy(100, 100, "HI");
            outtextxy(100 + textwidth("HI"), 100, "H");
            EXPECT_EQ(picture(90, 90, 100 + w + 10, 100 + h + 10), whole);
            // Right-justified at the box's last column: the same picture.
            cleardevice();
            settextjustify(RIGHT_TEXT, TOP_TEXT);
            outtextxy(100 + w - 1, 100, s);
            EXPECT_EQ(picture(90, 90, 100 + w + 10, 100 + h + 10), whole);
        }
    }
}

TEST_F(BgiText, StrokedSizesAndUserSizeScale) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    const int w4 = textwidth("Hello"), h4 = textheight("Hello");
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 8);  // 2.5 times size 4
    EXPECT_NEAR(textwidth("Hello"), w4 * 5 / 2, 1);
    EXPECT_NEAR(textheight("Hello"), h4 * 5 / 2, 1);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 1, 1, 2);
    EXPECT_NEAR(textwidth("Hello"), w4 * 3, 1);
    EXPECT_NEAR(textheight("Hello"), h4 / 2, 1);
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.font, TRIPLEX_FONT);
    EXPECT_EQ(t.charsize, USER_CHAR_SIZE);
    // Vertical stroked text: as high as the horizontal text is wide.
    settextstyle(SANS_SERIF_FONT, VERT_DIR, 4);
    const int w = textwidth("ABC");
    outtextxy(100, 100, "ABC");
    const Box b = drawn(0, 0, 639, 479);
    EXPECT_GE(b.top, 100);
    EXPECT_LE(b.bottom, 100 + w);
    EXPECT_GE(b.bottom - b.top, w / 2);
    EXPECT_LT(b.right - b.left, w / 2);
}

TEST_F(BgiText, FontsBeyondTheBuiltInOnesAreRefused) {
    settextstyle(11, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), grInvalidFontNum);
    const int mine = installuserfont("LCOM.CHR");
    EXPECT_EQ(mine, 11);
    settextstyle(mine, HORIZ_DIR, 1);
    EXPECT_EQ(graphresult(), grFontNotFound);
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.font, DEFAULT_FONT);
}

}  // namespace
