// Keyboard services of release 2.10: the one-byte key code, echo, stuffing
// the BIOS buffer, the DOS poll and the shift-state byte.
#include <gtest/gtest.h>

#include "bios_data_area.h"
#include "core_checks.h"
#include "quorvex.h"

using namespace core_checks;

namespace {

HeadlessHost& start() {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    fill_screen(0xB800, '.', 0x07);
    scr_init();
    return host;
}

TEST(GetKey, OrdinaryAndExtendedKeys) {
    struct Case {
        const char* name;
        uint8_t scan, ch;
        int8_t code;
        uint8_t extended;
    };
    const Case cases[] = {
        {"H", 0x23, 'H', 72, 0},
        {"Cursor Up", 0x48, 0, 72, 1},
        {"F1", 0x3B, 0, 59, 1},
        {"Enter", 0x1C, 13, 13, 0},
        {"Esc", 0x01, 27, 27, 0},
        {"code page 437 byte", 0x00, 0x84, int8_t(0x84), 0},
        {"Alt+F3", 0x6A, 0, 0x6A, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start();
        kbd_extended = c.extended ? 0 : 1;
        host.key(c.scan, c.ch);
        EXPECT_EQ(kbd_getkey_at(5, 5), c.code);
        EXPECT_EQ(kbd_extended, c.extended);
    }
}

TEST(GetKey, PlacesOrParksTheCursorWhileWaiting) {
    HeadlessHost& host = start();
    int col = 0, row = 0;
    host.checkpoint([&] {
        col = host.cursor_col();
        row = host.cursor_row();
    });
    host.type("a");
    EXPECT_EQ(kbd_getkey_at(12, 7), 'a');
    EXPECT_EQ(col, 12);
    EXPECT_EQ(row, 7);

    host.checkpoint([&] {
        col = host.cursor_col();
        row = host.cursor_row();
    });
    host.type("b");
    EXPECT_EQ(kbd_getkey_at(0, 0), 'b');
    EXPECT_EQ(col, 256) << "row 255, column 255 for the BIOS: off the screen";
    EXPECT_EQ(row, 256);
}

TEST(GetKey, AZeroKeyIsExtendedCodeZeroAndEchoesNothing) {
    HeadlessHost& host = start();
    host.key(0, 0);
    EXPECT_EQ(kbd_echo_at(4, 4), 0);
    EXPECT_EQ(kbd_extended, 1);
    EXPECT_EQ(host.char_at(4, 4), '.');
    EXPECT_EQ(host.attr_at(4, 4), 0x07);
}

TEST(Echo, WritesTheKeyCodeAsACharacterAtThePosition) {
    struct Case {
        const char* name;
        uint8_t scan, ch;
        uint8_t written;
    };
    const Case cases[] = {
        {"Cursor Up writes H", 0x48, 0, 'H'},
        {"a", 0x1E, 'a', 'a'},
        {"code page 437 byte", 0, 0x84, 0x84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = start();
        text_fg = 15;
        text_bg = 4;
        host.key(c.scan, c.ch);
        EXPECT_EQ(uint8_t(kbd_echo_at(30, 10)), c.written);
        EXPECT_EQ(host.char_at(30, 10), c.written);
        EXPECT_EQ(host.attr_at(30, 10), 0x4F);
        EXPECT_EQ(host.char_at(31, 10), '.');
        EXPECT_EQ(cur_col(), 30);
        EXPECT_EQ(cur_row(), 10);
    }
}

TEST(Stuff, FillsTheBufferAndRefusesTheSixteenthKey) {
    start();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(kbd_stuff(int8_t('A' + i)), 1) << i;
    EXPECT_EQ(kbd_stuff('Z'), 0);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(kbd_getkey_at(0, 0), 'A' + i);
        EXPECT_EQ(kbd_extended, 0);
    }
    EXPECT_EQ(kbd_stuff(-122), 1) << "code 134";
    EXPECT_EQ(uint8_t(kbd_getkey_at(0, 0)), 134);
}

TEST(NoKey, TakesOrdinaryKeysAndSeesExtendedKeysOnTheSecondPoll) {
    HeadlessHost& host = start();
    EXPECT_EQ(kbd_no_key(), 1);
    host.type("a");
    host.press_key("F1");
    host.type("b");
    kbd_extended = 1;
    EXPECT_EQ(kbd_no_key(), 0) << "a";
    EXPECT_EQ(kbd_no_key(), 1) << "F1 first reads as 00h";
    EXPECT_EQ(kbd_no_key(), 0) << "then its scan code";
    EXPECT_EQ(kbd_extended, 1) << "the poll does not change it";
    EXPECT_EQ(kbd_getkey_at(0, 0), 'b') << "a and F1 were taken from the input";
}

TEST(NumLock, OverwritesTheWholeShiftState) {
    start();
    pc_pokeb(bda::segment, bda::shift_state, 0x53);  // CapsLock, ScrollLock, Ctrl... set
    kbd_numlock_on();
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0x20);
    pc_pokeb(bda::segment, bda::shift_state, 0xFF);
    kbd_numlock_off();
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0x00);
}

}  // namespace
