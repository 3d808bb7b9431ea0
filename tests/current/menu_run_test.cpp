// The menu loop in 2.10: the shared cases, plus the set-up that happens at
// the first call only while the bar has two or more titles.
#include "menu_run_cases.h"

namespace {

using namespace menu_checks;
using menu_run_cases::press;

// A bar of three titles keeps the first item list: a later call with other
// items still shows the first ones.
TEST(MenuRun, LaterItemListsAreIgnored) {
    HeadlessHost& host = boot();
    ASSERT_EQ(menu_bar_setup(bar_fg, bar_bg, "Eins", "Zwei", "Drei", NULL), 3);
    press(host, "Esc");
    EXPECT_EQ(menu_run("Alt", MENU_NEXT, "Alt2", MENU_NEXT, "Alt3", NULL), 0);

    bool seen = false;
    press(host, "Down");
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(text_at(host, 2, 3, 3), "Alt");
    });
    press(host, "Enter");
    EXPECT_EQ(menu_run("Neu", "Neu2", MENU_NEXT, "Neu3", NULL), 11);
    EXPECT_TRUE(seen);
    EXPECT_STREQ(menu_items[0], "Alt");
}

// A bar of one title sets up at every call (menu_last stays 0), so the
// new list shows.
TEST(MenuRun, SingleTitleTakesEachList) {
    HeadlessHost& host = boot();
    ASSERT_EQ(menu_bar_setup(bar_fg, bar_bg, "Eins", NULL), 1);
    press(host, "Esc");
    EXPECT_EQ(menu_run("Alt", NULL), 0);

    bool seen = false;
    press(host, "Down");
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(text_at(host, 2, 3, 3), "Neu");
        EXPECT_EQ(text_at(host, 2, 4, 4), "Neu2");
    });
    press(host, "Down");
    press(host, "Enter");
    EXPECT_EQ(menu_run("Neu", "Neu2", NULL), 12);
    EXPECT_TRUE(seen);
}

// The set-up clears the keyboard shift state (NumLock off, so the keypad
// gives cursor keys); later calls on a bar of two or more titles do not.
TEST(MenuRun, ClearsTheShiftStateAtTheSetUpOnly) {
    HeadlessHost& host = boot();
    four_titles();
    pc_pokeb(bda::segment, bda::shift_state, 0x60);
    press(host, "Esc");
    EXPECT_EQ(menu_run("A", NULL), 0);
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0x00);
    EXPECT_EQ(menu_last, 3);

    pc_pokeb(bda::segment, bda::shift_state, 0x20);
    press(host, "Esc");
    EXPECT_EQ(menu_run("A", NULL), 0);
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0x20);
}

}  // namespace
