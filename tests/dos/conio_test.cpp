// The console routines against the screen they leave, as Turbo C's conio
// leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "pc.h"

#include "conio.h"

namespace {

struct Conio : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    std::string text(int col, int row, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(char(host.char_at(col + i, row)));
        return out;
    }
};

TEST_F(Conio, WindowAttributeAndWrap) {
    window(11, 6, 20, 8);
    textbackground(BLUE);
    textcolor(YELLOW);
    clrscr();
    EXPECT_EQ(host.attr_at(11, 6), 0x1E);
    EXPECT_EQ(host.attr_at(20, 8), 0x1E);
    EXPECT_EQ(host.attr_at(10, 6), 0x07);
    EXPECT_EQ(host.attr_at(21, 8), 0x07);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
    cputs("0123456789AB");  // wraps at the window's right edge
    EXPECT_EQ(text(11, 6, 10), "0123456789");
    EXPECT_EQ(text(11, 7, 2), "AB");
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 2);
    EXPECT_EQ(host.cursor_col(), 13);
    EXPECT_EQ(host.cursor_row(), 7);
}

TEST_F(Conio, NewlineIsOnlyALineFeedAndTheWindowScrolls) {
    window(1, 1, 10, 3);
    textattr(0x2F);
    cprintf("ab\ncd\r\nef");  // '\n' keeps the column
    EXPECT_EQ(text(1, 1, 4), "ab  ");
    EXPECT_EQ(text(1, 2, 4), "  cd");
    EXPECT_EQ(text(1, 3, 2), "ef");
    cprintf("\r\nXY");  // past the bottom: the window scrolls one row
    EXPECT_EQ(text(1, 1, 4), "  cd");
    EXPECT_EQ(text(1, 2, 2), "ef");
    EXPECT_EQ(text(1, 3, 2), "XY");
    EXPECT_EQ(host.attr_at(5, 3), 0x2F);  // the new row in the text attribute
    EXPECT_EQ(text(11, 1, 1), " ");
}

TEST_F(Conio, GotoxyOutsideTheWindowIsIgnored) {
    window(5, 5, 15, 10);
    gotoxy(3, 4);
    EXPECT_EQ(host.cursor_col(), 7);
    EXPECT_EQ(host.cursor_row(), 8);
    gotoxy(12, 1);
    gotoxy(0, 1);
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 4);
    window(70, 1, 90, 5);  // does not fit: ignored
    EXPECT_EQ(wherex(), 3);
}

TEST_F(Conio, ClreolAndColours) {
    textattr(0x07);
    gotoxy(1, 1);
    cputs("abcdefgh");
    gotoxy(4, 1);
    textcolor(LIGHTRED | BLINK);
    textbackground(GREEN);
    EXPECT_EQ(host.cursor_col(), 4);
    clreol();
    EXPECT_EQ(text(1, 1, 8), "abc     ");
    EXPECT_EQ(host.attr_at(4, 1), 0xAC);
    EXPECT_EQ(host.attr_at(3, 1), 0x07);
    EXPECT_EQ(host.cursor_col(), 4);
    struct text_info ti;
    gettextinfo(&ti);
    EXPECT_EQ(ti.attribute, 0xAC);
    EXPECT_EQ(ti.normattr, 0x07);
    EXPECT_EQ(ti.screenwidth, 80);
    EXPECT_EQ(ti.screenheight, 25);
    normvideo();
    highvideo();
    gettextinfo(&ti);
    EXPECT_EQ(ti.attribute, 0x0F);
}

TEST_F(Conio, KeysThroughDos) {
    EXPECT_EQ(kbhit(), 0);
    host.type("a");
    host.press_key("F1");
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0);  // an extended key: 0, then its scan code
    EXPECT_EQ(getch(), 0x3B);
    ungetch('x');
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getche(), 'x');
    EXPECT_EQ(text(1, 1, 1), "x");
    host.type("Hallo\bx\r");
    char buf[10] = {8};
    EXPECT_EQ(std::string(cgets(buf)), "Hallx");
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(text(1, 1, 7), "xHallx ");
}

// As the DOS compilers document it: buf[0] = 81 in a buffer of buf[0] + 2
// bytes takes at most 80 characters however many are typed, and the count,
// the text and its NUL stay inside the buffer (the sanitizer build sees a
// byte past it). buf[0] = 1 leaves room for Enter only.
TEST_F(Conio, CgetsStaysInsideItsBuffer) {
    struct Case {
        int room;
        int typed;
        int read;
    };
    for (Case c : {Case{81, 90, 80}, Case{81, 79, 79}, Case{1, 3, 0}, Case{2, 5, 1}, Case{0, 2, 0}}) {
        std::vector<char> buf(size_t(c.room + 2), '#');
        buf[0] = char(c.room);
        host.type(std::string(size_t(c.typed), 'k') + "\r");
        char* text = cgets(buf.data());
        EXPECT_EQ(text, buf.data() + 2);
        EXPECT_EQ(uint8_t(buf[1]), c.read) << "room " << c.room;
        if (c.room > 0) {
            EXPECT_EQ(std::string(text), std::string(size_t(c.read), 'k')) << "room " << c.room;
        }
        while (kbhit()) getch();  // what cgets left unread
    }
}

// cscanf reads keys with echo as long as its format takes them and gives
// back the one past its last field; a character given back before is read first.
TEST_F(Conio, CscanfEchoesAndGivesBackTheKeyPastItsFields) {
    host.type("2 abc\r");
    ungetch('4');
    int number = 0;
    char word[8] = "";
    EXPECT_EQ(cscanf("%d %7s", &number, word), 2);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(std::string(word), "abc");
    EXPECT_EQ(text(1, 1, 6), "42 abc");
    EXPECT_EQ(getch(), '\r') << "the key past the word is read next";
    host.type("x");
    EXPECT_EQ(cscanf("%d", &number), 0) << "a letter is no number";
    EXPECT_EQ(getch(), 'x');
}

TEST_F(Conio, CursorShapes) {
    _setcursortype(_NOCURSOR);
    EXPECT_EQ(pc_peekb(0x40, 0x61), 0x20);
    _setcursortype(_SOLIDCURSOR);
    EXPECT_EQ(pc_peekb(0x40, 0x60), 0x07);
    EXPECT_EQ(pc_peekb(0x40, 0x61), 0x00);
    _setcursortype(_NORMALCURSOR);
    EXPECT_EQ(pc_peekb(0x40, 0x61), 0x06);
}

}  // namespace

namespace {

// A 40-column mode set through the BIOS before the console is first used:
// conio writes into the mode's rows of 40 cells and wraps at column 40.
TEST_F(Conio, FortyColumnModeRowsAndWrap) {
    Regs r{};
    r.x.ax = 0x0001;
    pc_int86(0x10, &r, &r);
    gotoxy(39, 2);
    cputs("ABC");
    EXPECT_EQ(text(39, 2, 2), "AB");
    EXPECT_EQ(text(1, 3, 1), "C");
    EXPECT_EQ(pc_peekb(0xB800, 80 + 38 * 2), 'A') << "row 2 starts 80 bytes in";
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(wherey(), 3);
}

}  // namespace
