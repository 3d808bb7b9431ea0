// Screen state, start-up, the attribute rule, the cursor and direct text
// output of release 2.10.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bios_data_area.h"
#include "core_checks.h"
#include "quorvex.h"

using namespace core_checks;

namespace {

TEST(ScreenInit, PicksSegmentColoursAndMonochromeFlagPerDisplay) {
    struct Case {
        const char* name;
        DisplayKind display;
        uint16_t seg;
        int16_t fg, bg;
        uint8_t mono, bright;
        bool ega_call;
    };
    const Case cases[] = {
        {"colour", DisplayKind::colour, 0xB800, 14, 1, 0, 1, true},
        {"mode 7", DisplayKind::mono, 0xB000, 15, 0, 1, 0, false},
        {"EGA reporting a mono display", DisplayKind::ega_mono, 0xB800, 15, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_boot_headless(with_display(c.display));
        cur_goto(7, 9);
        regs.x.bx = 0x1234;  // the mode call leaves BL alone; the EGA call sends 10h
        scr_init();
        EXPECT_EQ(video_seg, c.seg);
        EXPECT_EQ(video_off, 0);
        EXPECT_EQ(last_cell, (FarPtr{c.seg, 0}));
        EXPECT_EQ(text_fg, c.fg);
        EXPECT_EQ(text_bg, c.bg);
        EXPECT_EQ(mono_display, c.mono);
        EXPECT_EQ(bright_ok, c.bright);
        EXPECT_EQ(regs.h.bl != 0x34, c.ega_call) << "EGA information call made";
        EXPECT_EQ(scr_cols, 80);
        EXPECT_EQ(scr_rows, 25);
        EXPECT_EQ(mouse_present, 0);
        EXPECT_EQ(cur_col(), 7) << "scr_init leaves the cursor alone";
        EXPECT_EQ(cur_row(), 9);
    }
}

TEST(ScreenInit, GeometryComesFromTheBiosDataArea) {
    PcSettings settings = without_mouse();
    settings.cols = 64;
    settings.rows = 20;
    pc_boot_headless(settings);
    scr_init();
    EXPECT_EQ(scr_cols, 64);
    EXPECT_EQ(scr_rows, 20);

    // A changed data area is read again.
    pc_pokeb(bda::segment, bda::video_cols, 40);
    pc_pokeb(bda::segment, bda::video_rows_minus_1, 42);
    scr_read_geometry();
    EXPECT_EQ(scr_cols, 40);
    EXPECT_EQ(scr_rows, 43);
}

TEST(ScreenInit, DetectsTheMouseAndShowsThePointer) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    EXPECT_EQ(mouse_present, 1);
    EXPECT_EQ(mou_class, 2);
    // The reset centres the pointer: cell (41, 13) of 80 x 25.
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x07));
    EXPECT_EQ(host.attr_at(40, 13), 0x07);

    // Called again, it resets the colours and detects once more.
    text_fg = 3;
    text_bg = 5;
    mouse_present = 0;
    scr_init();
    EXPECT_EQ(text_fg, 14);
    EXPECT_EQ(text_bg, 1);
    EXPECT_EQ(mouse_present, 1);
}

// The attribute rule, seen through scr_puts.
TEST(AttributeRule, BuildsTheByteOncePerCallAndStoresTheBackgroundBack) {
    struct Case {
        const char* name;
        int16_t fg, bg;
        uint8_t bright_before;
        uint8_t attribute;
        int16_t bg_after;
        uint8_t bright_after;
    };
    const Case cases[] = {
        {"default yellow on blue", 14, 1, 1, 0x1E, 1, 1},
        {"background 15 becomes 7", 15, 15, 1, 0x7F, 7, 1},
        {"background 20 is reduced once only", 15, 20, 1, 0xCF, 12, 1},
        {"bright_ok 0: 8 less, modulo 256", 7, 0, 0, 0xFF, 0, 0},
        {"bright_ok 0: 16 + 7 - 8", 7, 1, 0, 0x0F, 1, 0},
        {"foreground above 7 sets bright_ok", 9, 0, 0, 0x09, 0, 1},
        {"foreground 8 sets it too", 8, 2, 0, 0x28, 2, 1},
        {"negative background stays", 2, -1, 1, 0xF2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless(without_mouse());
        scr_init();
        text_fg = c.fg;
        text_bg = c.bg;
        bright_ok = c.bright_before;
        cur_goto(3, 4);
        scr_puts("ab");
        EXPECT_EQ(host.attr_at(3, 4), c.attribute);
        EXPECT_EQ(host.attr_at(4, 4), c.attribute);
        EXPECT_EQ(text_bg, c.bg_after);
        EXPECT_EQ(text_fg, c.fg);
        EXPECT_EQ(bright_ok, c.bright_after);
    }
}

TEST(AttributeRule, AppliesAlsoWhenNothingIsWritten) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    scr_init();
    const uint8_t before = host.attr_at(1, 1);
    text_fg = 9;
    text_bg = 9;
    bright_ok = 0;
    cur_goto(1, 1);
    scr_puts("");
    EXPECT_EQ(text_bg, 1);
    EXPECT_EQ(bright_ok, 1);
    EXPECT_EQ(host.attr_at(1, 1), before);
}

