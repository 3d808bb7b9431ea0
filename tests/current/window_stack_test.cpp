// The window stack of release 2.10: geometry, frames, title, shadow, the
// saved area, the refusals with their messages, and pointer hiding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_checks.h"
#include "quorvex.h"
#include "text_checks.h"

using namespace core_checks;
using text_checks::Screen;

namespace {

// A booted 80 x 25 colour PC without a mouse, its screen filled with a
// pattern (attributes that are never 07h) and the library started with an
// empty window stack (a case of a table may follow one that left windows
// open on the previous PC).
HeadlessHost& start() {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_pattern(0xB800);
    scr_init();
    win_count = 0;
    win_set_interior(-1, -1, 1, 1);
    frame_style = 1;
    return host;
}

TEST(WindowOpen, HalloExampleCellByCell) {
    HeadlessHost& host = start();
    cur_goto(3, 20);
    Screen want = Screen::of(host);

    ASSERT_EQ(win_open("HALLO", 10, 5, 30, 12, 15, 1, 1), 0);

    // Frame in columns 10-29, rows 5-12, reverse colours 71h.
    want.put(10, 5, "\xDA" + std::string(18, '\xC4') + "\xBF", 0x71);
    want.put(12, 5, "HALLO", 0x71);
    for (int row = 6; row <= 11; ++row) {
        want.put(10, row, "\xB3", 0x71);
        want.put(11, row, std::string(18, ' '), 0x1F);
        want.put(29, row, "\xB3", 0x71);
    }
    want.put(10, 12, "\xC0" + std::string(18, '\xC4') + "\xD9", 0x71);
    // Shadow: attributes only, column 30 of rows 6-13 and row 13 from 11 to 30.
    for (int row = 6; row <= 13; ++row) want.attr(30, row) = 0x07;
    for (int col = 11; col <= 30; ++col) want.attr(col, 13) = 0x07;
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");

    EXPECT_EQ(win_count, 1);
    EXPECT_EQ(win_left, 11);
    EXPECT_EQ(win_top, 6);
    EXPECT_EQ(win_right, 29);
    EXPECT_EQ(win_bottom, 11);
    EXPECT_EQ(cur_col(), 11);
    EXPECT_EQ(cur_row(), 6);
    EXPECT_EQ(text_fg, 15);
    EXPECT_EQ(text_bg, 1);
    const WindowRecord& w = win_table[0];
    EXPECT_EQ(w.area_left, 10);
    EXPECT_EQ(w.area_top, 5);
    EXPECT_EQ(w.area_right, 31);
    EXPECT_EQ(w.area_bottom, 13);
    EXPECT_EQ(w.prev_col, 3);
    EXPECT_EQ(w.prev_row, 20);
    EXPECT_EQ(w.prev_fg, 14);
    EXPECT_EQ(w.prev_bg, 1);
    EXPECT_EQ(w.prev_left + w.prev_top + w.prev_right + w.prev_bottom, 0);
}

TEST(WindowClose, PutsBackCellsCursorColoursAndKeepsTheLastInterior) {
    HeadlessHost& host = start();
    cur_goto(3, 20);
    text_fg = 2;
    text_bg = 12;  // kept as it was, not reduced, by the round trip
    const Screen before = Screen::of(host);

    ASSERT_EQ(win_open("HALLO", 10, 5, 30, 12, 15, 1, 1), 0);
    cur_goto(11, 6);
    scr_puts("inside");
    EXPECT_EQ(win_close(win_count), 0);

    EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(cur_col(), 3);
    EXPECT_EQ(cur_row(), 20);
    EXPECT_EQ(text_fg, 2);
    EXPECT_EQ(text_bg, 12);
    // The only window closed: its interior stays the current one.
    EXPECT_EQ(win_left, 11);
    EXPECT_EQ(win_top, 6);
    EXPECT_EQ(win_right, 29);
    EXPECT_EQ(win_bottom, 11);
}

TEST(WindowClose, NestedWindowsComeOffInOrderAndGiveBackTheirBounds) {
    HeadlessHost& host = start();
    const Screen s0 = Screen::of(host);
    ASSERT_EQ(win_open("A", 5, 3, 50, 20, 7, 4, 1), 0);
    const Screen s1 = Screen::of(host);
    ASSERT_EQ(win_open("B", 20, 8, 70, 22, 0, 3, 1), 0);
    EXPECT_EQ(win_table[1].prev_left, 6);
    EXPECT_EQ(win_table[1].prev_bottom, 19);

    EXPECT_EQ(win_close(2), 0);
    EXPECT_EQ(text_checks::differences(Screen::of(host), s1), "");
    EXPECT_EQ(win_left, 6);
    EXPECT_EQ(win_top, 4);
    EXPECT_EQ(win_right, 49);
    EXPECT_EQ(win_bottom, 19);
    EXPECT_EQ(text_fg, 7);
    EXPECT_EQ(text_bg, 4);
    EXPECT_EQ(win_close(1), 0);
    EXPECT_EQ(text_checks::differences(Screen::of(host), s0), "");
}

TEST(WindowOpen, RightEdgeAtLastColumnGetsNoShadow) {
    HeadlessHost& host = start();
    const Screen before = Screen::of(host);
    ASSERT_EQ(win_open("HALLO", 10, 5, 80, 12, 15, 1, 1), 0);
    EXPECT_EQ(win_table[0].area_right, 80);
    EXPECT_EQ(win_table[0].area_bottom, 12);
    const Screen after = Screen::of(host);
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(after.attrs[12 * 80 + col - 1], before.attrs[12 * 80 + col - 1]) << "row 13, column " << col;
    }
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(host.attr_at(80, row), before.attrs[(row - 1) * 80 + 79]) << "column 80, row " << row;
    EXPECT_EQ(host.char_at(79, 5), 0xBF);
    EXPECT_EQ(win_close(1), 0);
    EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
}

