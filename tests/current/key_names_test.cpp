// The key names of keys.h: each KBD_ name is the code kbd_getkey_at returns
// for that key, each SCAN_ name the scan code the keyboard BIOS reports.
#include <gtest/gtest.h>

#include <string>

#include "core_checks.h"
#include "keymap.h"
#include "quorvex.h"

using namespace core_checks;

namespace {

TEST(KeyNames, KeyCodesAreWhatKbdGetkeyReturns) {
    struct Case {
        const char* key;
        int code;
    } cases[] = {
        {"Backspace", KBD_BACKSPACE}, {"Tab", KBD_TAB},     {"Enter", KBD_ENTER}, {"Esc", KBD_ESC},
        {"Space", KBD_SPACE},         {"F1", KBD_F1},       {"F2", KBD_F2},       {"F3", KBD_F3},
        {"F4", KBD_F4},               {"F5", KBD_F5},       {"F6", KBD_F6},       {"F7", KBD_F7},
        {"F8", KBD_F8},               {"F9", KBD_F9},       {"F10", KBD_F10},     {"Home", KBD_HOME},   {"Up", KBD_UP},       {"PgUp", KBD_PGUP},
        {"Left", KBD_LEFT},           {"Right", KBD_RIGHT}, {"End", KBD_END},     {"Down", KBD_DOWN},
        {"PgDn", KBD_PGDN},           {"Ins", KBD_INS},     {"Del", KBD_DEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        HeadlessHost& host = pc_boot_headless(without_mouse());
        scr_init();
        host.press_key(c.key);
        EXPECT_EQ(kbd_getkey_at(0, 0), c.code);
    }
    // F11 and F12 have no key code: the BIOS drops them before the next key.
    for (const char* name : {"F11", "F12"}) {
        SCOPED_TRACE(name);
        HeadlessHost& host = pc_boot_headless(without_mouse());
        scr_init();
        host.press_key(name);
        host.press_key("Esc");
        EXPECT_EQ(kbd_getkey_at(0, 0), KBD_ESC);
    }
    // The library's own readers: the menus and the prompt compare these.
    EXPECT_EQ(KBD_ENTER, 13);
    EXPECT_EQ(KBD_ESC, 27);
    EXPECT_EQ(KBD_UP, 72);
    EXPECT_EQ(KBD_LEFT, 75);
    EXPECT_EQ(KBD_RIGHT, 77);
    EXPECT_EQ(KBD_DOWN, 80);
}

TEST(KeyNames, ScanCodesAreWhatTheBiosReports) {
    struct Case {
        std::string key;
        int scan;
    } cases[] = {
        {"Esc", SCAN_ESC},           {"1", SCAN_1},
        {"0", SCAN_0},               {"Backspace", SCAN_BACKSPACE},
        {"Tab", SCAN_TAB},           {"Enter", SCAN_ENTER},
        {"Space", SCAN_SPACE},       {"Home", SCAN_HOME},
        {"Up", SCAN_UP},             {"PgUp", SCAN_PGUP},
        {"Left", SCAN_LEFT},         {"Right", SCAN_RIGHT},
        {"End", SCAN_END},           {"Down", SCAN_DOWN},
        {"PgDn", SCAN_PGDN},         {"Ins", SCAN_INS},
        {"Del", SCAN_DEL},           {"Shift+F1", SCAN_SHIFT_F1},
        {"Ctrl+F1", SCAN_CTRL_F1},   {"Alt+F1", SCAN_ALT_F1},
        {"Ctrl+Left", SCAN_CTRL_LEFT}, {"Ctrl+Right", SCAN_CTRL_RIGHT},
        {"Ctrl+End", SCAN_CTRL_END}, {"Ctrl+PgDn", SCAN_CTRL_PGDN},
        {"Ctrl+Home", SCAN_CTRL_HOME}, {"Ctrl+PgUp", SCAN_CTRL_PGUP},
        {"Alt+1", SCAN_ALT_1},       {"Alt+0", SCAN_ALT_0},
        {"F11", SCAN_F11},           {"F12", SCAN_F12},
        {"Shift+F12", SCAN_SHIFT_F12}, {"Ctrl+F11", SCAN_CTRL_F11},
        {"Alt+F12", SCAN_ALT_F12},
    };
    for (const auto& c : cases) {
        std::optional<PcKey> k = key_by_name(c.key);
        ASSERT_TRUE(k) << c.key;
        EXPECT_EQ(k->scan, c.scan) << c.key;
    }
    const int function_keys[] = {SCAN_F1, SCAN_F2, SCAN_F3, SCAN_F4, SCAN_F5,
                                 SCAN_F6, SCAN_F7, SCAN_F8, SCAN_F9, SCAN_F10};
    for (int i = 0; i < 10; ++i) {
        std::string n = std::to_string(i + 1);
        EXPECT_EQ(key_by_name("F" + n)->scan, function_keys[i]);
        EXPECT_EQ(key_by_name("Shift+F" + n)->scan, SCAN_SHIFT_F1 + i);
        EXPECT_EQ(key_by_name("Ctrl+F" + n)->scan, SCAN_CTRL_F1 + i);
        EXPECT_EQ(key_by_name("Alt+F" + n)->scan, SCAN_ALT_F1 + i);
    }
    const int alt_letters[26] = {SCAN_ALT_A, SCAN_ALT_B, SCAN_ALT_C, SCAN_ALT_D, SCAN_ALT_E, SCAN_ALT_F,
                                 SCAN_ALT_G, SCAN_ALT_H, SCAN_ALT_I, SCAN_ALT_J, SCAN_ALT_K, SCAN_ALT_L,
                                 SCAN_ALT_M, SCAN_ALT_N, SCAN_ALT_O, SCAN_ALT_P, SCAN_ALT_Q, SCAN_ALT_R,
                                 SCAN_ALT_S, SCAN_ALT_T, SCAN_ALT_U, SCAN_ALT_V, SCAN_ALT_W, SCAN_ALT_X,
                                 SCAN_ALT_Y, SCAN_ALT_Z};
    for (int i = 0; i < 26; ++i) {
        std::string name = std::string("Alt+") + char('A' + i);
        std::optional<PcKey> k = key_by_name(name);
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(k->scan, alt_letters[i]) << name;
        EXPECT_EQ(k->ch, 0) << name;
    }
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(key_by_name("Alt+" + std::to_string(d))->scan, SCAN_ALT_1 + d - 1);
}

}  // namespace
