// The mouse bridge of the menus, always through the real path: a scripted
// click reaches the mouse driver, the driver calls menu_mouse_handler, its
// keys go into the BIOS keyboard buffer and the menus read them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_checks.h"

using namespace menu_checks;

namespace {

constexpr uint8_t up = 72, left = 75, right = 77, down = 80, enter = 13, nothing = 134;

// Boots with a two-button mouse, lays out the four-title bar (columns 1, 21,
// 41, 61) and runs the menu once, so that the bridge is installed.
HeadlessHost& boot_with_bridge(const ItemList& items) {
    HeadlessHost& host = boot(true);
    four_titles();
    host.press_key("Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    return host;
}

struct ClickCase {
    const char* name;
    uint8_t open;
    int16_t cur, item, count, width;  // menu state at the press
    int col, row;                     // the click
    std::vector<uint8_t> keys;        // what the bridge places, in order
    uint8_t state;                    // menu_mouse_state afterwards
    int16_t item_after;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> repeat(uint8_t key, int n) { return std::vector<uint8_t>(size_t(n), key); }

const std::vector<ClickCase> click_cases = {
    {"TitleRightOfTheCurrent", 0, 0, 3, 5, 4, 43, 1, {right, right, down}, 3, 1},
    {"TitleLeftOfTheCurrent", 0, 3, 2, 5, 4, 22, 1, {left, left, down}, 3, 1},
    {"LastColumnOfATitle", 0, 0, 2, 5, 4, 64, 1, {right, right, right, down}, 3, 1},
    {"CurrentTitleKeepsTheItem", 0, 2, 4, 5, 4, 41, 1, {down}, 3, 4},
    {"TitleWithAPulldownOpen", 1, 0, 3, 5, 4, 63, 1, {right, right, right, nothing}, 9, 1},
    {"GapWithThePulldownClosed", 0, 1, 1, 5, 4, 10, 1, {down}, 3, 1},
    {"GapWithAPulldownOpen", 1, 2, 2, 5, 4, 30, 1, {nothing}, 9, 2},
    {"RightOfTheLastTitle", 0, 0, 1, 5, 4, 70, 1, {down}, 3, 1},
    {"Row2WithThePulldownClosed", 0, 2, 1, 5, 4, 75, 2, {down}, 3, 1},
    {"Row2WithAPulldownOpen", 1, 2, 1, 5, 4, 42, 2, {nothing}, 9, 1},
    {"ItemBelowTheHighlight", 1, 2, 1, 5, 4, 43, 6, {down, down, down}, 2, 1},
    {"TheHighlightedItem", 1, 2, 4, 5, 4, 43, 6, {enter}, 2, 4},
    {"ItemAboveTheHighlight", 1, 2, 4, 5, 4, 42, 3, {up, up, up}, 2, 4},
    {"LeftFrameColumn", 1, 2, 1, 5, 4, 41, 4, {down}, 2, 1},
    {"LastInteriorColumn", 1, 2, 1, 5, 4, 45, 4, {down}, 2, 1},
    {"RightFrameColumn", 1, 2, 1, 5, 4, 46, 4, {nothing}, 9, 1},
    {"BelowTheLastItem", 1, 2, 1, 5, 4, 43, 8, {nothing}, 9, 1},
    {"FarBelow", 1, 2, 1, 5, 4, 43, 20, {nothing}, 9, 1},
    {"LeftOfThePulldown", 1, 2, 1, 5, 4, 40, 4, {nothing}, 9, 1},
    // with the pull-down closed the item keys come from the last pull-down
    {"ItemWithThePulldownClosed", 0, 2, 4, 5, 4, 43, 7, {down}, 2, 4},
    // 19 Downs are due, the BIOS buffer holds 15
    {"FifteenKeysAtMost", 1, 0, 1, 20, 5, 3, 22, repeat(down, 15), 2, 1},
};

class MenuMouseClick : public ::testing::TestWithParam<ClickCase> {};

// The keys a press places, read back from the BIOS keyboard buffer after a
// key read of the application's (the bridge stays installed after menu_run).
TEST_P(MenuMouseClick, PlacesTheKeys) {
    const ClickCase& c = GetParam();
    const ItemList items({3, 3, 5, 2});
    HeadlessHost& host = boot_with_bridge(items);
    menu_open = c.open;
    menu_cur = c.cur;
    menu_item = c.item;
    menu_item_count = c.count;
    menu_pull_width = uint8_t(c.width);

    host.click(c.col, c.row);
    std::vector<uint8_t> keys = {uint8_t(kbd_getkey_at(0, 0))};
    for (uint8_t k : waiting_keys()) keys.push_back(k);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(menu_mouse_state, c.state);
    EXPECT_EQ(menu_item, c.item_after);
    EXPECT_EQ(menu_cur, c.cur) << "the bridge only places keys";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuMouseClick, ::testing::ValuesIn(click_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A click that arrives while the program has prepared a service call in
// `regs` but not yet issued it (here: during a clock read) leaves the block
// as the program left it; the keys still land in the buffer.
TEST(MenuMouse, ClickLeavesAPreparedRegisterBlock) {
    const ItemList items({3, 3, 5, 2});
    HeadlessHost& host = boot_with_bridge(items);
    host.click(43, 1);
    regs.x = WordRegs{0x0E41, 0x0007, 0x1234, 0x5678, 0x9ABC, 0xDEF0, 1, 0};
    const Regs prepared = regs;
    while (!host.script_done()) pc_clock();
    EXPECT_EQ(regs.x.ax, prepared.x.ax);
    EXPECT_EQ(regs.x.bx, prepared.x.bx);
    EXPECT_EQ(regs.x.cx, prepared.x.cx);
    EXPECT_EQ(regs.x.dx, prepared.x.dx);
    EXPECT_EQ(regs.x.si, prepared.x.si);
    EXPECT_EQ(regs.x.di, prepared.x.di);
    EXPECT_EQ(regs.x.cflag, prepared.x.cflag);
    EXPECT_EQ(waiting_keys(), (std::vector<uint8_t>{right, right, down}));
}

// menu_run places the pointer where mou_status last saw it.
TEST(MenuMouse, RunPutsThePointerBack) {
    HeadlessHost& host = boot(true);
    four_titles();
    mou_col = 30;
    mou_row = 10;
    host.press_key("Esc");
    EXPECT_EQ(menu_run("A", NULL), 0);
    mou_col = 0;
    mou_row = 0;
    mou_status();
    EXPECT_EQ(mou_col, 30);
    EXPECT_EQ(mou_row, 10);
}

// From the bar, a click on title 2 opens its pull-down with item 1
// highlighted; a click on the fourth item row highlights item 4 and a
// second click there chooses it.
TEST(MenuMouse, ClickTitleThenItemTwice) {
    HeadlessHost& host = boot(true);
    four_titles();
    const ItemList items({3, 3, 5, 2});
    int seen = 0;
    click(host, 43, 1);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_cur, 2);
        EXPECT_EQ(menu_open, 1);
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(host.char_at(41, 2), 0xDA);
        EXPECT_EQ(menu_item, 1);
        EXPECT_EQ(host.attr_at(42, 3), sel_attr);
        EXPECT_EQ(menu_mouse_state, 3);
    });
    click(host, 43, 6);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_item, 4);
        EXPECT_EQ(host.attr_at(42, 6), sel_attr);
        EXPECT_EQ(host.attr_at(42, 3), pull_attr);
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(menu_mouse_state, 2);
    });
    click(host, 43, 6);
    EXPECT_EQ(menu_run_list(items.list()), 34);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(menu_open, 0);
}

