// The menu bar layout: spacing, titles that do not fit, the 20-title limit,
// empty titles, and the characters of row 1 between the titles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_checks.h"

using namespace menu_checks;

namespace {

struct LayoutCase {
    const char* name;
    int cols;                         // screen columns
    std::vector<std::string> titles;  // as passed (the list may hold more than 20)
    int result;
    std::vector<int> title_cols;      // expected menu_bar_col of the laid-out titles
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> letters(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::string(1, char('A' + i)));
    return out;
}

std::vector<int> every(int first, int step, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(first + i * step);
    return out;
}

const std::vector<LayoutCase> layout_cases = {
    {"FourOfFifteen", 80, {std::string(15, 'a'), std::string(15, 'b'), std::string(15, 'c'), std::string(15, 'd')},
     4, {1, 21, 41, 61}},
    // free space 4 = number of titles: spacing 1, still fits
    {"JustFits", 80, {std::string(19, 'a'), std::string(19, 'b'), std::string(19, 'c'), std::string(19, 'd')},
     4, {1, 21, 41, 61}},
    // free space 3 < 4 titles
    {"TooLong", 80, {std::string(20, 'a'), std::string(19, 'b'), std::string(19, 'c'), std::string(19, 'd')},
     -1, {}},
    // the remainder of the division stays at the right end: 80 - 11 = 69, spacing 23
    {"RemainderAtTheEnd", 80, {"Datei", "Hilfe", "X"}, 3, {1, 29, 57}},
    // only the first twenty count: length 20, free 60, spacing 3
    {"TwentyOneTitles", 80, letters(21), 20, every(1, 4, 20)},
    // an empty title has length 0 and still takes its share of the spacing
    {"EmptyTitle", 80, {"Eins", "", "Drei"}, 3, {1, 29, 53}},
    // the width comes from scr_cols
    {"FortyColumns", 40, {"Datei", "Hilfe"}, 2, {1, 21}},
};

class MenuBarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MenuBarLayout, PlacesTitlesOrRefuses) {
    const LayoutCase& c = GetParam();
    PcSettings s = settings(false);
    s.cols = c.cols;
    HeadlessHost& host = pc_boot_headless(s);
    scr_init();
    // An earlier layout, so a refusal can be seen to leave the table alone.
    ASSERT_EQ(menu_bar_setup(2, 5, "Alt", "Bar", NULL), 2);
    text_fg = 6;
    text_bg = 1;
    const auto before = cells(host);

    std::vector<const char*> list;
    for (const std::string& t : c.titles) list.push_back(t.c_str());
    list.push_back(nullptr);
    EXPECT_EQ(menu_bar_setup_list(bar_fg, bar_bg, list.data()), c.result);

    if (c.result < 0) {
        EXPECT_EQ(rows_differ(cells(host), before, 1, 25), "") << "nothing is drawn";
        EXPECT_EQ(menu_bar_col[0], 1);
        EXPECT_EQ(menu_bar_col[1], 41);
        EXPECT_EQ(menu_bar_col[2], 0) << "the table stays as it was";
        EXPECT_EQ(text_fg, 6);
        EXPECT_EQ(text_bg, 1);
        return;
    }
    for (size_t j = 0; j < c.title_cols.size(); ++j) {
        EXPECT_EQ(menu_bar_col[j], c.title_cols[j]) << "title " << j;
        EXPECT_EQ(menu_bar_len[j], int(c.titles[j].size())) << "title " << j;
        EXPECT_EQ(text_at(host, c.title_cols[j], 1, int(c.titles[j].size())), c.titles[j]) << "title " << j;
    }
    EXPECT_EQ(menu_bar_col[c.title_cols.size()], 0) << "the entry after the last title";
    EXPECT_TRUE(span_has_attr(host, 1, 1, c.cols, bar_attr)) << "the whole row in the bar colours";
    EXPECT_EQ(text_fg, bar_fg);
    EXPECT_EQ(text_bg, bar_bg);
    if (c.titles.size() > 20) {
        EXPECT_EQ(rows_differ(cells(host), before, 2, 25), "") << "the 21st title is not written";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBarLayout, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the titles are written: what stands on row 1 between and after them
// stays, now in the bar colours.
TEST(MenuBar, KeepsTheCharactersBetweenTitles) {
    HeadlessHost& host = boot();
    cur_goto(10, 1);
    scr_puts("zwischen");
    cur_goto(75, 1);
    scr_puts("Ende");
    four_titles();
    EXPECT_EQ(text_at(host, 10, 1, 8), "zwischen");
    EXPECT_EQ(text_at(host, 75, 1, 4), "Ende");
    EXPECT_EQ(text_at(host, 21, 1, 4), "Zwei");
    EXPECT_TRUE(span_has_attr(host, 1, 1, 80, bar_attr));
}

}  // namespace