TEST(WindowOpen, BottomAtLastRowSavesNoExtraRow) {
    HeadlessHost& host = start();
    const Screen before = Screen::of(host);
    ASSERT_EQ(win_open("", 1, 20, 40, 25, 15, 1, 1), 0);
    EXPECT_EQ(win_table[0].area_right, 40);
    EXPECT_EQ(win_table[0].area_bottom, 25);
    EXPECT_EQ(host.attr_at(40, 21), before.attrs[20 * 80 + 39]) << "no shadow";
    EXPECT_EQ(win_close(1), 0);
    EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
}

TEST(WindowOpen, ShadowFlagTestsTheLowByteAndTheAreaIsEnlargedAnyway) {
    for (int16_t shadow : {0, 2, 0x100, 0x0201}) {
        SCOPED_TRACE(shadow);
        HeadlessHost& host = start();
        const Screen before = Screen::of(host);
        ASSERT_EQ(win_open("", 10, 5, 30, 12, 15, 1, shadow), 0);
        EXPECT_EQ(win_table[0].area_right, 31);
        EXPECT_EQ(win_table[0].area_bottom, 13);
        const bool shaded = (shadow & 0xFF) == 1;
        EXPECT_EQ(host.attr_at(30, 13) == 0x07, shaded);
        if (!shaded) {
            EXPECT_EQ(host.attr_at(30, 13), before.attrs[12 * 80 + 29]);
        }
    }
}

