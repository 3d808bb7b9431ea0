// The pull-down of one bar entry: where its window stands, which item group
// it shows, how the highlight moves and wraps, and what each ending key returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "menu_checks.h"

using namespace menu_checks;

namespace {

// Three titles of four characters: columns 1, 27 and 53.
const int three_title_cols[3] = {1, 27, 53};

void three_titles_with(const std::vector<const char*>& items) {
    ASSERT_EQ(menu_bar_setup(bar_fg, bar_bg, "Eins", "Zwei", "Drei", NULL), 3);
    size_t i = 0;
    for (; i < items.size(); ++i) menu_items[i] = items[i];
    menu_items[i] = nullptr;
}

const std::vector<const char*> letters_abcdef = {"A", "B", MENU_NEXT, "C", MENU_NEXT, "D", "E", "F"};

// Entry 2 of A, B | C | D, E, F: three rows D, E, F of width 1, the frame
// from the title's column 53 to column 55, the title byte CDh on the top
// line at column 55, the shadow on column 56 and row 7.
TEST(MenuPulldown, OpensUnderItsTitle) {
    HeadlessHost& host = boot();
    three_titles_with(letters_abcdef);
    const auto before = cells(host);
    menu_cur = 2;
    host.press_key("Esc");
    EXPECT_EQ(menu_pulldown(pull_fg, pull_bg), -2);

    EXPECT_EQ(win_count, 1) << "the window stays open";
    EXPECT_EQ(menu_item_count, 3);
    EXPECT_EQ(menu_pull_width, 1);
    EXPECT_EQ(menu_item, 1);
    EXPECT_EQ(win_left, 54);
    EXPECT_EQ(win_top, 3);
    EXPECT_EQ(win_bottom, 5);
    // frame, single line (frame_style 1), in the reversed window colours
    EXPECT_EQ(text_at(host, 53, 2, 3), "\xDA\xC4\xCD");
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(host.char_at(53, row), 0xB3) << row;
        EXPECT_EQ(host.char_at(55, row), 0xB3) << row;
    }
    EXPECT_EQ(text_at(host, 53, 6, 3), "\xC0\xC4\xD9");
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(host.attr_at(53, row), frame_attr) << row;
        EXPECT_EQ(host.attr_at(55, row), frame_attr) << row;
    }
    EXPECT_EQ(text_at(host, 54, 3, 1) + text_at(host, 54, 4, 1) + text_at(host, 54, 5, 1), "DEF");
    EXPECT_EQ(host.attr_at(54, 3), sel_attr) << "item 1 highlighted";
    EXPECT_EQ(host.attr_at(54, 4), pull_attr);
    EXPECT_EQ(host.attr_at(54, 5), pull_attr);
    for (int row = 3; row <= 7; ++row) EXPECT_EQ(host.attr_at(56, row), 0x07) << "shadow column, row " << row;
    for (int col = 54; col <= 56; ++col) EXPECT_EQ(host.attr_at(col, 7), 0x07) << "shadow row, column " << col;
    EXPECT_EQ(host.attr_at(57, 3), before[2 * 80 + 56] >> 8) << "nothing right of the shadow";
    EXPECT_EQ(host.attr_at(53, 7), before[6 * 80 + 52] >> 8) << "the shadow starts one column in";
}

struct GroupCase {
    const char* name;
    std::vector<const char*> items;
    int entry;
    std::vector<std::string> shown;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

const std::vector<GroupCase> group_cases = {
    {"FirstGroup", letters_abcdef, 0, {"A", "B"}},
    {"SingleItemGroup", letters_abcdef, 1, {"C"}},
    {"LastGroup", letters_abcdef, 2, {"D", "E", "F"}},
    // only the exact marker splits groups
    {"MarkerLookalikes", {"Neu", "\xFENEXT\xFE!", "\xFENEXT", MENU_NEXT, "Ende"}, 0,
     {"Neu", "\xFENEXT\xFE!", "\xFENEXT"}},
    {"WidthOfTheLongest", {"x", MENU_NEXT, "kurz", "viel l\x84nger", "mittel"}, 1,
     {"kurz", "viel l\x84nger", "mittel"}},
};

class MenuPulldownGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(MenuPulldownGroups, ShowsTheItemsOfItsEntry) {
    const GroupCase& c = GetParam();
    HeadlessHost& host = boot();
    three_titles_with(c.items);
    menu_cur = int16_t(c.entry);
    host.press_key("Esc");
    EXPECT_EQ(menu_pulldown(pull_fg, pull_bg), -2);

