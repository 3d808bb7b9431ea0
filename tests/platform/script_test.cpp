// The headless script format and the keyboard names it uses: each step
// reaches the program as the keys and mouse events it names, and a
// malformed line is reported with its line number.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless.h"
#include "keymap.h"
#include "pc.h"

namespace {

uint16_t read_key() {
    Regs r{};
    r.h.ah = 0x10;
    pc_int86(0x16, &r, &r);
    return r.x.ax;
}

TEST(Keymap, CharactersOfTheUsLayout) {
    struct Case { uint8_t ch; uint8_t scan; } cases[] = {
        {'a', 0x1E}, {'A', 0x1E}, {'z', 0x2C}, {'1', 0x02}, {'!', 0x02}, {'0', 0x0B},
        {' ', 0x39}, {'\r', 0x1C}, {'\x1b', 0x01}, {'\b', 0x0E}, {'\t', 0x0F}, {'/', 0x35},
        {'?', 0x35}, {'~', 0x29}, {'|', 0x2B}, {'\x03', 0x2E}, {'\x1a', 0x2C}, {0x84, 0x00},
    };
    for (const Case& c : cases) {
        PcKey k = key_for_char(c.ch);
        EXPECT_EQ(k.scan, c.scan) << int(c.ch);
        EXPECT_EQ(k.ch, c.ch) << int(c.ch);
    }
}

TEST(Keymap, NamedKeys) {
    struct Case { const char* name; uint16_t code; } cases[] = {
        {"Enter", 0x1C0D}, {"esc", 0x011B}, {"Up", 0x4800}, {"PgDn", 0x5100}, {"F1", 0x3B00},
        {"F10", 0x4400}, {"F12", 0x8600}, {"Alt+F3", 0x6A00}, {"Alt+F7", 0x6E00}, {"alt+a", 0x1E00},
        {"Alt+0", 0x8100}, {"Ctrl+C", 0x2E03}, {"Shift+Tab", 0x0F00}, {"Shift+F1", 0x5400},
        {"Ctrl+Left", 0x7300}, {"Space", 0x3920}, {"Del", 0x5300}, {"x", 0x2D78}, {"X", 0x2D58},
    };
    for (const Case& c : cases) {
        auto k = key_by_name(c.name);
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(uint16_t(k->scan << 8 | k->ch), c.code) << c.name;
    }
    for (const char* unknown : {"", "Foo", "F13", "Alt+", "Shift+1", "Ctrl+Ctrl+C", "Enterr"})
        EXPECT_FALSE(key_by_name(unknown)) << unknown;
}

TEST(Script, StepsReachTheProgram) {
    HeadlessHost& host = pc_boot_headless();
    host.load_script(
        "# a comment, then a blank line\n"
        "\n"
        "key Alt+F3\n"
        "  key 48 E0\n"
        "type \xC3\xA4 b\n"
        "key Enter\r\n",
        "steps");
    std::vector<uint16_t> want = {0x6A00, 0x48E0, 0x0084, 0x3920, 0x3062, 0x1C0D};
    for (uint16_t code : want) EXPECT_EQ(read_key(), code);
    EXPECT_TRUE(host.script_done());
}

TEST(Script, WaitAndDumpSteps) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(0);
    std::string file = ::testing::TempDir() + "quorvex_dump_step";
    host.load_script("key a\nwait 2500\ndump " + file + "\nkey b\n");
    EXPECT_EQ(read_key() & 0xFF, 'a');
    pc_pokeb(0xB800, 0, 'S');
    EXPECT_EQ(read_key() & 0xFF, 'b');
    EXPECT_GE(host.now_ms(), 2500);
    FILE* f = std::fopen(file.c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'S');
    std::fclose(f);
    std::remove(file.c_str());
}

