// Window text: relative placement, the wrap of win_puts, win_println, the
// key reads at window positions and the press-any-key prompt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "quorvex.h"
#include "text_checks.h"

using text_checks::Screen;
using text_checks::differences;

namespace {

// The interior 11-29 by 6-11 of a window with corners (10, 5) and (30, 12),
// white on blue (attribute 1Fh), on a screen without a mouse pointer.
class WindowText : public ::testing::Test {
protected:
    void SetUp() override {
        host = &pc_boot_headless(text_checks::no_mouse());
        scr_init();
        ASSERT_EQ(win_open("HALLO", 10, 5, 30, 12, 15, 1, 1), 0);
        ASSERT_EQ(win_left, 11);
        ASSERT_EQ(win_right, 29);
        ASSERT_EQ(win_top, 6);
        ASSERT_EQ(win_bottom, 11);
    }
    HeadlessHost* host = nullptr;
};

struct Piece {
    int col, row, length;
};

struct WrapCase {
    const char* what;
    int start_col, start_row;  // cursor before win_puts
    std::string text;
    std::vector<Piece> pieces;  // where the text lands, in order
    int end_col, end_row;       // cursor after win_puts
};

const std::vector<WrapCase> wrap_cases = {
    {"forty characters from the interior corner", 11, 6, text_checks::sample_text(40),
     {{11, 6, 18}, {11, 7, 18}, {11, 8, 4}}, 11, 8},
    {"continuation rows start in the first row's column", 20, 6, text_checks::sample_text(20),
     {{20, 6, 9}, {20, 7, 9}, {20, 8, 2}}, 20, 8},
    {"a cursor on the right frame column skips its row", 29, 6, text_checks::sample_text(20),
     {{11, 7, 18}, {11, 8, 2}}, 11, 8},
    {"a cursor above and left of the window is pulled to its corner", 1, 1, text_checks::sample_text(5),
     {{11, 6, 5}}, 11, 6},
    {"a cursor below and right of the window runs onto the bottom frame", 60, 20, text_checks::sample_text(3),
     {{11, 12, 3}}, 11, 12},
    {"rows are not limited by the interior's bottom", 11, 10, text_checks::sample_text(50),
     {{11, 10, 18}, {11, 11, 18}, {11, 12, 14}}, 11, 12},
    {"a text that exactly fills a row", 11, 6, text_checks::sample_text(18), {{11, 6, 18}}, 11, 6},
    {"control characters are written as their glyphs", 11, 6, "\x01\n\r\t\x1b\x07", {{11, 6, 6}}, 11, 6},
};

// Names the case in test listings.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.what; }

class WindowTextWrap : public WindowText, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WindowTextWrap, WritesEachPieceWhereItBelongsAndNothingElse) {
    const WrapCase& c = GetParam();
    Screen want = Screen::of(*host);
    size_t used = 0;
    for (const Piece& piece : c.pieces) {
        want.put(piece.col, piece.row, c.text.substr(used, piece.length), 0x1F);
        used += piece.length;
    }
    ASSERT_EQ(used, c.text.size()) << "the case's pieces must cover its text";

    cur_goto(static_cast<int16_t>(c.start_col), static_cast<int16_t>(c.start_row));
    win_puts(c.text.c_str());