TEST(AttributeRule, BrightOkStaysOnAfterTheFirstBrightWriteOnMode7) {
    HeadlessHost& host = pc_boot_headless(with_display(DisplayKind::mono));
    scr_init();
    ASSERT_EQ(bright_ok, 0);
    text_fg = 7;
    text_bg = 0;
    cur_goto(1, 1);
    scr_puts("a");
    EXPECT_EQ(host.attr_at(1, 1), 0xFF);
    text_fg = 15;
    scr_puts("a");
    text_fg = 7;
    scr_puts("a");
    EXPECT_EQ(host.attr_at(1, 1), 0x07);
    EXPECT_EQ(pc_peekb(0xB000, 1), 0x07) << "mode 7 writes go to B000h";
}

TEST(ScreenClear, BlanksEveryCellGreyOnBlackWhateverTheColours) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_pattern(0xB800);
    scr_init();
    text_fg = 15;
    text_bg = 1;
    cur_goto(12, 7);
    scr_clear();
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            ASSERT_EQ(host.char_at(col, row), ' ') << col << "," << row;
            ASSERT_EQ(host.attr_at(col, row), 0x07) << col << "," << row;
        }
    EXPECT_EQ(text_fg, 15);
    EXPECT_EQ(text_bg, 1);
    EXPECT_EQ(host.cursor_col(), 12);
    EXPECT_EQ(host.cursor_row(), 7);
}

TEST(ScreenClear, LeavesThePointerShown) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    scr_clear();  // through the BIOS: the pointer is neither hidden nor shown
    host.move(5, 5);
    deliver(host);
    EXPECT_EQ(host.attr_at(5, 5), under_pointer(0x07)) << "the pointer is still shown";
}

TEST(CursorShape, SendsTheScanLinesOfEachShape) {
    pc_boot_headless(without_mouse());
    scr_init();
    struct Case {
        int16_t shape;
        uint8_t start, end;
    };
    const Case cases[] = {{0, 0x10, 0x00}, {1, 0x07, 0x07}, {2, 0x00, 0x07}, {3, 0x06, 0x07}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        cur_shape(c.shape);
        EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_start_line), c.start);
        EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_end_line), c.end);
    }
    // Another number still makes the call, with the lines regs holds.
    regs.h.ch = 0x02;
    regs.h.cl = 0x05;
    cur_shape(9);
    EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_start_line), 0x02);
    EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_end_line), 0x05);
}

TEST(Cursor, RoundTripsAndParksOffTheScreen) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    scr_init();
    const int16_t places[][2] = {{1, 1}, {80, 25}, {37, 12}, {256, 256}};
    for (const auto& p : places) {
        cur_goto(p[0], p[1]);
        EXPECT_EQ(cur_col(), p[0]);
        EXPECT_EQ(cur_row(), p[1]);
    }
    cur_goto(0, 0);
    EXPECT_EQ(pc_peekw(bda::segment, bda::cursor_pos), 0xFFFF) << "row 255, column 255";
    EXPECT_EQ(cur_col(), 256);
    EXPECT_EQ(cur_row(), 256);
    EXPECT_GT(host.cursor_col(), 80);
    // Taken modulo 256.
    cur_goto(258, 259);
    EXPECT_EQ(cur_col(), 2);
    EXPECT_EQ(cur_row(), 3);
}

