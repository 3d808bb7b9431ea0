// examples/menus end to end on the headless host: every result code of its
// four pull-downs, once reached with the keys and once with the mouse, the
// selection list in its window, and the end on Esc on the bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_process.h"

namespace {

const std::string menus_program = std::string(QUORVEX_BINARY_DIR) + "/examples/menus";

// The bar of examples/menus: "Datei", "Bearbeiten", "Ansicht", "Hilfe"
// (27 characters, spacing 13) and the number of items under each title.
const int title_cols[4] = {1, 19, 42, 62};
const int group_sizes[4] = {5, 3, 11, 2};

struct Choice {
    int entry, item, code;
};

std::vector<Choice> every_choice() {
    std::vector<Choice> all;
    for (int e = 0; e < 4; ++e) {
        for (int i = 1; i <= group_sizes[e]; ++i) {
            all.push_back({e, i, (e + 1) * (i <= 9 ? 10 : 100) + i});
        }
    }
    return all;
}

std::string repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// After "Hilfe / Auswahlliste": the colour list in its window; Down, Enter
// chooses its second colour and a message box names it.
const std::string colour_list_steps = "dump list\nkey Down\nkey Enter\ndump colour\nkey Enter\n";

void expect_every_code(const demo_process::Result& run) {
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const Choice& c : every_choice()) {
        const std::string want = "Ergebniscode: " + std::to_string(c.code);
        EXPECT_NE(run.dump("c" + std::to_string(c.code)).find(want), std::string::npos) << want;
    }
    const std::string list = run.dump("list");
    EXPECT_NE(list.find("Farbe w\xC3\xA4hlen"), std::string::npos) << list;
    for (const char* colour : {"Rot", "Gr\xC3\xBCn", "Blau", "Gelb", "Wei\xC3\x9F"}) {
        EXPECT_NE(list.find(colour), std::string::npos) << colour;
    }
    EXPECT_NE(run.dump("colour").find("Gew\xC3\xA4hlte Farbe: Gr\xC3\xBCn"), std::string::npos);
    EXPECT_NE(list.find("Letzte Wahl: 41"), std::string::npos) << "the status line names the last choice";
    const std::string last = run.dump("final");
    EXPECT_NE(last.find("Auf Wiedersehen."), std::string::npos) << last;
}

TEST(MenusExample, EveryCodeWithTheKeys) {
    ASSERT_TRUE(std::filesystem::exists(menus_program)) << menus_program << " is built with the project";
    // Esc in a pull-down goes back to the bar and does not end the program.
    std::string script = "key Down\nkey Esc\n";
    int cur = 0;
    for (const Choice& c : every_choice()) {
        script += repeat("key Right\n", (c.entry - cur + 4) % 4);
        script += c.item % 2 ? "key Down\n" : "key Enter\n";
        script += repeat("key Down\n", c.item - 1);
        script += "key Enter\ndump c" + std::to_string(c.code) + "\nkey Enter\n";
        if (c.code == 41) script += colour_list_steps;
        cur = c.entry;
    }
    script += "key Esc\n";
    expect_every_code(demo_process::run(menus_program, script, {{"QUORVEX_MOUSE", "none"}}));
}

// A click on a title opens its pull-down, a click on an item highlights it
// and a second click chooses it (item 1 is highlighted already, so one click
// chooses it). A click on the bottom line dismisses the message box.
TEST(MenusExample, EveryCodeWithTheMouse) {
    ASSERT_TRUE(std::filesystem::exists(menus_program)) << menus_program << " is built with the project";
    std::string script;
    for (const Choice& c : every_choice()) {
        const int x = title_cols[c.entry];
        script += "click " + std::to_string(x + 1) + " 1\nwait 1\n";
        const std::string item_click =
            "click " + std::to_string(x + 1) + " " + std::to_string(c.item + 2) + "\nwait 1\n";
        script += repeat(item_click, c.item == 1 ? 1 : 2);
        script += "dump c" + std::to_string(c.code) + "\nclick 1 25\nwait 1\n";
        if (c.code == 41) script += colour_list_steps;
    }
    script += "key Esc\n";
    expect_every_code(demo_process::run(menus_program, script, {{"QUORVEX_MOUSE", "two"}}));
}

}  // namespace
