// Colour painting of release 2.10: whole-byte and nibble routines, spans,
// the colour rule, relative starts and pointer hiding.
#include <gtest/gtest.h>

#include "core_checks.h"
#include "quorvex.h"
#include "text_checks.h"

using namespace core_checks;
using text_checks::Screen;

namespace {

HeadlessHost& start(DisplayKind display = DisplayKind::colour) {
    HeadlessHost& host = pc_boot_headless(with_display(display));
    fill_pattern(display == DisplayKind::mono ? 0xB000 : 0xB800);
    scr_init();
    return host;
}

TEST(PaintBar, RowOneYellowOnRedLeavesCharactersColoursAndCursor) {
    HeadlessHost& host = start();
    cur_goto(23, 1);
    Screen want = Screen::of(host);
    scr_paint_bar(1, 1, scr_cols, 0, 14, 4);
    for (int col = 1; col <= 80; ++col) want.attr(col, 1) = 0x4E;
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
    EXPECT_EQ(text_fg, 14);
    EXPECT_EQ(text_bg, 1);
    EXPECT_EQ(cur_col(), 23);
    EXPECT_EQ(cur_row(), 1);
    EXPECT_EQ(last_cell, cell_ptr(0xB800, 80, 1, true));
}

TEST(PaintBar, SpanFromColumn75RunsIntoTheNextRow) {
    HeadlessHost& host = start();
    Screen want = Screen::of(host);
    scr_paint_bar(75, 3, 10, 0, 15, 2);
    for (int col = 75; col <= 80; ++col) want.attr(col, 3) = 0x2F;
    for (int col = 1; col <= 4; ++col) want.attr(col, 4) = 0x2F;
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
    EXPECT_EQ(last_cell, cell_ptr(0xB800, 4, 4, true));
}

TEST(PaintBar, ColourRuleCases) {
    struct Case {
        const char* name;
        DisplayKind display;
        int16_t fg, bg;
        uint8_t attribute;
        uint8_t bright_after;
    };
    const Case cases[] = {
        {"background 12 gives 4", DisplayKind::colour, 1, 12, 0x41, 1},
        {"bright_ok 0: 16 + 7 - 8", DisplayKind::mono, 7, 1, 0x0F, 0},
        {"bright_ok 0, foreground 15 sets it", DisplayKind::mono, 15, 1, 0x1F, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start(c.display);
        text_fg = 5;
        text_bg = 13;
        scr_paint_bar(1, 2, 3, 0, c.fg, c.bg);
        for (int col = 1; col <= 3; ++col) EXPECT_EQ(host.attr_at(col, 2), c.attribute);
        EXPECT_EQ(bright_ok, c.bright_after);
        EXPECT_EQ(text_fg, 5) << "the colours are given back";
        EXPECT_EQ(text_bg, 13) << "unreduced";
    }
}

TEST(PaintBar, CountZeroOrNegativeChangesNoCell) {
    for (int16_t count : {0, -1, -32768}) {
        SCOPED_TRACE(count);
        HeadlessHost& host = pc_boot_headless(with_mouse());
        fill_pattern(0xB800);
        scr_init();
        cur_goto(9, 9);
        const Screen before = Screen::of(host);
        const FarPtr last = last_cell;
        scr_paint_bar(3, 3, count, 0, 1, 2);
        scr_paint_bg(3, 3, count, 0, 5);
        scr_paint_fg(3, 3, count, 0, 5);
        EXPECT_EQ(text_checks::differences(Screen::of(host), before), "")
            << "the pointer is shown again as before";
        EXPECT_EQ(last_cell, last);
        EXPECT_EQ(cur_col(), 9);
        EXPECT_EQ(cur_row(), 9);
    }
}

TEST(FillColors, WholeScreenAndOnlyItsArgumentIsReduced) {
    HeadlessHost& host = start(DisplayKind::mono);
    cur_goto(30, 20);
    text_bg = 9;
    scr_fill_colors(15, 12);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(host.attr_at(col, row), 0x4F) << col << "," << row;
    EXPECT_EQ(bright_ok, 1) << "stays 1 for later writes";
    EXPECT_EQ(text_bg, 9);
    EXPECT_EQ(cur_col(), 30);
    EXPECT_EQ(cur_row(), 20);
    EXPECT_EQ(last_cell, (FarPtr{0xB000, uint16_t(80 * 25 * 2 - 1)}));
}

TEST(FillColors, CoversScrColsTimesScrRowsCellsAt80ToARow) {
    PcSettings settings = without_mouse();
    settings.cols = 40;
    settings.rows = 25;
    pc_boot_headless(settings);
    fill_pattern(0xB800);
    scr_init();
    ASSERT_EQ(scr_cols, 40);
    const auto attribute = [](int cell) { return pc_peekb(0xB800, uint16_t(cell * 2 + 1)); };
    const uint8_t after_last = attribute(1000);
    scr_fill_colors(2, 1);
    EXPECT_EQ(attribute(0), 0x12);
    EXPECT_EQ(attribute(959), 0x12) << "column 80 of row 12";
    EXPECT_EQ(attribute(999), 0x12) << "the 1000th cell";
    EXPECT_EQ(attribute(1000), after_last);
}

TEST(NibbleRoutines, ChangeOneHalfOfEachAttribute) {
    struct Case {
        const char* name;
        void (*paint)();
        uint8_t (*expect)(uint8_t old);
    };
    const Case cases[] = {
        {"set_bg_all 12 sets the high nibble to C", [] { scr_set_bg_all(12); },
         [](uint8_t old) { return uint8_t((old & 0x0F) | 0xC0); }},
        {"set_bg_all 17 is truncated", [] { scr_set_bg_all(17); },
         [](uint8_t old) { return uint8_t((old & 0x0F) | 0x10); }},
        {"set_fg_all 18 carries into the background", [] { scr_set_fg_all(18); },
         [](uint8_t old) { return uint8_t((old & 0xF0) + 18); }},
        {"set_fg_all 3", [] { scr_set_fg_all(3); }, [](uint8_t old) { return uint8_t((old & 0xF0) | 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start();
        cur_goto(5, 6);
        const Screen before = Screen::of(host);
        c.paint();
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_EQ(host.attr_at(col, row), c.expect(before.attrs[(row - 1) * 80 + col - 1]))
                    << col << "," << row;
        EXPECT_EQ(host.char_at(1, 1), before.chars[0]);
        EXPECT_EQ(cur_col(), 5);
        EXPECT_EQ(bright_ok, 1);
    }
}

TEST(NibbleRoutines, SpansKeepTheOtherHalf) {
    HeadlessHost& host = start();
    Screen want = Screen::of(host);
    scr_paint_bg(79, 10, 3, 0, 12);
    scr_paint_fg(10, 11, 2, 0, 17);
    want.attr(79, 10) = uint8_t((want.attr(79, 10) & 0x0F) | 0xC0);
    want.attr(80, 10) = uint8_t((want.attr(80, 10) & 0x0F) | 0xC0);
    want.attr(1, 11) = uint8_t((want.attr(1, 11) & 0x0F) | 0xC0);
    want.attr(10, 11) = uint8_t((want.attr(10, 11) & 0xF0) + 17);
    want.attr(11, 11) = uint8_t((want.attr(11, 11) & 0xF0) + 17);
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
    EXPECT_EQ(text_bg, 1) << "the nibble routines apply no colour rule";
}

TEST(RelativeSpans, StartInsideTheTopWindowClampedToItsInterior) {
    HeadlessHost& host = start();
    ASSERT_EQ(win_open("", 10, 5, 30, 12, 15, 1, 0), 0);
    cur_goto(2, 2);
    scr_paint_bar(1, 1, 2, 1, 0, 7);
    EXPECT_EQ(host.attr_at(11, 6), 0x70);
    EXPECT_EQ(host.attr_at(12, 6), 0x70);
    EXPECT_EQ(host.attr_at(13, 6), 0x1F);
    scr_paint_bg(0, 0, 1, 1, 2);  // clamped to the top-left interior cell
    EXPECT_EQ(host.attr_at(11, 6), 0x20);
    scr_paint_fg(100, 100, 1, 1, 4);  // clamped to (win_right, win_bottom)
    EXPECT_EQ(host.attr_at(29, 11), 0x74);
    scr_paint_bar(1, 1, 1, 0x100, 0, 3);  // relative is tested in its low byte
    EXPECT_EQ(host.attr_at(1, 1), 0x30);
    EXPECT_EQ(cur_col(), 2);
    EXPECT_EQ(cur_row(), 2);
}

TEST(PaintPointer, HiddenOnceAroundTheWriteAndShownAgain) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    scr_paint_bar(35, 13, 10, 0, 14, 4);
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x4E)) << "drawn again over the new colours";
    host.move(1, 1);
    deliver(host);
    EXPECT_EQ(host.attr_at(41, 13), 0x4E) << "the new colours survive the move";
    scr_set_bg_all(2);
    EXPECT_EQ(host.attr_at(1, 1), under_pointer(0x27));
}

}  // namespace