// With a pull-down open: a click in the gap between titles changes nothing,
// a click on another title moves the pull-down there.
TEST(MenuMouse, ClicksOnTheBarWithAPulldownOpen) {
    HeadlessHost& host = boot(true);
    four_titles();
    const ItemList items({3, 3, 5, 2});
    int seen = 0;
    host.press_key("Down");
    host.press_key("Down");
    click(host, 10, 1);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_mouse_state, 9);
        EXPECT_EQ(menu_cur, 0);
        EXPECT_EQ(menu_item, 2);
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(host.attr_at(2, 4), sel_attr);
    });
    click(host, 63, 1);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_cur, 3);
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(host.char_at(61, 2), 0xDA);
        EXPECT_NE(host.char_at(1, 2), 0xDA) << "the first pull-down is closed";
        EXPECT_EQ(menu_item, 1);
        EXPECT_EQ(host.attr_at(62, 3), sel_attr);
    });
    host.press_key("Enter");
    EXPECT_EQ(menu_run_list(items.list()), 41);
    EXPECT_EQ(seen, 2);
}

// With no pull-down open, a click on row 2 opens the current title's
// pull-down, wherever the column.
TEST(MenuMouse, Row2OpensTheCurrentPulldown) {
    HeadlessHost& host = boot(true);
    four_titles();
    const ItemList items({3, 3, 5, 2});
    host.press_key("Right");
    click(host, 75, 2);
    host.press_key("Down");
    host.press_key("Enter");
    EXPECT_EQ(menu_run_list(items.list()), 22);
}

