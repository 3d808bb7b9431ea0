// Release 1.00 where it differs from 2.10 in the screen core, the mouse
// layer and the window stack: no mouse detection in scr_init, no pointer
// hiding, detection that counts button code 0000h as absent, mou_goto from
// the status variables, 500 windows, and the default event routine.
#include <gtest/gtest.h>

#include <string>

#include "core_checks.h"
#include "quorvex.h"
#include "text_checks.h"

using namespace core_checks;
using text_checks::Screen;

// Release 1.00 defines the flag without declaring it; it must stay untouched.
extern uint8_t mouse_present;

namespace {

static_assert(earlier_release, "these tests link release 1.00");

TEST(EarlierInit, LooksForNoMouse) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    EXPECT_EQ(video_seg, 0xB800);
    EXPECT_EQ(text_fg, 14);
    EXPECT_EQ(text_bg, 1);
    EXPECT_EQ(mou_class, 0);
    EXPECT_EQ(mou_ver_major, 0);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(host.attr_at(col, row), 0x07) << "no pointer shown";
}

TEST(EarlierDetect, ButtonCode0000hCountsAsNoDriver) {
    struct Case {
        const char* name;
        MouseKind kind;
        int16_t result;
        uint8_t mouse_class;
    };
    const Case cases[] = {
        {"two buttons", MouseKind::two, 1, 2},
        {"three buttons", MouseKind::three, 1, 3},
        {"other: reply 0000h", MouseKind::other, 0, 0},
        {"no driver", MouseKind::none, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless(with_mouse(c.kind));
        fill_screen(0xB800, '.', 0x07);
        scr_init();
        mou_class = 0;
        mou_ver_major = 0;
        EXPECT_EQ(mou_detect(), c.result);
        EXPECT_EQ(mou_class, c.mouse_class);
        EXPECT_EQ(mou_ver_major, c.result ? 8 : 0) << "version read only for a found driver";
        EXPECT_EQ(host.attr_at(41, 13), c.result ? under_pointer(0x07) : 0x07);
        EXPECT_EQ(mouse_present, 0);
    }
}

TEST(EarlierMouse, GotoTakesTheCellOfTheStatusVariables) {
    pc_boot_headless(with_mouse());
    scr_init();
    mou_detect();
    mou_col = 80;
    mou_row = 25;
    mou_goto();
    EXPECT_EQ(regs.x.cx, 639);
    EXPECT_EQ(regs.x.dx, 199);
    mou_col = 0;
    mou_row = 0;
    mou_status();
    EXPECT_EQ(mou_col, 80);
    EXPECT_EQ(mou_row, 25);
}

TEST(EarlierHiding, WritesDoNotHideThePointer) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    mou_detect();
    ASSERT_EQ(host.attr_at(41, 13), under_pointer(0x07));

    cur_goto(41, 13);
    scr_puts("X");
    EXPECT_EQ(host.attr_at(41, 13), 0x1E) << "the pointer is not drawn again over the write";
    host.move(5, 5);
    deliver(host);
    EXPECT_EQ(host.attr_at(41, 13), 0x1E);

    scr_paint_bar(1, 5, 10, 0, 15, 4);
    EXPECT_EQ(host.attr_at(5, 5), 0x4F) << "painting does not hide it either";

    ASSERT_EQ(win_open("W", 3, 3, 20, 10, 15, 1, 1), 0);
    EXPECT_EQ(host.attr_at(5, 5), 0x1F) << "nor does the window stack";
    win_clear();
    EXPECT_EQ(host.attr_at(5, 5), 0x1F);
    ASSERT_EQ(win_close(1), 0);
    EXPECT_EQ(host.attr_at(5, 5), 0x4F);
}

TEST(EarlierWindows, FiveHundredSmallWindowsOpenAndThe501stIsRefused) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_pattern(0xB800);
    scr_init();
    const Screen before = Screen::of(host);
    for (int k = 1; k <= 500; ++k)
        ASSERT_EQ(win_open("", int16_t(k % 70 + 1), 2, int16_t(k % 70 + 3), 4, 15, 1, 1), 0) << k;
    EXPECT_EQ(win_count, 500);
    EXPECT_EQ(win_open("", 1, 1, 3, 3, 15, 1, 1), 4);
    EXPECT_EQ(chars_at(host, 1, 25, 49), "Window Allocation Error : To many Windows defined");
    EXPECT_EQ(win_count, 500);
    for (int k = 500; k >= 1; --k) ASSERT_EQ(win_close(win_count), 0) << k;
    Screen want = before;
    want.put(1, 25, "Window Allocation Error : To many Windows defined", 0x74);
    EXPECT_EQ(text_checks::differences(Screen::of(host), want), "");
}

TEST(EarlierWindows, RunningOutOfConventionalMemoryGivesCode5) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_pattern(0xB800);
    scr_init();
    const Screen before = Screen::of(host);
    // Whole-screen windows need 4000 bytes each: the heap runs out long
    // before 500 of them.
    int16_t result = 0;
    int opened = 0;
    while (opened < 500 && (result = win_open("", 1, 1, 80, 25, 15, 1, 1)) == 0) ++opened;
    EXPECT_EQ(result, 5);
    EXPECT_GT(opened, 50);
    EXPECT_LT(opened, 500);
    EXPECT_EQ(win_count, opened);
    EXPECT_EQ(chars_at(host, 1, 25, 44), "Window Memory Error : Not enough free Memory");
    for (int k = opened; k >= 1; --k) ASSERT_EQ(win_close(win_count), 0) << k;
    EXPECT_EQ(text_checks::differences(Screen::of(host), before), "");
    // Every buffer came back to the heap: as many windows open again.
    int again = 0;
    while (again < 500 && win_open("", 1, 1, 80, 25, 15, 1, 1) == 0) ++again;
    EXPECT_EQ(again, opened);
}

TEST(EarlierDefaultHandler, OffersItsWindowWaitsForAKeyAndRemovesItself) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    ASSERT_EQ(mou_detect(), 1);
    mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, mou_default_handler);

    host.click(60, 20);
    std::string title, line;
    uint8_t corner = 0, line_attr = 0;
    int16_t windows = 0;
    host.checkpoint([&] {
        corner = host.char_at(4, 7);
        title = chars_at(host, 6, 7, 9);
        line = chars_at(host, 6, 9, 25);
        line_attr = host.attr_at(6, 9);
        windows = win_count;
    });
    host.type("x");        // read by the routine
    host.click(60, 20);    // the reset removed the routine: nothing opens
    host.type("y");
    EXPECT_EQ(kbd_getkey_at(0, 0), 'y');

    EXPECT_EQ(corner, 0xDA);
    EXPECT_EQ(title, " DEFAULT ");
    EXPECT_EQ(line, "Default Interrupt Routine");
    EXPECT_EQ(line_attr, 0x0E);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(win_count, 0);
    // The window is gone and the pointer shown again (at the last click).
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const bool pointer = col == 60 && row == 20;
            ASSERT_EQ(host.char_at(col, row), '.') << col << "," << row;
            ASSERT_EQ(host.attr_at(col, row), pointer ? under_pointer(0x07) : 0x07) << col << "," << row;
        }
}

}  // namespace
