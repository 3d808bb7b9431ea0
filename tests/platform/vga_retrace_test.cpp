// The input status register at 3DAh headless: vertical retrace (bit 3) and
// display enable (bit 0) at the mode's refresh rate on the virtual clock,
// and a mode 13h palette cycle paced by retrace waits.
#include <gtest/gtest.h>

#include "headless.h"
#include "pc.h"
#include "vga.h"
#include "vga_device.h"

namespace {

void set_mode(uint8_t mode) {
    Regs r{};
    r.h.al = mode;
    pc_int86(0x10, &r, &r);
}

void wait_retrace() {
    while (pc_inportb(0x3DA) & 8) {}
    while (!(pc_inportb(0x3DA) & 8)) {}
}

// Counts the starts of the vertical retrace over one second of the
// virtual clock (each poll of 3DAh stands for 20 microseconds headless).
TEST(VgaRetrace, RetracesASecondFollowTheMode) {
    struct { uint8_t mode; int hz; } cases[] = {{0x13, 70}, {0x12, 60}, {0x03, 70}, {0x10, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        pc_boot_headless();
        set_mode(c.mode);
        int starts = 0, blank = 0;
        bool was = pc_inportb(0x3DA) & 8;
        constexpr int polls = 1000000 / 20;
        for (int i = 0; i < polls; ++i) {
            const uint8_t s = pc_inportb(0x3DA);
            const bool now = s & 8;
            if (now && !was) ++starts;
            if (s & 1) ++blank;
            if (now) {
                EXPECT_TRUE(s & 1) << "the retrace is within the blanking";
            }
            was = now;
        }
        EXPECT_NEAR(starts, c.hz, 1);
        // Display enable off in the vertical blank and each line's horizontal blank.
        EXPECT_GT(blank, polls / 5);
        EXPECT_LT(blank, polls / 2);
    }
}

// A palette cycle as the games of the time ran it: wait for the retrace,
// rotate DAC entries 1-16 through 3C8h/3C9h, read them back through 3C7h.
TEST(VgaRetrace, PaletteCycleWithRetraceWaits) {
    HeadlessHost& host = pc_boot_headless();
    set_mode(0x13);
    uint8_t dac[17][3];
    for (int i = 1; i <= 16; ++i) {
        dac[i][0] = uint8_t(i * 3);
        dac[i][1] = uint8_t(63 - i);
        dac[i][2] = uint8_t(i);
    }
    for (int x = 0; x < 16; ++x) vga_write_pixel(x, 0, uint8_t(x + 1));
    const int64_t start = host.now_ms();
    constexpr int frames = 35;
    for (int frame = 0; frame < frames; ++frame) {
        wait_retrace();
        pc_outportb(0x3C8, 1);
        for (int i = 0; i < 16; ++i) {
            const int from = (i + frame) % 16 + 1;
            for (int k = 0; k < 3; ++k) pc_outportb(0x3C9, dac[from][k]);
        }
    }
    // After the last frame (frames - 1) entry i holds colour (i - 1 + frames - 1) % 16 + 1.
    pc_outportb(0x3C7, 1);
    for (int i = 1; i <= 16; ++i) {
        const int from = (i - 1 + frames - 1) % 16 + 1;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pc_inportb(0x3C9), dac[from][k]) << i << "/" << k;
    }
    GraphicsFrame f;
    ASSERT_TRUE(vga_graphics_snapshot(f));
    const int from = (frames - 1) % 16 + 1;  // pixel 0 shows index 1
    auto scale = [](uint8_t c) { return uint32_t((c << 2) | (c >> 4)); };
    EXPECT_EQ(f.rgb[f.index[0]], scale(dac[from][0]) << 16 | scale(dac[from][1]) << 8 | scale(dac[from][2]));
    EXPECT_EQ(host.now_ms(), start) << "polls move the beam, not the PC's clock";
}

}  // namespace
