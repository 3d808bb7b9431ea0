// Menu loop cases that both releases share: result codes, Esc on the bar and
// in a pull-down, walking the bar with and without a pull-down open, the
// title remembered across calls, key bytes 128-255 on the bar, and a
// pull-down that win_open refuses. Included once by the tests of each
// release.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_checks.h"

// The suites carry the release in their names, so that the test names of
// the two programs differ.
#if QUORVEX_RELEASE >= 210
#define MENU_RUN_SUITE(name) name
#else
#define MENU_RUN_SUITE(name) name##Earlier
#endif
// One more level of expansion, so that MENU_RUN_SUITE is expanded first.
#define MENU_RUN_INSTANTIATE(...) INSTANTIATE_TEST_SUITE_P(__VA_ARGS__)

namespace menu_run_cases {

using namespace menu_checks;

// A bar of n titles "T0", "T1", ... laid out with the test colours.
inline void titles(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("T" + std::to_string(i));
    std::vector<const char*> list;
    for (const std::string& s : names) list.push_back(s.c_str());
    list.push_back(nullptr);
    ASSERT_EQ(menu_bar_setup_list(bar_fg, bar_bg, list.data()), n);
}

inline void press(HeadlessHost& host, const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) host.press_key(key);
}

struct ResultCase {
    const char* name;
    int titles;
    std::vector<int> groups;
    std::vector<std::pair<std::string, int>> keys;  // key name, repeat count
    int entry;                                      // the bar entry the choice is on
    int result;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<ResultCase> result_cases = {
    {"Entry0Item3", 4, {12, 5, 5, 10}, {{"Down", 1}, {"Down", 2}, {"Enter", 1}}, 0, 13},
    {"Entry2Item1", 4, {12, 5, 5, 10}, {{"Right", 2}, {"Down", 1}, {"Enter", 1}}, 2, 31},
    {"EnterOpensEntry2Item4", 4, {12, 5, 5, 10}, {{"Right", 2}, {"Enter", 1}, {"Down", 3}, {"Enter", 1}}, 2, 34},
    {"Entry0Item9", 4, {12, 5, 5, 10}, {{"Enter", 1}, {"Down", 8}, {"Enter", 1}}, 0, 19},
    {"Entry0Item10", 4, {12, 5, 5, 10}, {{"Enter", 1}, {"Down", 9}, {"Enter", 1}}, 0, 110},
    {"Entry0Item12ByUpWrap", 4, {12, 5, 5, 10}, {{"Enter", 1}, {"Up", 1}, {"Enter", 1}}, 0, 112},
    {"Entry3Item10ByLeftWrap", 4, {12, 5, 5, 10}, {{"Left", 1}, {"Enter", 1}, {"Up", 1}, {"Enter", 1}}, 3, 410},
    {"Entry0Item19", 4, {19, 1, 1, 1}, {{"Enter", 1}, {"Down", 18}, {"Enter", 1}}, 0, 119},
    {"Entry10Item9", 11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12}, {{"Left", 1}, {"Down", 1}, {"Down", 8}, {"Enter", 1}}, 10, 119},
    // moving along the bar with the pull-down open lands in the neighbour's
    {"RightInThePulldown", 4, {12, 5, 5, 10}, {{"Down", 1}, {"Right", 3}, {"Down", 1}, {"Enter", 1}}, 3, 42},
};

class MENU_RUN_SUITE(MenuRunResult) : public ::testing::TestWithParam<ResultCase> {};

// The choice comes back as its code, the pull-down is closed (everything
// below the bar as it was), the chosen title stays highlighted and the
// next call will start on it.
TEST_P(MENU_RUN_SUITE(MenuRunResult), ReturnsTheCodeAndClosesThePulldown) {
    const ResultCase& c = GetParam();
    HeadlessHost& host = boot();
    titles(c.titles);
    const ItemList items(c.groups);
    const auto before = cells(host);
    for (const auto& [key, times] : c.keys) press(host, key, times);

    EXPECT_EQ(menu_run_list(items.list()), c.result);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(rows_differ(cells(host), before, 2, 25), "");
    EXPECT_EQ(menu_saved, c.entry);
    EXPECT_EQ(host.attr_at(menu_bar_col[c.entry], 1), sel_attr);
    EXPECT_EQ(host.attr_at(menu_bar_col[c.entry == 0 ? 1 : 0], 1), bar_attr);
}