TEST(Script, MalformedLinesNameTheirLine) {
    struct Case { std::string text; std::string message; } cases[] = {
        {"key Enter\nfrobnicate\n", "s:2: unknown step 'frobnicate'"},
        {"key Hyper+Q", "s:1: unknown key name 'Hyper+Q'"},
        {"key 1G 00", "s:1: key SCAN CHAR takes two hexadecimal bytes"},
        {"key", "s:1: expected key NAME"},
        {"\n\n\nmove 10", "s:4: expected move COL ROW"},
        {"move 0 5", "s:1: COL must be a whole number 1-80, not '0'"},
        {"move 5 x", "s:1: ROW must be a whole number"},
        {"click 1 1 thumb", "s:1: button must be left, right or middle, not 'thumb'"},
        {"down left right", "s:1: expected down|up"},
        {"wait -5", "s:1: MS must be a whole number"},
        {"wait soon", "s:1: MS must be a whole number"},
        {"type \xE2\x82\xAC", "s:1: '\xE2\x82\xAC' has no code page 437 character"},
        {"type \xC3", "s:1: text is not valid UTF-8"},
        {"type", "s:1: expected type TEXT"},
        {"dump", "s:1: expected dump FILE"},
    };
    for (const Case& c : cases) {
        HeadlessHost& host = pc_boot_headless();
        try {
            host.load_script(c.text, "s");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// White space is one set everywhere: a line of nothing but space, tab,
// vertical tab, form feed or carriage return is blank (a CRLF file
// converted twice ends its lines in \r\r), and any of them separates words.
TEST(Script, WhiteSpaceIsOneSetOfCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"vertical tab alone", "\v\n", {}},
        {"form feed alone", "\f\n", {}},
        {"carriage returns alone", "\r\r\n", {}},
        {"a mix, no newline at the end", " \t\v\f\r", {}},
        {"CRLF converted twice", "key a\r\r\n\r\r\nkey b\r\r\n", {0x1E61, 0x3062}},
        {"words split by vertical tab and form feed", "key\vEnter\nkey\f48\vE0\n", {0x1C0D, 0x48E0}},
        {"leading form feed", "\f key Esc\n", {0x011B}},
        {"type after a vertical tab", "type\vab\n", {0x1E61, 0x3062}},
        {"typed text of a twice converted line gains no Enter", "type ab\r\r\nkey c\n", {0x1E61, 0x3062, 0x2E63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless();
        ASSERT_NO_THROW(host.load_script(c.text, "s"));
        for (uint16_t code : c.keys) EXPECT_EQ(read_key(), code);
        EXPECT_TRUE(host.script_done());
    }
}

// The stop handler takes the place of the process exit: an in-process
// caller leaves the run by throwing from it.
TEST(Script, StopHandlerReplacesTheExitWhenTheScriptRunsOut) {
    struct Stopped {
        int status;
        std::string message;
    };
    HeadlessHost& host = pc_boot_headless();
    host.set_stop_handler([](int status, const std::string& message) { throw Stopped{status, message}; });
    host.load_script("key a\n");
    EXPECT_EQ(read_key(), 0x1E61);
    try {
        read_key();
        ADD_FAILURE() << "the run went on after the script";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.status, 3);
        EXPECT_NE(s.message.find("script ended while the program waits for"), std::string::npos) << s.message;
    }
}

using ScriptDeathTest = ::testing::Test;

TEST_F(ScriptDeathTest, DumpStepThatCannotWriteEndsTheRun) {
    EXPECT_EXIT(
        {
            HeadlessHost& host = pc_boot_headless();
            host.load_script("key a\n# the folder is not there\ndump /no/such/quorvex/folder/shot\nkey b\n", "steps");
            read_key();
            read_key();
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "steps:3: the dump step cannot write /no/such/quorvex/folder/shot");
}

// Steps the program never took are named when it ends: how many (waits
// not counted) and the line of the first; QUORVEX_SCRIPT_LEFT=fail makes
// that the run's status.
TEST_F(ScriptDeathTest, StepsLeftAtTheEndAreNamed) {
    for (ScriptLeftKind kind : {ScriptLeftKind::warn, ScriptLeftKind::fail}) {
        EXPECT_EXIT(
            {
                PcSettings settings;
                settings.script_left = kind;
                HeadlessHost& host = pc_boot_headless(settings);
                host.load_script("key a\n# the program ends at Esc\nkey Esc\nwait 100\ndump shot\nkey b\nwait 5\n",
                                 "steps");
                read_key();
                read_key();
                std::exit(0);
            },
            ::testing::ExitedWithCode(kind == ScriptLeftKind::fail ? steps_left_status : 0),
            "the program ended with 2 script steps left, from steps:5 on");
    }
    // Steps queued by calls have no line; a wait left over loses nothing.
    EXPECT_EXIT(
        {
            HeadlessHost& host = pc_boot_headless();
            host.type("ab");
            read_key();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the program ended with 1 script step left\n");
    EXPECT_EXIT(
        {
            PcSettings settings;
            settings.script_left = ScriptLeftKind::fail;
            HeadlessHost& host = pc_boot_headless(settings);
            host.load_script("key a\nwait 100\n");
            read_key();
            std::fputs("ended cleanly", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^ended cleanly$");
}

// A program that looks at the clock between its polls runs on its own time
// through a wait: each clock read costs a millisecond and nothing jumps; one
// that polls without looking finds the step at its next poll.
TEST(Script, PollingWithTheClockRunsThroughAWait) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(0);
    host.wait(1000);
    host.type("x");
    auto poll = [] {
        Regs r{};
        r.h.ah = 0x01;
        pc_int86(0x16, &r, &r);
        return !(r.x.flags & PC_FLAG_ZERO);
    };
    int rounds = 0;
    int64_t seen = 0;
    while (!poll()) {
        PcTime t = pc_clock();
        seen = t.seconds * 1000 + t.millis;
        ASSERT_LT(++rounds, 5000);
    }
    EXPECT_NEAR(rounds, 1000, 2);
    EXPECT_NEAR(double(seen), 1000.0, 2.0) << "the program saw each millisecond pass";
    EXPECT_EQ(read_key() & 0xFF, 'x');
}

TEST(Script, MalformedScriptQueuesNothing) {
    HeadlessHost& host = pc_boot_headless();
    EXPECT_THROW(host.load_script("key a\nkey b\nnonsense\n"), std::runtime_error);
    EXPECT_TRUE(host.script_done());
}

TEST(Script, MouseStepsCarryPositionAndButtons) {
    HeadlessHost& host = pc_boot_headless();
    host.load_script("move 11 6\ndown right\nclick 80 25 middle\nup right\n");
    // The driver's position and buttons after each event (function 03h).
    auto status = [] {
        Regs r{};
        r.x.ax = 3;
        pc_int86(0x33, &r, &r);
        return r;
    };
    Regs r{};
    r.x.ax = 0;
    pc_int86(0x33, &r, &r);
    std::vector<std::vector<int>> seen;
    while (!host.script_done()) {
        Regs poll{};
        poll.h.ah = 0x01;
        pc_int86(0x16, &poll, &poll);  // an interrupt point takes one event at a time or more
        Regs s = status();
        seen.push_back({s.x.cx / 8 + 1, s.x.dx / 8 + 1, s.x.bx});
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (std::vector<int>{80, 25, 0}));
}

}  // namespace