// With the pull-down closed, a click on an item row works from the last
// pull-down's state: Up keys do nothing on the bar; a Down opens the
// pull-down with item 1 highlighted.
TEST(MenuMouse, ItemClicksWithThePulldownClosed) {
    HeadlessHost& host = boot(true);
    four_titles();
    const ItemList items({3, 3, 5, 2});
    host.press_key("Right");
    host.press_key("Right");
    host.press_key("Down");
    host.press_key("Down");
    host.press_key("Down");
    host.press_key("Down");
    host.press_key("Enter");
    ASSERT_EQ(menu_run_list(items.list()), 34);
    ASSERT_EQ(menu_item, 4);

    int seen = 0;
    click(host, 43, 4);  // item 2: Up, Up
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(menu_open, 0);
    });
    click(host, 43, 7);  // item 5: one Down, which opens the pull-down
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(menu_item, 1);
        EXPECT_EQ(host.attr_at(42, 3), sel_attr);
    });
    host.press_key("Esc");
    host.press_key("Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_EQ(seen, 2);
}

// A click that needs more than 15 keys stops short: 19 Downs to item 20
// leave the highlight on item 16; the next click there places the last 4,
// and a third one chooses the item.
TEST(MenuMouse, LongItemWalkStopsAtTheBufferSize) {
    HeadlessHost& host = boot(true);
    four_titles();
    const ItemList items({20, 1, 1, 1});
    int seen = 0;
    host.press_key("Down");
    click(host, 3, 22);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_item, 16);
        EXPECT_EQ(host.attr_at(2, 18), sel_attr);
    });
    click(host, 3, 22);
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(menu_item, 20);
    });
    click(host, 3, 22);
    EXPECT_EQ(menu_run_list(items.list()), 120);
    EXPECT_EQ(seen, 2);
}

// The same on the bar: 19 Rights to the last of twenty titles fit only 15
// at a time and the closing Down is lost, so the menu rests on title 15
// with no pull-down open.
TEST(MenuMouse, LongBarWalkStopsAtTheBufferSize) {
    HeadlessHost& host = boot(true);
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back(std::string(1, char('A' + i)));
    std::vector<const char*> list;
    for (const std::string& s : names) list.push_back(s.c_str());
    list.push_back(nullptr);
    ASSERT_EQ(menu_bar_setup_list(bar_fg, bar_bg, list.data()), 20);
    ASSERT_EQ(menu_bar_col[19], 77);
    const ItemList items(std::vector<int>(20, 2));
    bool seen = false;
    click(host, 77, 1);
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(menu_cur, 15);
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(host.attr_at(61, 1), sel_attr);
    });
    host.press_key("Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(menu_saved, 15);
}

}  // namespace