TEST(TextOutput, WritesAtTheCursorInTheCurrentColoursAndLeavesTheCursor) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    cur_goto(5, 2);
    scr_puts("Hallo");
    EXPECT_EQ(chars_at(host, 5, 2, 5), "Hallo");
    for (int col = 5; col <= 9; ++col) EXPECT_EQ(host.attr_at(col, 2), 0x1E);
    EXPECT_EQ(host.attr_at(10, 2), 0x07);
    EXPECT_EQ(cur_col(), 5);
    EXPECT_EQ(cur_row(), 2);
    EXPECT_EQ(last_cell, cell_ptr(0xB800, 9, 2, true));
}

TEST(TextOutput, RunsOnPastColumn80IntoTheNextRow) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    cur_goto(75, 3);
    scr_puts("0123456789");
    EXPECT_EQ(chars_at(host, 75, 3, 6), "012345");
    EXPECT_EQ(chars_at(host, 1, 4, 5), "6789 ");
    EXPECT_EQ(host.attr_at(4, 4), 0x1E);
    EXPECT_EQ(host.attr_at(5, 4), 0x07);
    EXPECT_EQ(host.cursor_col(), 75);
    EXPECT_EQ(host.cursor_row(), 3);
}

TEST(TextOutput, StopsAtTheEndOfTheVideoWindow) {
    pc_boot_headless(without_mouse());
    scr_init();
    const uint8_t beyond = pc_peekb(0xB800, 0x8000);
    // Row 205 starts 64 cells before the end of the 32 KiB window.
    cur_goto(1, 205);
    const std::string text(100, 'W');
    scr_puts(text.c_str());
    EXPECT_EQ(pc_peekb(0xB800, 0x7FFE), 'W');
    EXPECT_EQ(pc_peekb(0xB800, 0x7FFF), 0x1E);
    EXPECT_EQ(pc_peekb(0xB800, 0x8000), beyond);
    EXPECT_EQ(last_cell, (FarPtr{0xB800, 0x7FFF}));

    // At the parked cursor (column and row 256) nothing lies inside the window.
    const FarPtr before = last_cell;
    const uint16_t parked = uint16_t((255 * 80 + 255) * 2);
    const uint8_t parked_byte = pc_peekb(0xB800, parked);
    cur_goto(0, 0);
    scr_puts("parked");
    EXPECT_EQ(last_cell, before);
    EXPECT_EQ(pc_peekb(0xB800, parked), parked_byte);
}

TEST(TextOutput, PutlineGoesToTheSameColumnOfTheNextRow) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    scr_init();
    cur_goto(10, 24);
    scr_putline("one");
    scr_putline("two");
    EXPECT_EQ(chars_at(host, 10, 24, 3), "one");
    EXPECT_EQ(chars_at(host, 10, 25, 3), "two");
    EXPECT_EQ(cur_col(), 10);
    EXPECT_EQ(cur_row(), 26) << "the row is not limited to the screen";
}

// Pointer hiding around direct writes, seen through the pointer that the
// driver draws into video memory.
TEST(PointerHiding, AWriteUnderTheShownPointerSurvivesTheNextMove) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    ASSERT_EQ(host.attr_at(41, 13), under_pointer(0x07));

    cur_goto(40, 13);
    scr_puts("XYZ");
    EXPECT_EQ(host.char_at(41, 13), 'Y');
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x1E)) << "the pointer is drawn again over the write";
    EXPECT_EQ(host.attr_at(40, 13), 0x1E);

    host.move(10, 10);
    deliver(host);
    EXPECT_EQ(host.char_at(41, 13), 'Y');
    EXPECT_EQ(host.attr_at(41, 13), 0x1E);
    EXPECT_EQ(host.attr_at(10, 10), under_pointer(0x07));
}

TEST(PointerHiding, HidesNestAroundTheWrite) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    mou_show(0);
    EXPECT_EQ(host.attr_at(41, 13), 0x07);
    cur_goto(41, 13);
    scr_puts("Q");
    EXPECT_EQ(host.attr_at(41, 13), 0x1E) << "scr_puts' own show must not show the pointer";
    mou_show(1);
    EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x1E));
}

}  // namespace
