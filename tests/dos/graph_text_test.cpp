// Microsoft C's graph.h text functions in a text mode: the window, the
// position, colours, wrapping, scrolling, clearing and the cursor, on the
// PC's text screen.
#include <gtest/gtest.h>

#include <string>

#include "graph.h"
#include "headless.h"
#include "pc.h"

namespace {

struct GraphText : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    void SetUp() override { ASSERT_EQ(_setvideomode(_TEXTC80), 25); }
    std::string text(int col, int row, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(char(host.char_at(col + i, row)));
        return out;
    }
};

TEST_F(GraphText, OuttextAtThePositionInTheColours) {
    _settextcolor(14);
    _setbkcolor(1);
    _settextposition(3, 10);
    _outtext("Hallo");
    EXPECT_EQ(text(10, 3, 5), "Hallo");
    EXPECT_EQ(host.attr_at(10, 3), 0x1E);
    const rccoord p = _gettextposition();
    EXPECT_EQ(p.row, 3);
    EXPECT_EQ(p.col, 15);
    EXPECT_EQ(host.cursor_row(), 3);
    EXPECT_EQ(host.cursor_col(), 15);
    // Colours from 16 blink; a newline goes to the window's first column.
    _settextcolor(16 + 2);
    _outtext("a\nb");
    EXPECT_EQ(host.attr_at(15, 3), 0x92);
    EXPECT_EQ(text(1, 4, 1), "b");
    EXPECT_EQ(_gettextcolor(), 18);
}

TEST_F(GraphText, WindowWrapsAndScrolls) {
    _settextwindow(5, 11, 7, 15);  // rows 5-7, columns 11-15
    _outtext("ABCDEFGHIJKLMNOPQ");  // three rows of five, then a scroll
    EXPECT_EQ(text(11, 5, 5), "FGHIJ");
    EXPECT_EQ(text(11, 6, 5), "KLMNO");
    EXPECT_EQ(text(11, 7, 5), "PQ   ");
    EXPECT_EQ(text(10, 5, 1), " ");  // nothing outside the window
    EXPECT_EQ(text(16, 5, 1), " ");
    const rccoord p = _gettextposition();
    EXPECT_EQ(p.row, 3);
    EXPECT_EQ(p.col, 3);
    short r1, c1, r2, c2;
    _gettextwindow(&r1, &c1, &r2, &c2);
    EXPECT_EQ(r1, 5);
    EXPECT_EQ(c2, 15);
}

TEST_F(GraphText, WithoutWrappingTheLineIsCut) {
    _settextwindow(1, 1, 3, 4);
    EXPECT_EQ(_wrapon(_GWRAPOFF), _GWRAPON);
    _outtext("123456\nab");
    EXPECT_EQ(text(1, 1, 6), "1234  ");
    EXPECT_EQ(text(1, 2, 2), "ab");
}

TEST_F(GraphText, ScrollAndClearTheWindowOnly) {
    _settextposition(10, 1);
    _outtext("outside");
    _settextwindow(2, 1, 4, 80);
    _outtext("one\ntwo\nthree");
    _scrolltextwindow(_GSCROLLUP);
    EXPECT_EQ(text(1, 2, 3), "two");
    EXPECT_EQ(text(1, 3, 5), "three");
    EXPECT_EQ(text(1, 4, 5), "     ");
    _scrolltextwindow(_GSCROLLDOWN);
    EXPECT_EQ(text(1, 3, 3), "two");
    _clearscreen(_GWINDOW);
    EXPECT_EQ(text(1, 3, 5), "     ");
    EXPECT_EQ(text(1, 10, 7), "outside");
    _clearscreen(_GCLEARSCREEN);
    EXPECT_EQ(text(1, 10, 7), "       ");
}

TEST_F(GraphText, CursorAndRows) {
    EXPECT_EQ(_displaycursor(_GCURSOROFF), _GCURSORON);
    EXPECT_EQ(pc_peekw(0x40, 0x60) & 0x2000, 0x2000);  // the BIOS's shape hides it
    EXPECT_EQ(_displaycursor(_GCURSORON), _GCURSOROFF);
    EXPECT_EQ(pc_peekw(0x40, 0x60) & 0x2000, 0);
    EXPECT_EQ(_settextrows(50), 50);
    _settextposition(50, 1);
    _outtext("last");
    EXPECT_EQ(text(1, 50, 4), "last");
    EXPECT_EQ(_settextrows(25), 25);
    videoconfig vc;
    _getvideoconfig(&vc);
    EXPECT_EQ(vc.numtextcols, 80);
    EXPECT_EQ(vc.numtextrows, 25);
    EXPECT_EQ(vc.numxpixels, 0);
    EXPECT_EQ(vc.adapter, _VGA);
    EXPECT_EQ(vc.mode, _TEXTC80);
}

TEST_F(GraphText, ModesTheVgaHasNot) {
    EXPECT_EQ(_setvideomode(_HERCMONO), 0);
    EXPECT_EQ(_setvideomode(_ORESCOLOR), 0);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 3);
    EXPECT_EQ(_setvideomode(_TEXTC40), 25);
    EXPECT_EQ(pc_peekw(0x40, 0x4A), 40);
    EXPECT_EQ(_setvideomode(_DEFAULTMODE), 25);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 3);
}

}  // namespace
