// The selection list: items written at the cursor inside the window, the
// highlight that Up and Down move and wrap, Enter and Esc.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu_checks.h"

using namespace menu_checks;

namespace {

// The list stands in a window with corners (10, 5) and (40, 15), window
// colours 15 on 1 (1Fh); the highlight is 15 on 4 (4Fh), 20 cells wide.
constexpr uint8_t window_attr = 0x1F, repaint_attr = 0x1F, highlight_attr = 0x4F;

struct ListCase {
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> keys;  // named keys; "=X" types X
    int result;
    int highlighted;  // item left highlighted
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> three = {"Eins", "Zwei", "Drei"};

const std::vector<ListCase> list_cases = {
    {"DownTwiceAndEnter", three, {"Down", "Down", "Enter"}, 3, 3},
    {"DownThreeTimesWraps", three, {"Down", "Down", "Down", "Enter"}, 1, 1},
    {"UpOnTheFirstWraps", three, {"Up", "Enter"}, 3, 3},
    {"UpAndDown", three, {"Up", "Up", "Down", "Enter"}, 3, 3},
    {"EscKeepsTheHighlight", three, {"Down", "Esc"}, 0, 2},
    {"CapitalPIsCursorDown", three, {"=P", "Enter"}, 2, 2},
    {"CapitalHIsCursorUp", three, {"=H", "Enter"}, 3, 3},
    {"OtherKeysDoNothing", three, {"=p", "=x", "Left", "Right", "F1", "Enter"}, 1, 1},
    {"SingleItem", {"Nur"}, {"Up", "Down", "Down", "Enter"}, 1, 1},
};

class MenuList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MenuList, ChoosesWithTheKeys) {
    const ListCase& c = GetParam();
    HeadlessHost& host = boot();
    ASSERT_EQ(win_open("Liste", 10, 5, 40, 15, 15, 1, 1), 0);
    win_goto(1, 2);  // (11, 7)
    for (const std::string& k : c.keys) {
        if (k[0] == '=') {
            host.type(k.substr(1));
        } else {
            host.press_key(k);
        }
    }
    std::vector<const char*> list;
    for (const std::string& s : c.items) list.push_back(s.c_str());
    list.push_back(nullptr);
    EXPECT_EQ(menu_list_list(15, 1, 4, 20, list.data()), c.result);

    for (size_t i = 0; i < c.items.size(); ++i) {
        const int row = 7 + int(i);
        EXPECT_EQ(text_at(host, 11, row, int(c.items[i].size())), c.items[i]) << "row " << row;
        const bool lit = int(i) + 1 == c.highlighted;
        EXPECT_TRUE(span_has_attr(host, 11, row, 20, lit ? highlight_attr : repaint_attr)) << "row " << row;
    }
    EXPECT_EQ(host.attr_at(31, 7), window_attr) << "the highlight is 20 cells wide";
    EXPECT_EQ(win_count, 1) << "no window of its own";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuList, ::testing::ValuesIn(list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The highlight starts at the cursor column and moves over the rows of the
// items; repainted rows take the given foreground on the given background.
TEST(MenuList, HighlightStartsAtTheCursor) {
    HeadlessHost& host = boot();
    ASSERT_EQ(win_open("", 10, 5, 40, 15, 15, 1, 0), 0);
    win_goto(5, 1);  // (15, 6)
    bool seen = false;
    host.press_key("Down");
    host.checkpoint([&] {
        seen = true;
        EXPECT_TRUE(span_has_attr(host, 15, 7, 6, 0x2E)) << "14 on 2 at the cursor column";
        EXPECT_TRUE(span_has_attr(host, 15, 6, 6, 0x5E)) << "the row left behind: 14 on 5";
        EXPECT_EQ(host.attr_at(21, 7), 0x1F);
    });
    host.press_key("Enter");
    EXPECT_EQ(menu_list(14, 5, 2, 6, "Erst", "Zweit", NULL), 2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(text_at(host, 15, 6, 4), "Erst");
    EXPECT_EQ(text_at(host, 11, 7, 5), "Zweit") << "later items start at win_left";
}

}  // namespace