    EXPECT_EQ(differences(Screen::of(*host), want), "");
    EXPECT_EQ(cur_col(), c.end_col);
    EXPECT_EQ(cur_row(), c.end_row);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTextWrap, ::testing::ValuesIn(wrap_cases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST_F(WindowText, EmptyTextLeavesScreenAndCursorAlone) {
    const Screen before = Screen::of(*host);
    cur_goto(1, 1);
    win_puts("");
    EXPECT_EQ(differences(Screen::of(*host), before), "");
    EXPECT_EQ(cur_col(), 1);
    EXPECT_EQ(cur_row(), 1);
}

TEST_F(WindowText, GotoClampsToTheInteriorIncludingTheRightFrameColumn) {
    struct Case {
        int16_t col, row;
        int16_t want_col, want_row;
    };
    const Case cases[] = {
        {1, 1, 11, 6},   {5, 2, 15, 7},    {19, 6, 29, 11},       {100, 100, 29, 11},
        {0, 0, 11, 6},   {-5, 3, 11, 8},   {-32768, 32767, 11, 11}, {32767, -32768, 29, 6},
    };
    for (const Case& c : cases) {
        win_goto(c.col, c.row);
        EXPECT_EQ(cur_col(), c.want_col) << "win_goto(" << c.col << ", " << c.row << ")";
        EXPECT_EQ(cur_row(), c.want_row) << "win_goto(" << c.col << ", " << c.row << ")";
    }
}

TEST_F(WindowText, PrintlnGoesToColumnOneOfTheNextRow) {
    const Screen before = Screen::of(*host);
    cur_goto(15, 8);
    win_println("");
    EXPECT_EQ(differences(Screen::of(*host), before), "") << "an empty line writes nothing";
    EXPECT_EQ(cur_col(), 1);
    EXPECT_EQ(cur_row(), 9);

    // Column 1 lies outside the window; the next write is pulled to win_left.
    Screen want = before;
    want.put(11, 9, "abc", 0x1F);
    want.put(11, 10, "de", 0x1F);
    win_println("abc");
    EXPECT_EQ(cur_col(), 1);
    EXPECT_EQ(cur_row(), 10);
    win_puts("de");
    EXPECT_EQ(differences(Screen::of(*host), want), "");
}

// Interiors with fewer than two columns leave no room for a piece: win_puts
// returns without writing and without moving the cursor.
TEST_F(WindowText, NarrowInteriorsReturnWithoutWriting) {
    struct Bounds {
        int16_t x1, y1, x2, y2;
    };
    const Bounds narrow[] = {{10, 5, 12, 12}, {10, 5, 11, 12}, {0, 0, 0, 0}, {-1, -1, -1, -1}, {40, 5, 10, 12}};
    for (const Bounds& b : narrow) {
        win_set_interior(b.x1, b.y1, b.x2, b.y2);
        const Screen before = Screen::of(*host);
        cur_goto(20, 8);
        win_puts("text that finds no room");
        EXPECT_EQ(differences(Screen::of(*host), before), "") << "interior " << win_left << ".." << win_right;
        EXPECT_EQ(cur_col(), 20);
        EXPECT_EQ(cur_row(), 8);
    }
}

TEST(WindowTextBeforeAnyWindow, PutsReturnsWhileNoBoundsAreSet) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    ASSERT_EQ(win_right - win_left, 0);
    const Screen before = Screen::of(host);
    cur_goto(3, 3);
    win_puts("nothing");
    win_println("nothing");
    EXPECT_EQ(differences(Screen::of(host), before), "");
    EXPECT_EQ(cur_col(), 1) << "win_println still moves to the next row";
    EXPECT_EQ(cur_row(), 4);
}

TEST_F(WindowText, GetkeyWaitsAtTheClampedPositionAndReturnsTheCode) {
    int seen = 0;
    host->checkpoint([&] {
        ++seen;
        EXPECT_EQ(host->cursor_col(), 13);
        EXPECT_EQ(host->cursor_row(), 7);
    });
    host->key(0x2D, 'x');
    host->checkpoint([&] {
        ++seen;
        EXPECT_EQ(host->cursor_col(), 29) << "clamped to the right frame column";
        EXPECT_EQ(host->cursor_row(), 11);
    });
    host->press_key("F1");
    EXPECT_EQ(win_getkey_at(3, 2), 'x');
    EXPECT_EQ(win_getkey_at(50, 50), 59) << "an extended key gives its scan code";
    EXPECT_EQ(seen, 2);
}

TEST_F(WindowText, EchoWritesTheKeyAtTheClampedPosition) {
    Screen want = Screen::of(*host);
    want.put(29, 6, "q", 0x1F);
    bool seen = false;
    host->checkpoint([&] {
        seen = true;
        EXPECT_EQ(host->cursor_col(), 29);
        EXPECT_EQ(host->cursor_row(), 6);
    });
    host->key(0x10, 'q');
    EXPECT_EQ(win_echo_key_at(100, 1), 'q');
    EXPECT_TRUE(seen);
    EXPECT_EQ(differences(Screen::of(*host), want), "");
    EXPECT_EQ(cur_col(), 29);
    EXPECT_EQ(cur_row(), 6);
}

TEST(WaitAnyKey, WritesThePromptAtTheCursorAndWaitsWithTheCursorParked) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    ASSERT_EQ(win_open("HALLO", 10, 5, 48, 8, 15, 1, 1), 0);
    Screen want = Screen::of(host);
    want.put(11, 6, text_checks::any_key_prompt, 0x1F);
    bool seen = false;
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(differences(Screen::of(host), want), "");
        EXPECT_TRUE(host.cursor_col() > 80 || host.cursor_row() > 25) << "cursor parked off the screen";
    });
    host.press_key("Esc");
    EXPECT_EQ(wait_any_key(), 27);
    EXPECT_TRUE(seen);
}

}  // namespace
