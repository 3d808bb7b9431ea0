// The library on a screen whose size a program set through the video BIOS:
// scr_init reads the 40 x 25 and 80 x 50 geometry from the BIOS data area,
// and a window opens, clears and closes on the rows a font load added.
#include <gtest/gtest.h>

#include <string>

#include "core_checks.h"
#include "quorvex.h"

using namespace core_checks;

namespace {

void video(uint16_t ax) {
    Regs r{};
    r.x.ax = ax;
    pc_int86(0x10, &r, &r);
}

TEST(TextModesScreen, InitReadsTheGeometryTheModeLeft) {
    struct Case {
        const char* name;
        uint16_t mode_call, font_call;  // 0: none
        int cols, rows;
    };
    const Case cases[] = {
        {"40 x 25", 0x0001, 0, 40, 25},
        {"80 x 50", 0x0003, 0x1112, 80, 50},
        {"80 x 28", 0x0003, 0x1111, 80, 28},
        {"back to 80 x 25", 0x0003, 0x1114, 80, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_boot_headless(without_mouse());
        video(c.mode_call);
        if (c.font_call) video(c.font_call);
        scr_init();
        EXPECT_EQ(scr_cols, c.cols);
        EXPECT_EQ(scr_rows, c.rows);
    }
}

TEST(TextModesScreen, AWindowOnTheRowsOfTheEightByEightFont) {
    HeadlessHost& host = pc_boot_headless(without_mouse());
    video(0x0003);
    video(0x1112);
    scr_init();
    scr_clear();
    win_count = 0;
    ASSERT_EQ(win_open("LOW", 30, 40, 50, 49, 15, 1, 1), 0);
    EXPECT_EQ(host.char_at(30, 40), 0xDA) << "top left corner";
    EXPECT_EQ(host.char_at(49, 49), 0xD9) << "bottom right corner";
    EXPECT_EQ(host.attr_at(31, 45), 0x1F) << "the interior";
    EXPECT_NE(host.row_text(40).find("LOW"), std::string::npos);
    ASSERT_EQ(win_close(win_count), 0);
    EXPECT_EQ(host.row_text(40), std::string(80, ' '));
    EXPECT_EQ(host.row_text(49), std::string(80, ' '));
    EXPECT_EQ(host.attr_at(30, 49), 0x07);
}

}  // namespace