TEST(WindowOpen, OutsideTheScreenNothingIsDrawnButTheWindowCounts) {
    struct Case {
        const char* name;
        int16_t x1, y1, x2, y2;
    };
    const Case cases[] = {{"x1 = 0", 0, 5, 20, 10}, {"y1 = 0", 5, 0, 20, 10}, {"both negative", -3, -2, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start();
        cur_goto(44, 22);
        const Screen before = Screen::of(host);
        ASSERT_EQ(win_open("T", c.x1, c.y1, c.x2, c.y2, 15, 1, 1), 0);
        EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(win_table[0].area_left, c.x1);
        EXPECT_EQ(win_table[0].area_right, c.x2 + 1);
        EXPECT_EQ(win_left, c.x1 + 1);
        EXPECT_EQ(win_bottom, c.y2 - 1);
        EXPECT_EQ(cur_col(), 44);
        EXPECT_EQ(cur_row(), 22);
        EXPECT_EQ(text_fg, 14);
        EXPECT_EQ(text_bg, 1);

        // Anything drawn into the saved area goes when the window closes.
        cur_goto(int16_t(c.x1 < 0 ? 1 : c.x1 + 1), int16_t(c.y1 < 0 ? 1 : c.y1 + 1));
        scr_puts("over");
        EXPECT_EQ(win_close(1), 0);
        EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
    }
}

TEST(WindowOpen, FrameStyles) {
    struct Case {
        int16_t style;
        const char* pieces;  // top left, top, top right, left, right, bottom left, bottom, bottom right
    };
    const Case cases[] = {
        {1, "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9"},
        {3, "\xDD\xDC\xDE\xDD\xDE\xDD\xDF\xDE"},
        {2, "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC"},
        {0, "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC"},
        {-1, "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HeadlessHost& host = start();
        frame_style = c.style;
        ASSERT_EQ(win_open("", 2, 2, 7, 6, 15, 1, 0), 0);
        const auto piece = [&](int i) { return uint8_t(c.pieces[i]); };
        EXPECT_EQ(host.char_at(2, 2), piece(0));
        for (int col = 3; col <= 5; ++col) EXPECT_EQ(host.char_at(col, 2), piece(1));
        EXPECT_EQ(host.char_at(6, 2), piece(2));
        for (int row = 3; row <= 5; ++row) {
            EXPECT_EQ(host.char_at(2, row), piece(3));
            EXPECT_EQ(host.char_at(6, row), piece(4));
        }
        EXPECT_EQ(host.char_at(2, 6), piece(5));
        for (int col = 3; col <= 5; ++col) EXPECT_EQ(host.char_at(col, 6), piece(6));
        EXPECT_EQ(host.char_at(6, 6), piece(7));
        EXPECT_EQ(frame_style, c.style) << "the library never writes it";
    }
}

TEST(WindowOpen, NarrowestWindowPutsTheRightCornerOverTheLeft) {
    HeadlessHost& host = start();
    const uint8_t right_of = host.char_at(11, 5);
    ASSERT_EQ(win_open("", 10, 5, 11, 8, 15, 1, 0), 0);
    EXPECT_EQ(host.char_at(10, 5), 0xBF);
    EXPECT_EQ(host.char_at(10, 6), 0xB3);
    EXPECT_EQ(host.char_at(10, 8), 0xD9);
    EXPECT_EQ(host.char_at(11, 5), right_of);
}

TEST(WindowOpen, TitleOfTheFullWidthRunsPastTheCorner) {
    HeadlessHost& host = start();
    ASSERT_EQ(win_open("ABCDE", 10, 5, 15, 8, 15, 1, 0), 0);
    EXPECT_EQ(chars_at(host, 12, 5, 5), "ABCDE");
    EXPECT_EQ(host.attr_at(16, 5), 0x71);
    EXPECT_EQ(win_open("ABCDEF", 10, 5, 15, 8, 15, 1, 0), 3);
    EXPECT_EQ(win_count, 1);
}

TEST(WindowOpen, RefusalsShowTheirMessageAndChangeNothingElse) {
    struct Case {
        const char* name;
        const char* title;
        int16_t x1, y1, x2, y2;
        int16_t code;
        const char* message;
    };
    const Case cases[] = {
        {"x2 = x1", "", 10, 5, 10, 12, 1, "Window Size Error : X-End less or equal X-Start"},
        {"x2 < x1", "", 10, 5, 3, 12, 1, "Window Size Error : X-End less or equal X-Start"},
        {"y2 = y1", "", 10, 5, 30, 5, 2, "Window Size Error : Y-End less or equal Y-Start"},
        {"both wrong: x first", "", 10, 5, 9, 4, 1, "Window Size Error : X-End less or equal X-Start"},
        {"title too long", "ABCDEFGHIJKLMNOPQRSTU", 10, 5, 30, 12, 3, "Window Definition Error : Text to big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start();
        cur_goto(7, 7);
        text_bg = 9;
        bright_ok = 0;
        Screen want = Screen::of(host);
        EXPECT_EQ(win_open(c.title, c.x1, c.y1, c.x2, c.y2, 15, 1, 1), c.code);
        want.put(1, 25, c.message, 0x74);
        EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(text_fg, 14);
        EXPECT_EQ(text_bg, 9);
        EXPECT_EQ(bright_ok, 1);
        EXPECT_EQ(cur_col(), 1);
        EXPECT_EQ(cur_row(), 25);
    }
}

TEST(WindowOpen, The50thWindowOpensAndThe51stIsRefused) {
    HeadlessHost& host = start();
    for (int k = 1; k <= 50; ++k) {
        ASSERT_EQ(win_open("", int16_t(k), 2, int16_t(k + 20), 10, 15, 1, 1), 0) << k;
    }
    EXPECT_EQ(win_count, 50);
    const WindowRecord last = win_table[49];
    EXPECT_EQ(win_open("", 1, 1, 10, 10, 15, 1, 1), 4);
    EXPECT_EQ(chars_at(host, 1, 25, 49), "Window Allocation Error : To many Windows defined");
    EXPECT_EQ(win_count, 50);
    EXPECT_EQ(std::memcmp(&win_table[49], &last, sizeof last), 0);
    for (int k = 50; k >= 1; --k) ASSERT_EQ(win_close(win_count), 0) << k;
}

TEST(WindowClose, RefusesUnknownAndNonTopHandles) {
    struct Case {
        int16_t handle;
        int16_t code;
        const char* message;
    };
    const Case cases[] = {
        {0, 6, "Window Error : Close not possible - Window not defined"},
        {-1, 6, "Window Error : Close not possible - Window not defined"},
        {3, 6, "Window Error : Close not possible - Window not defined"},
        {1, 7, "Window Error : Close not possible - Not the last Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        HeadlessHost& host = start();
        ASSERT_EQ(win_open("A", 5, 3, 50, 20, 7, 4, 1), 0);
        ASSERT_EQ(win_open("B", 20, 8, 70, 22, 0, 3, 1), 0);
        Screen want = Screen::of(host);
        EXPECT_EQ(win_close(c.handle), c.code);
        want.put(1, 25, c.message, 0x74);
        EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
        EXPECT_EQ(win_count, 2);
        EXPECT_EQ(win_left, 21);
        EXPECT_EQ(text_fg, 0);
        EXPECT_EQ(text_bg, 3);
    }
    HeadlessHost& host = start();
    (void)host;
    EXPECT_EQ(win_close(1), 6) << "nothing open";
}

TEST(StatusError, WritesOnTheBottomLineAndPutsTheColoursBack) {
    HeadlessHost& host = start();
    text_fg = 3;
    text_bg = 12;
    bright_ok = 0;
    scr_status_error("0123456789", 15, 9);
    EXPECT_EQ(host.attr_at(1, 25), 0x1F) << "background 9 reduced to 1 for the write";
    EXPECT_EQ(text_fg, 3);
    EXPECT_EQ(text_bg, 12);
    EXPECT_EQ(bright_ok, 1);
    EXPECT_EQ(cur_col(), 1);
    EXPECT_EQ(cur_row(), 25);

    scr_status_error("abc", 4, 7);
    EXPECT_EQ(chars_at(host, 1, 25, 10), "abc3456789");
    EXPECT_EQ(host.attr_at(3, 25), 0x74);
    EXPECT_EQ(host.attr_at(4, 25), 0x1F) << "the tail of the longer message stays";
}

TEST(WindowClear, BlanksTheInteriorButNotTheRightFrameColumn) {
    HeadlessHost& host = start();
    win_set_interior(4, 4, 9, 7);  // columns 5-8, rows 5-6
    EXPECT_EQ(win_left, 5);
    EXPECT_EQ(win_right, 8);
    Screen want = Screen::of(host);
    text_fg = 2;
    text_bg = 11;
    cur_goto(60, 20);
    win_clear();
    for (int row = 5; row <= 6; ++row) want.put(5, row, "   ", 0x32);
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
    EXPECT_EQ(text_bg, 3);
    EXPECT_EQ(cur_col(), 60);
    EXPECT_EQ(last_cell, cell_ptr(0xB800, 7, 6, true));
}

// The 8000h bytes of the text video window at seg.
std::vector<uint8_t> video_window(uint16_t seg) {
    std::vector<uint8_t> bytes(0x8000);
    for (uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = pc_peekb(seg, uint16_t(i));
    return bytes;
}

// A program may point video_seg at ordinary memory (here a block of its
// own): the window is drawn there and taken back exactly as at B800h, and
// last_cell ends on the same offset.
TEST(WindowOpen, VideoSegmentInConventionalMemoryDrawsAsTheAdapterDoes) {
    struct Drawn {
        std::vector<uint8_t> open, closed, before;
        FarPtr last_open, last_closed;
    };
    struct Case {
        const char* name;
        int16_t x1, y1, x2, y2, fg, bg;
        bool restores;  // false: pieces land outside the saved area and stay
    };
    const Case cases[] = {
        {"past the screen's edges", 70, 20, 95, 26, 14, 12, true},
        {"bottom edge past the end of the video window", 50, 200, 90, 205, 15, 1, true},
        {"columns past 256 wrap the cursor", 240, 3, 270, 8, 7, 1, false},
        {"frame background far above 7, brought down piece by piece", 10, 4, 30, 9, 200, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw_at = [&c](uint16_t seg) {
            start();
            fill_pattern(seg);
            video_seg = seg;
            Drawn d;
            d.before = video_window(seg);
            cur_goto(4, 3);
            EXPECT_EQ(win_open("Title", c.x1, c.y1, c.x2, c.y2, c.fg, c.bg, 1), 0);
            d.open = video_window(seg);
            d.last_open = last_cell;
            EXPECT_EQ(win_close(win_count), 0);
            d.closed = video_window(seg);
            d.last_closed = last_cell;
            return d;
        };
        const Drawn adapter = draw_at(0xB800);
        const Drawn memory = draw_at(0x3000);
        EXPECT_TRUE(memory.open == adapter.open);
        EXPECT_FALSE(adapter.open == adapter.before);
        EXPECT_TRUE(memory.closed == adapter.closed);
        EXPECT_EQ(adapter.closed == adapter.before, c.restores);
        EXPECT_EQ(memory.last_open.off, adapter.last_open.off);
        EXPECT_EQ(memory.last_closed.off, adapter.last_closed.off);
        EXPECT_EQ(memory.last_closed.seg, 0x3000);
    }
}

TEST(WindowPointer, OpenAndCloseUnderTheShownPointer) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    ASSERT_EQ(host.attr_at(41, 13), under_pointer(0x07));
    ASSERT_EQ(win_open("W", 30, 10, 50, 16, 15, 1, 1), 0);
    EXPECT_EQ(host.char_at(41, 13), ' ');
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x1F)) << "shown again over the blank interior";
    ASSERT_EQ(win_close(1), 0);
    EXPECT_EQ(host.char_at(41, 13), '.');
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x07));
    host.move(1, 1);
    deliver(host);
    for (int row = 1; row <= 25; ++row)
        for (int col = 2; col <= 80; ++col) {
            ASSERT_EQ(host.char_at(col, row), '.') << col << "," << row;
            ASSERT_EQ(host.attr_at(col, row), 0x07) << col << "," << row;
        }
}

}  // namespace
