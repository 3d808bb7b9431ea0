// The rest of Turbo C's runtime in the kit: text blocks and text modes of
// <conio.h> against the screen they leave, and the additions to
// <stdlib.h> and <string.h> at their edges.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "headless.h"
#include "pc.h"

#include "conio.h"
#include "math.h"
#include "stdlib.h"
#include "string.h"

namespace {

struct TextBlocks : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    // Writes text at (x, y) in attr.
    void put(int x, int y, const char* text, int attr) {
        gotoxy(x, y);
        textattr(attr);
        cputs(text);
    }
    std::string text(int col, int row, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out.push_back(char(host.char_at(col + i, row)));
        return out;
    }
};

TEST_F(TextBlocks, GettextPuttextRoundTripKeepsCharactersAndAttributes) {
    put(5, 3, "ab", 0x1E);
    put(5, 4, "cd", 0x4F);
    unsigned char cells[8];
    ASSERT_EQ(gettext(5, 3, 6, 4, cells), 1);
    const unsigned char want[8] = {'a', 0x1E, 'b', 0x1E, 'c', 0x4F, 'd', 0x4F};
    EXPECT_EQ(std::memcmp(cells, want, 8), 0);
    // Screen coordinates, whatever the window.
    window(30, 10, 50, 20);
    ASSERT_EQ(puttext(70, 24, 71, 25, cells), 1);
    EXPECT_EQ(text(70, 24, 2), "ab");
    EXPECT_EQ(text(70, 25, 2), "cd");
    EXPECT_EQ(host.attr_at(71, 24), 0x1E);
    EXPECT_EQ(host.attr_at(70, 25), 0x4F);
    EXPECT_EQ(host.attr_at(72, 25), 0x07);
}

TEST_F(TextBlocks, RectanglesOffTheScreenAreRefusedWhole) {
    unsigned char z[2] = {'z', 0x70};
    ASSERT_EQ(puttext(80, 25, 80, 25, z), 1);  // the last cell (cputs would scroll)
    unsigned char cells[16];
    std::memset(cells, 'x', sizeof cells);
    EXPECT_EQ(gettext(80, 25, 81, 25, cells), 0);
    EXPECT_EQ(gettext(0, 1, 1, 1, cells), 0);
    EXPECT_EQ(gettext(3, 1, 2, 1, cells), 0);  // right of the left edge only
    EXPECT_EQ(cells[0], 'x');
    EXPECT_EQ(puttext(79, 26, 80, 26, cells), 0);
    EXPECT_EQ(movetext(1, 1, 2, 1, 80, 1), 0);  // the target would leave the screen
    EXPECT_EQ(host.char_at(80, 25), 'z');
    EXPECT_EQ(host.attr_at(80, 25), 0x70);
    EXPECT_EQ(host.char_at(80, 1), ' ');
}

TEST_F(TextBlocks, MovetextCopiesOverlappingRectanglesWhole) {
    put(10, 5, "1234", 0x1F);
    put(10, 6, "5678", 0x2F);
    ASSERT_EQ(movetext(10, 5, 13, 6, 12, 6), 1);  // two right, one down: overlaps
    EXPECT_EQ(text(10, 5, 4), "1234");  // the source stays where not overwritten
    EXPECT_EQ(text(10, 6, 6), "561234");
    EXPECT_EQ(text(12, 7, 4), "5678");
    EXPECT_EQ(host.attr_at(12, 6), 0x1F);
    EXPECT_EQ(host.attr_at(15, 7), 0x2F);
    ASSERT_EQ(movetext(12, 6, 15, 7, 11, 5), 1);  // back up and left: overlaps again
    EXPECT_EQ(text(11, 5, 4), "1234");
    EXPECT_EQ(text(11, 6, 4), "5678");
}

