// The programs of examples/dos, written for DOS and compiled unchanged: each
// runs in this process on a headless PC (its main under another name, and
// dosgoto's own gotoxy and getche too) with the screen checked cell by cell,
// attributes included, and as a program of its own with a script and a
// screen dump.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demo_process.h"
#include "headless.h"
#include "pc.h"

extern "C" int bildschm_main(void);
extern "C" int konsole_main(void);
extern "C" int menue_main(void);
extern "C" int dosgoto_main(void);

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

// dosgoto includes only <stdio.h> and <dos.h>: its printf reaches the
// screen as DOS console output, at the cursor its own int 10h gotoxy set,
// in the attribute the cells had (the teletype keeps it).
TEST(DosExamples, DosgotoPrintsAtItsOwnCursor) {
    PcSettings settings;
    settings.standard_output = StdoutKind::console;  // as a program booted from its settings
    HeadlessHost& host = pc_boot_headless(settings);
    Regs r{};
    r.h.ah = 0x06;  // the screen blanked in yellow on blue first
    r.h.bh = 0x1E;
    r.x.dx = 0x184F;
    pc_int86(0x10, &r, &r);
    host.type("abc");
    const int status = dosgoto_main();
    const std::string hello = cells(host, 10, 3, 13), key = cells(host, 10, 5, 7);
    const std::string before = cells(host, 1, 3, 9), after = cells(host, 23, 3, 2);
    const int echo = host.char_at(10, 6), put = host.char_at(10, 7);
    const int hello_attr = host.attr_at(10, 3), key_attr = host.attr_at(16, 5);
    const int row4 = host.char_at(1, 4);
    pc_boot_headless();  // standard output back before anything is reported
    EXPECT_EQ(status, 0);
    EXPECT_EQ(before, std::string(9, ' '));
    EXPECT_EQ(hello, "Hallo von DOS");
    EXPECT_EQ(after, "  ");
    EXPECT_EQ(hello_attr, 0x1E);
    EXPECT_EQ(row4, ' ') << "the line feed writes nothing";
    EXPECT_EQ(key, "Taste a");  // read with int 21h 08h: no echo of its own
    EXPECT_EQ(key_attr, 0x1E);
    EXPECT_EQ(echo, 'b');  // getche over int 21h 01h
    EXPECT_EQ(put, 'b');   // int 21h 02h
}

struct ProcessCase {
    const char* name;
    const char* script;
    std::vector<std::pair<int, const char*>> rows;  // row (1-based), the text it starts with
};

void PrintTo(const ProcessCase& c, std::ostream* os) { *os << c.name; }

const ProcessCase process_cases[] = {
    {"bildschm", "wait 100\ntype xy\nkey Esc\n", {{10, "         ║  xy                                 2 ║"}}},
    {"konsole", "type q\nkey Enter\n", {{9, "    Taste: q (113) x=8 y=6"}}},
    // Its own gotoxy (int 10h) and getche (int 21h 01h) replace the kit's;
    // printf lands at the cursor gotoxy set (standard output is the console).
    {"dosgoto",
     "type abc\n",
     {{3, "         Hallo von DOS  "}, {4, "          "}, {5, "         Taste a  "}, {6, "         b "},
      {7, "         b "}}},
    {"menue", "key Enter\nkey Down\nkey Enter\ntype x\n", {{20, "Wahl 12"}}},
};

class DosExampleProgram : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(DosExampleProgram, RunsHeadless) {
    const ProcessCase& c = GetParam();
    demo_process::Result r = demo_process::run(program(c.name), c.script);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string screen = r.dump("final");
    for (const auto& [row, text] : c.rows) {
        std::string line;
        size_t at = 0;
        for (int i = 1; i <= row && at <= screen.size(); ++i) {
            size_t end = screen.find('\n', at);
            line = screen.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? screen.size() + 1 : end + 1;
        }
        EXPECT_EQ(line.substr(0, std::string(text).size()), text) << "row " << row << "\n" << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, DosExampleProgram, ::testing::ValuesIn(process_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
