// mousecheck run inside the test process, for what a screen dump does not
// show: colours, the tone, the cursor it leaves, the key it takes, and type
// numbers that the settings do not offer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quorvex.h"
#include "text_checks.h"

// The program itself, its entry renamed so that the test can call it.
#define main mousecheck_main
#include "../../demos/mousecheck/mousecheck.cpp"
#undef main

namespace {

std::string row_bytes(HeadlessHost& host, int row, int col, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += static_cast<char>(host.char_at(col + static_cast<int>(i), row));
    return out;
}

TEST(MousecheckInProcess, BarsWindowCursorAndTheStopKey) {
    HeadlessHost& host = pc_boot_headless(PcSettings{});
    bool seen = false;
    host.checkpoint([&] {
        seen = true;
        // Bars yellow on red, but the title itself in the text colours.
        for (int col = 1; col <= 80; ++col) {
            const bool in_title = col >= 23 && col <= 58;
            EXPECT_EQ(host.attr_at(col, 1), in_title ? 0x1E : 0x4E) << "column " << col;
            EXPECT_EQ(host.attr_at(col, 25), 0x4E) << "column " << col;
        }
        // Frame light cyan and blue swapped (1 on 11 -> 31h), interior 1Bh, shadow 07h.
        EXPECT_EQ(host.attr_at(5, 4), 0x31);
        EXPECT_EQ(host.attr_at(71, 22), 0x31);
        EXPECT_EQ(host.attr_at(6, 6), 0x1B);
        EXPECT_EQ(host.attr_at(72, 10), 0x07);
        EXPECT_EQ(host.attr_at(30, 23), 0x07);
        EXPECT_EQ(host.attr_at(3, 10), 0x07) << "outside the window: blank 07h";
        EXPECT_EQ(row_bytes(host, 1, 23, sizeof title_text - 1), title_text);
        EXPECT_EQ(row_bytes(host, 25, 1, sizeof contact_text - 1), contact_text);
    });
    // An extended key reads first as no key, then stops the loop.
    host.press_key("F1");

    EXPECT_EQ(mousecheck_main(), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(host.cursor_col(), 1);
    EXPECT_EQ(host.cursor_row(), 24);
    EXPECT_TRUE(host.tones().empty()) << "no tone with a driver";
    EXPECT_EQ(kbd_no_key(), 1) << "the stop key, both halves of it, was taken from the input";
    EXPECT_EQ(win_count, 1) << "the window stays on the screen";
}

TEST(MousecheckInProcess, NoDriverSoundsTheWarningTone) {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    HeadlessHost& host = pc_boot_headless(settings);
    host.key(0x1E, 'a');
    EXPECT_EQ(mousecheck_main(), 0);
    int warning = 0;
    for (const ToneRecord& tone : host.tones()) {
        if (std::fabs(tone.hz - 1193182.0 / 2000) < 0.5) {
            ++warning;
            EXPECT_GE(tone.length_ms, 1000);
            EXPECT_LE(tone.length_ms, 1020);
        }
    }
    EXPECT_EQ(warning, 1) << "one tone of about 597 Hz";
    EXPECT_EQ(row_bytes(host, 8, 6, 38), " Error loading/searching Mouse Driver ");
    EXPECT_EQ(row_bytes(host, 9, 6, 24), " MOUSE DRIVER NOT FOUND ");
}

TEST(MousecheckInProcess, TypeNumbersOutsideOneToFiveAreUnknown) {
    for (uint8_t type : {0, 6, 255}) {
        PcSettings settings;
        settings.mouse_type = type;
        HeadlessHost& host = pc_boot_headless(settings);
        host.key(0x1E, 'a');
        EXPECT_EQ(mousecheck_main(), 0);
        EXPECT_EQ(row_bytes(host, 10, 6, 48), " Mouse Interrupt : IRQ12   Mouse Type : Unknown ") << int(type);
    }
}

}  // namespace