MENU_RUN_INSTANTIATE(Cases, MENU_RUN_SUITE(MenuRunResult), ::testing::ValuesIn(result_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc on the bar returns 0 and the next call starts on the same title.
TEST(MENU_RUN_SUITE(MenuRun), EscOnTheBarRemembersTheTitle) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({2, 2, 2, 2});
    press(host, "Right", 2);
    press(host, "Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_EQ(menu_saved, 2);
    EXPECT_EQ(host.attr_at(41, 1), sel_attr) << "the menu rests with its title highlighted";
    EXPECT_EQ(host.attr_at(1, 1), bar_attr);

    press(host, "Enter");
    press(host, "Enter");
    EXPECT_EQ(menu_run_list(items.list()), 31);
}

// Esc in the pull-down closes it and stays on the bar; a second Esc leaves.
TEST(MENU_RUN_SUITE(MenuRun), EscInThePulldownGoesBackToTheBar) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({3, 3, 3, 3});
    const auto before = cells(host);
    bool open_seen = false, closed_seen = false;
    press(host, "Right");
    press(host, "Down");
    host.checkpoint([&] {
        open_seen = true;
        EXPECT_EQ(win_count, 1);
        EXPECT_EQ(host.char_at(21, 2), 0xDA);
    });
    press(host, "Esc");
    host.checkpoint([&] {
        closed_seen = true;
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(rows_differ(cells(host), before, 2, 25), "");
        EXPECT_EQ(host.attr_at(21, 1), sel_attr);
    });
    press(host, "Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_TRUE(open_seen && closed_seen);
    EXPECT_EQ(menu_saved, 1);
}

// Cursor Left on the first title moves to the last; with a pull-down open,
// the last title's pull-down opens in place of the first one's. Right on
// the last wraps back.
TEST(MENU_RUN_SUITE(MenuRun), LeftAndRightWrapAndThePulldownFollows) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({3, 3, 3, 4});
    const auto before = cells(host);
    int seen = 0;
    press(host, "Left");
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(host.attr_at(61, 1), sel_attr);
        EXPECT_EQ(host.attr_at(1, 1), bar_attr);
        EXPECT_EQ(win_count, 0) << "no pull-down opens on the bar";
    });
    press(host, "Right");
    press(host, "Down");
    press(host, "Left");
    host.checkpoint([&] {
        ++seen;
        EXPECT_EQ(win_count, 1) << "one pull-down at a time";
        EXPECT_EQ(host.char_at(61, 2), 0xDA);
        EXPECT_EQ(text_at(host, 62, 6, 4), "G3-4");
        EXPECT_EQ(host.char_at(1, 2), before[80] & 0xFF) << "the first pull-down is gone";
    });
    press(host, "Right");
    press(host, "Down");
    press(host, "Enter");
    EXPECT_EQ(menu_run_list(items.list()), 12);
    EXPECT_EQ(seen, 2);
}

// Cursor Up on the bar does nothing: no pull-down, the title stays.
TEST(MENU_RUN_SUITE(MenuRun), UpOnTheBarDoesNothing) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({3, 3, 3, 3});
    const auto before = cells(host);
    bool seen = false;
    press(host, "Up");
    host.checkpoint([&] {
        seen = true;
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(rows_differ(cells(host), before, 2, 25), "");
        EXPECT_EQ(host.attr_at(1, 1), sel_attr);
    });
    press(host, "Enter");
    press(host, "Enter");
    EXPECT_EQ(menu_run_list(items.list()), 11);
    EXPECT_TRUE(seen);
}

// Bytes 128-255 typed on the bar are no pull-down results: FCh (-4 as a
// signed byte) does not move left, FAh (-6) not right, FEh (-2) nothing.
TEST(MENU_RUN_SUITE(MenuRun), HighBytesOnTheBarDoNothing) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({3, 3, 3, 3});
    for (uint8_t ch : {0xFC, 0xFE, 0x86, 0xFC, 0xFF, 0xFA, 0xFC}) host.key(0, ch);
    press(host, "Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_EQ(menu_saved, 0);
    EXPECT_EQ(win_count, 0);
}

// With every window slot taken, win_open refuses the pull-down: the menu
// draws nothing into the application's top window and closes none of its
// windows; once a slot is free the pull-down opens again.
TEST(MENU_RUN_SUITE(MenuRun), RefusedPulldownLeavesTheApplicationsWindows) {
    HeadlessHost& host = boot();
    four_titles();
    const ItemList items({3, 3, 3, 3});
    for (int i = 0; i < win_max; ++i) {
        ASSERT_EQ(win_open("", 10, 8, 20, 10, 15, 1, 0), 0) << "window " << i + 1;
    }
    win_goto(1, 1);
    win_puts("Anwendun");
    const auto before = cells(host);

    bool refused_seen = false;
    press(host, "Down");
    host.checkpoint([&] {
        refused_seen = true;
        EXPECT_EQ(win_count, win_max);
        EXPECT_EQ(text_at(host, 1, 25, 49), "Window Allocation Error : To many Windows defined");
        EXPECT_EQ(rows_differ(cells(host), before, 2, 24), "");
    });
    press(host, "Right");
    press(host, "Enter");
    press(host, "Left");
    press(host, "Down");
    press(host, "Esc");
    EXPECT_EQ(menu_run_list(items.list()), 0);
    EXPECT_TRUE(refused_seen);
    EXPECT_EQ(win_count, win_max) << "the application's windows stay open";
    EXPECT_EQ(rows_differ(cells(host), before, 2, 24), "");
    EXPECT_EQ(text_at(host, 11, 9, 8), "Anwendun");

    ASSERT_EQ(win_close(win_count), 0);
    const auto fewer = cells(host);
    bool opened_seen = false;
    press(host, "Right");
    press(host, "Down");
    host.checkpoint([&] {
        opened_seen = true;
        EXPECT_EQ(win_count, win_max);
        EXPECT_EQ(host.char_at(21, 2), 0xDA);
    });
    press(host, "Down");
    press(host, "Enter");
    EXPECT_EQ(menu_run_list(items.list()), 22);
    EXPECT_TRUE(opened_seen);
    EXPECT_EQ(win_count, win_max - 1);
    EXPECT_EQ(rows_differ(cells(host), fewer, 2, 24), "");
}

}  // namespace menu_run_cases
