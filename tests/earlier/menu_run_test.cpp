// The menu loop in 1.00: the shared cases, plus what differs there: the
// set-up at every call, the pull-down that takes its bar entry and keeps
// its state to itself, and no mouse bridge.
#include "../current/menu_run_cases.h"

namespace {

using namespace menu_checks;
using menu_run_cases::press;

// Every call stores the item list it is given, also for three titles.
TEST(MenuRunEarlier, EachCallTakesItsItemList) {
    HeadlessHost& host = boot();
    ASSERT_EQ(menu_bar_setup(bar_fg, bar_bg, "Eins", "Zwei", "Drei", NULL), 3);
    press(host, "Esc");
    EXPECT_EQ(menu_run("Alt", MENU_NEXT, "Alt2", MENU_NEXT, "Alt3", NULL), 0);

    bool seen = false;
    press(host, "Down");
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(text_at(host, 2, 3, 3), "Neu");
    });
    press(host, "Down");
    press(host, "Enter");
    EXPECT_EQ(menu_run("Neu", "Neu2", MENU_NEXT, "Neu3", NULL), 12);
    EXPECT_TRUE(seen);
}

// The shift state is cleared at every call.
TEST(MenuRunEarlier, ClearsTheShiftStateAtEveryCall) {
    HeadlessHost& host = boot();
    four_titles();
    for (int call = 0; call < 2; ++call) {
        pc_pokeb(bda::segment, bda::shift_state, 0x20);
        press(host, "Esc");
        EXPECT_EQ(menu_run("A", NULL), 0);
        EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0x00) << "call " << call;
    }
}

// The pull-down opens under the entry it is given, not under menu_cur;
// Enter returns 13 and leaves the menu result in menu_result; the item
// count, width and highlighted item are not published.
TEST(MenuPulldownEarlier, TakesItsEntryAndComputesTheResult) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({2, 3, 12, 1});
    for (size_t i = 0; i < items.pointers.size(); ++i) menu_items[i] = items.pointers[i];
    menu_cur = 0;
    menu_item = 77;
    menu_item_count = 77;
    menu_pull_width = 77;

    press(host, "Up");
    press(host, "Up");
    press(host, "Enter");
    EXPECT_EQ(menu_pulldown(pull_fg, pull_bg, 2), 13);
    EXPECT_EQ(menu_result, 311);
    EXPECT_EQ(win_count, 1);
    EXPECT_EQ(host.char_at(41, 2), 0xDA) << "under title 2";
    EXPECT_EQ(text_at(host, 42, 3, 4), "G2-1");
    EXPECT_EQ(host.attr_at(42, 13), sel_attr) << "item 11 highlighted";
    EXPECT_EQ(menu_item, 77);
    EXPECT_EQ(menu_item_count, 77);
    EXPECT_EQ(menu_pull_width, 77);
}

// No bridge: a click on a title during the menu places no keys.
TEST(MenuRunEarlier, ClicksDoNothing) {
    HeadlessHost& host = pc_boot_headless(settings(true));
    scr_init();
    set_menu_colours();
    four_titles();
    host.click(43, 1);
    host.click(43, 1);
    press(host, "Esc");
    EXPECT_EQ(menu_run("A", MENU_NEXT, "B", MENU_NEXT, "C", MENU_NEXT, "D", NULL), 0);
    EXPECT_EQ(menu_saved, 0);
    EXPECT_EQ(win_count, 0);
    EXPECT_TRUE(waiting_keys().empty());
}

}  // namespace