TEST_F(TextBlocks, TextmodeResetsTheWindowAndRemembersTheLastMode) {
    window(10, 10, 20, 12);
    textattr(0x1E);
    textmode(C80);
    text_info info;
    gettextinfo(&info);
    EXPECT_EQ(info.currmode, C80);
    EXPECT_EQ(info.winleft, 1);
    EXPECT_EQ(info.wintop, 1);
    EXPECT_EQ(info.winright, 80);
    EXPECT_EQ(info.winbottom, 25);
    EXPECT_EQ(info.attribute, 0x1E);  // the attribute stays
    EXPECT_EQ(pc_peekb(0x40, 0x49), 3);
    textmode(BW80);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 2);
    textmode(LASTMODE);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 3);
    textmode(LASTMODE);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 2);
}

TEST(Stdlib, ItoaFamilyInEveryRadix) {
    char b[80];
    EXPECT_STREQ(itoa(0, b, 10), "0");
    EXPECT_STREQ(itoa(-42, b, 10), "-42");
    EXPECT_STREQ(itoa(INT_MIN, b, 10), "-2147483648");
    EXPECT_STREQ(itoa(-1, b, 16), "ffffffff");  // other radixes take the bits unsigned
    EXPECT_STREQ(itoa(35, b, 36), "z");
    EXPECT_STREQ(itoa(5, b, 2), "101");
    EXPECT_STREQ(itoa(5, b, 1), "");  // a radix outside 2-36 gives nothing
    EXPECT_STREQ(ltoa(LONG_MIN, b, 10), std::to_string(LONG_MIN).c_str());
    EXPECT_STREQ(ltoa(-1L, b, 8), std::string(sizeof(long) == 8 ? "1777777777777777777777" : "37777777777").c_str());
    EXPECT_STREQ(ultoa(ULONG_MAX, b, 10), std::to_string(ULONG_MAX).c_str());
}

TEST(Stdlib, RandomStaysInItsRangeAndRandomizeSeeds) {
    pc_boot_headless();  // randomize reads the PC's clock
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int r = random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++seen[size_t(r)];
    }
    for (int n : seen) EXPECT_GT(n, 0);
    EXPECT_EQ(random(1), 0);
    srand(5);
    const int first = rand();
    randomize();
    srand(5);
    EXPECT_EQ(rand(), first);  // randomize is a seed of rand's, nothing of its own
}

TEST(String, CaseBlindComparisonsAndChangesInPlace) {
    EXPECT_EQ(stricmp("Hallo", "hALLO"), 0);
    EXPECT_LT(stricmp("abc", "ABD"), 0);
    EXPECT_GT(strcmpi("abd", "ABC"), 0);
    EXPECT_LT(stricmp("ab", "abc"), 0);
    EXPECT_EQ(strnicmp("ABCx", "abcy", 3), 0);
    EXPECT_NE(strnicmp("ABCx", "abcy", 4), 0);
    EXPECT_EQ(strnicmp("ab", "AB", 10), 0);  // stops at the end
    char s[] = "Gr\x81\xE1 Dich";          // code page 437: u-umlaut, sharp s stay
    EXPECT_STREQ(strupr(s), "GR\x81\xE1 DICH");
    EXPECT_STREQ(strlwr(s), "gr\x81\xE1 dich");
    char r[] = "abcde";
    EXPECT_STREQ(strrev(r), "edcba");
    char one[] = "x", none[] = "";
    EXPECT_STREQ(strrev(one), "x");
    EXPECT_STREQ(strrev(none), "");
    char t[] = "abcdef";
    EXPECT_STREQ(strnset(t, '*', 3), "***def");
    EXPECT_STREQ(strnset(t, '-', 20), "------");  // never past the end
    EXPECT_STREQ(strset(t, '+'), "++++++");
}

TEST(Math, Pow10) {
    EXPECT_EQ(pow10(0), 1.0);
    EXPECT_EQ(pow10(3), 1000.0);
    EXPECT_DOUBLE_EQ(pow10(-2), 0.01);
    struct exception e = {DOMAIN, nullptr, -1.0, 0.0, 0.0};
    EXPECT_EQ(e.type, 1);
}

}  // namespace
