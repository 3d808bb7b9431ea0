// The programs of examples/dos, written for DOS and compiled unchanged: each
// runs in this process on a headless PC (its main under another name) with
// the screen checked cell by cell, attributes included, and as a program of
// its own with a script and a screen dump.
#include <gtest/gtest.h>

#include <string>

#include "demo_process.h"
#include "headless.h"

extern "C" int bildschm_main(void);
extern "C" int konsole_main(void);
extern "C" int menue_main(void);

namespace {

std::string program(const char* name) { return std::string(QUORVEX_BINARY_DIR) + "/examples/dos_" + name; }

// n characters from (col, row), one byte each.
std::string cells(HeadlessHost& host, int col, int row, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(char(host.char_at(col + i, row)));
    return out;
}

TEST(DosExamples, BildschirmDrawsIntoVideoMemoryAndPollsWithTheZeroFlag) {
    HeadlessHost& host = pc_boot_headless();
    host.wait(100);
    host.type("x");  // arrives after polls that found the zero flag set
    host.type("y");  // waits already when the program looks
    host.press_key("Esc");
    EXPECT_EQ(bildschm_main(), 0);
    EXPECT_EQ(host.char_at(1, 1), 'A');
    EXPECT_EQ(host.attr_at(1, 1), 0x1E);
    EXPECT_EQ(host.char_at(10, 5), 0xC9);
    EXPECT_EQ(host.char_at(50, 12), 0xBC);
    EXPECT_EQ(host.attr_at(10, 5), 0x1F);
    EXPECT_EQ(cells(host, 12, 6, 19), "Direkt in B800:0000");
    EXPECT_EQ(host.attr_at(12, 6), 0x1E);
    EXPECT_EQ(cells(host, 13, 10, 2), "xy");
    EXPECT_EQ(host.char_at(48, 10), '2');
    EXPECT_EQ(host.attr_at(48, 10), 0x1F);
    EXPECT_EQ(cells(host, 12, 11, 18), "Taste war schon da");
    EXPECT_EQ(cells(host, 12, 8, 5), "Ende.");
    EXPECT_EQ(host.attr_at(51, 5), 0x07);
}

TEST(DosExamples, KonsoleUsesWindowAttributesAndKeys) {
    HeadlessHost& host = pc_boot_headless();
    host.type("q");
    host.press_key("Enter");
    EXPECT_EQ(konsole_main(), 0);
    EXPECT_EQ(cells(host, 1, 1, 12), " Kundendatei");
    EXPECT_EQ(host.attr_at(1, 1), 0x70);
    EXPECT_EQ(host.attr_at(75, 1), 0x70);
    EXPECT_EQ(host.attr_at(76, 1), 0x07);
    EXPECT_EQ(cells(host, 5, 4, 21), "Fenster 5,4 bis 44,10");
    EXPECT_EQ(host.attr_at(5, 4), 0x1E);
    EXPECT_EQ(host.attr_at(44, 10), 0x1E);  // the window blanked in its attribute
    EXPECT_EQ(host.attr_at(45, 10), 0x07);
    EXPECT_EQ(cells(host, 5, 5, 7), "Zeile 1");
    EXPECT_EQ(host.attr_at(5, 5), 0x1F);
    EXPECT_EQ(cells(host, 24, 5, 6), "rechts");
    EXPECT_EQ(host.attr_at(24, 5), 0x1C);
    EXPECT_EQ(cells(host, 5, 9, 22), "Taste: q (113) x=8 y=6");
    EXPECT_EQ(host.attr_at(5, 9), 0x1A);
    EXPECT_EQ(cells(host, 1, 25, 5), "Ende ");
    EXPECT_EQ(host.attr_at(1, 25), 0x4F);
    EXPECT_EQ(host.attr_at(80, 25), 0x4F);  // clreol to the right edge
}

TEST(DosExamples, MenueUsesTheLibraryFromC) {
    HeadlessHost& host = pc_boot_headless();
    host.press_key("Enter");
    host.press_key("Down");
    host.press_key("Enter");
    host.type("x");
    EXPECT_EQ(menue_main(), 0);
    EXPECT_EQ(cells(host, 1, 1, 5), "Datei");
    EXPECT_EQ(host.attr_at(1, 1) & 0x70, 0x70);
    EXPECT_EQ(cells(host, 1, 20, 7), "Wahl 12");
    EXPECT_EQ(host.attr_at(30, 10), 0x17);  // the window is gone: the filled screen shows
}

struct ProcessCase {
    const char* name;
    const char* script;
    int row;
    const char* text;
};

void PrintTo(const ProcessCase& c, std::ostream* os) { *os << c.name; }

const ProcessCase process_cases[] = {
    {"bildschm", "wait 100\ntype xy\nkey Esc\n", 10, "         ║  xy                                 2 ║"},
    {"konsole", "type q\nkey Enter\n", 9, "    Taste: q (113) x=8 y=6"},
    // Its own gotoxy (int 10h) and getche (int 21h 01h) replace the kit's;
    // printf goes to standard output until DOS console output carries it
    // onto the screen, so the screen shows what went through DOS.
    {"dosgoto", "type abc\n", 7, "         b"},
    {"menue", "key Enter\nkey Down\nkey Enter\ntype x\n", 20, "Wahl 12"},
};

class DosExampleProgram : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(DosExampleProgram, RunsHeadless) {
    const ProcessCase& c = GetParam();
    demo_process::Result r = demo_process::run(program(c.name), c.script);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string screen = r.dump("final");
    std::string row;
    size_t at = 0;
    for (int i = 1; i <= c.row; ++i) {
        size_t end = screen.find('\n', at);
        row = screen.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_EQ(row.substr(0, std::string(c.text).size()), c.text) << screen;
}

INSTANTIATE_TEST_SUITE_P(Examples, DosExampleProgram, ::testing::ValuesIn(process_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
