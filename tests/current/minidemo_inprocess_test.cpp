// minidemo run inside the test process, so that checkpoints can look at what
// a screen dump does not show: attributes, the pointer, the cursor shape and
// position, and the driver after the program has ended.
#include <gtest/gtest.h>

#include "bios_data_area.h"
#include "quorvex.h"
#include "text_checks.h"

// The program itself, its entry renamed so that the test can call it.
#define main minidemo_main
#include "../../demos/minidemo/minidemo.cpp"
#undef main

namespace {

uint8_t cursor_start_line() { return pc_peekb(bda::segment, bda::cursor_start_line); }
uint8_t cursor_end_line() { return pc_peekb(bda::segment, bda::cursor_end_line); }

TEST(MinidemoInProcess, WindowColoursCursorAndTheDriverAfterTheEnd) {
    HeadlessHost& host = pc_boot_headless(PcSettings{});
    cur_goto(5, 10);  // the start cell
    const uint8_t blank_attr = host.attr_at(1, 2);
    int checks = 0;

    host.checkpoint([&] {
        ++checks;
        for (size_t i = 0; i < sizeof prompt_text - 1; ++i) {
            EXPECT_EQ(host.char_at(5 + static_cast<int>(i), 10), static_cast<uint8_t>(prompt_text[i]));
            EXPECT_EQ(host.attr_at(5 + static_cast<int>(i), 10), 0x1E);
        }
        EXPECT_EQ(cursor_start_line(), 0x10) << "cursor hidden while the demo runs";
        EXPECT_EQ(cursor_end_line(), 0x00);
    });
    host.click(41, 3);
    host.checkpoint([&] {
        ++checks;
        EXPECT_EQ(win_count, 1);
        // Frame in the window's colours swapped (1 on 15 -> 71h), interior
        // white on blue, shadow 07h; the pointer, which stood on the frame's
        // corner, is hidden while the window waits.
        EXPECT_EQ(host.char_at(41, 3), 0xDA);
        EXPECT_EQ(host.attr_at(41, 3), 0x71);
        EXPECT_EQ(host.attr_at(78, 6), 0x71);
        EXPECT_EQ(host.attr_at(42, 4), 0x1F);
        EXPECT_EQ(host.attr_at(77, 5), 0x1F);
        EXPECT_EQ(host.attr_at(79, 4), 0x07);
        EXPECT_EQ(host.attr_at(42, 7), 0x07);
        EXPECT_TRUE(host.cursor_col() > 80 || host.cursor_row() > 25) << "cursor parked";
    });
    host.press_key("Esc");
    host.checkpoint([&] {
        ++checks;
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(host.char_at(41, 3), ' ');
        EXPECT_EQ(host.attr_at(42, 4), blank_attr) << "the cells beneath came back";
        EXPECT_NE(host.attr_at(41, 3), blank_attr) << "the pointer is shown again where it stood";
    });
    host.press_key("Esc");

    EXPECT_EQ(minidemo_main(), 0);
    EXPECT_EQ(checks, 3);

    for (size_t i = 0; i < sizeof closing_text - 1; ++i) {
        EXPECT_EQ(host.char_at(5 + static_cast<int>(i), 10), static_cast<uint8_t>(closing_text[i]));
    }
    EXPECT_EQ(cursor_start_line(), 0x06) << "the usual two-line cursor";
    EXPECT_EQ(cursor_end_line(), 0x07);
    EXPECT_EQ(host.cursor_col(), 5) << "the cursor stays at the start cell";
    EXPECT_EQ(host.cursor_row(), 10);
    EXPECT_EQ(host.attr_at(41, 3), blank_attr) << "the pointer is hidden";

    // The program has ended: a click must not reach hallo_handler any more
    // (it would open a window and wait for a key the script does not have).
    const text_checks::Screen before = text_checks::Screen::of(host);
    host.click(20, 15);
    for (int i = 0; i < 4; ++i) pc_clock();
    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(text_checks::differences(text_checks::Screen::of(host), before), "");
}

}  // namespace
