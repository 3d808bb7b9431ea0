// The message box of release 1.00: titled " Warnung ", otherwise laid out as
// in 2.10, and refused without harm when the 500 windows are open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorvex.h"
#include "text_checks.h"

using text_checks::Screen;
using text_checks::differences;

namespace {

TEST(MessageBoxEarlier, WarnungTitleOverTheSameBox) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    const Screen before = Screen::of(host);
    bool seen = false;
    host.checkpoint([&] {
        seen = true;
        Screen got = Screen::of(host);
        EXPECT_EQ(got.ch(18, 4), 0xDA);
        EXPECT_EQ(got.ch(59, 4), 0xBF);
        EXPECT_EQ(got.ch(59, 10), 0xD9);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got.ch(20, 4)), 9), " Warnung ");
        EXPECT_EQ(got.attr(20, 4), 0x6F);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got.ch(19, 6)), 10), "Datei weg!");
        EXPECT_EQ(got.attr(19, 6), 0x7E);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got.ch(20, 8)), 34), text_checks::any_key_prompt);
    });
    host.press_key("Enter");
    msg_box("Datei weg!");
    EXPECT_TRUE(seen);
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(differences(Screen::of(host), before), "");
}

TEST(MessageBoxEarlier, RefusedBoxLeavesTheCallersWindowsOpen) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    for (int k = 0; k < win_max; ++k) ASSERT_EQ(win_open("", 2, 2, 12, 6, 15, 1, 0), 0);
    const WindowRecord top = win_table[win_max - 1];
    host.key(0x1E, 'a');
    msg_box("Datei weg!");
    EXPECT_EQ(win_count, win_max);
    EXPECT_EQ(std::memcmp(&top, &win_table[win_max - 1], sizeof top), 0);
    EXPECT_EQ(kbd_getkey_at(0, 0), 'a') << "the refused box did not wait for a key";
}

}  // namespace