    size_t width = 0;
    for (const std::string& s : c.shown) width = std::max(width, s.size());
    EXPECT_EQ(menu_item_count, int(c.shown.size()));
    EXPECT_EQ(menu_pull_width, width);
    const int x = three_title_cols[c.entry];
    for (size_t i = 0; i < c.shown.size(); ++i) {
        const int row = 3 + int(i);
        std::string want = c.shown[i] + std::string(width - c.shown[i].size(), ' ');
        EXPECT_EQ(text_at(host, x + 1, row, int(width)), want) << "row " << row;
    }
    EXPECT_EQ(host.char_at(x, 3 + int(c.shown.size())), 0xC0) << "bottom frame line under the last item";
    EXPECT_EQ(host.char_at(x + int(width) + 1, 3), 0xB3) << "right frame column";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuPulldownGroups, ::testing::ValuesIn(group_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    int entry;
    std::vector<std::string> keys;  // named keys; "=X" types the character X
    int result;
    int item;  // highlighted at the end
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<KeyCase> key_cases = {
    {"UpOnTheFirstWrapsToTheLast", 2, {"Up", "Enter"}, 13, 3},
    {"DownOnTheLastWrapsToTheFirst", 2, {"Down", "Down", "Down", "Enter"}, 13, 1},
    {"UpAndDown", 2, {"Down", "Down", "Up", "Enter"}, 13, 2},
    {"CapitalPIsCursorDown", 2, {"=P", "=P", "Enter"}, 13, 3},
    {"CapitalHIsCursorUp", 2, {"=H", "Enter"}, 13, 3},
    {"OtherKeysDoNothing", 2, {"=x", "=p", "F1", "Home", "Enter"}, 13, 1},
    {"EscLeavesTheHighlight", 2, {"Down", "Esc"}, -2, 2},
    {"Left", 2, {"Down", "Down", "Left"}, -4, 3},
    {"Right", 2, {"Right"}, -6, 1},
    {"SingleItemKeepsItsHighlight", 1, {"Up", "Down", "Down", "Up", "Enter"}, 13, 1},
};

class MenuPulldownKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuPulldownKeys, MovesTheHighlightAndEnds) {
    const KeyCase& c = GetParam();
    HeadlessHost& host = boot();
    three_titles_with(letters_abcdef);
    menu_cur = int16_t(c.entry);
    for (const std::string& k : c.keys) {
        if (k[0] == '=') {
            host.type(k.substr(1));
        } else {
            host.press_key(k);
        }
    }
    EXPECT_EQ(menu_pulldown(pull_fg, pull_bg), c.result);
    EXPECT_EQ(menu_item, c.item);
    EXPECT_EQ(win_count, 1);
    // exactly the highlighted row in the highlight colours, the others repainted
    const int x = three_title_cols[c.entry];
    for (int item = 1; item <= menu_item_count; ++item) {
        EXPECT_EQ(host.attr_at(x + 1, 2 + item), item == c.item ? sel_attr : pull_attr) << "item " << item;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuPulldownKeys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Key codes 128-255 (the byte FEh reads as -2, FCh as -4) are no ending keys.
TEST(MenuPulldown, HighCodesDoNothing) {
    HeadlessHost& host = boot();
    three_titles_with(letters_abcdef);
    menu_cur = 2;
    host.key(0, 0xFE);
    host.key(0, 0xFC);
    host.key(0, 0xFA);
    host.press_key("Down");
    host.press_key("Enter");
    EXPECT_EQ(menu_pulldown(pull_fg, pull_bg), 13);
    EXPECT_EQ(menu_item, 2);
}

}  // namespace
