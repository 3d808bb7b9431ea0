// The mouse driver's functions beyond position and events, as programs of
// the time call them: press and release counts (05h/06h) and motion in
// mickeys (0Bh) after scripted mouse input, the settings that read back,
// the hide region, the routine swap, the state kept in the program's
// memory, disabling, and the 40-column virtual screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "headless.h"
#include "pc.h"

namespace {

Regs mouse_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, SegRegs* s = nullptr) {
    Regs r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    if (s) pc_int86x(0x33, &r, &r, s);
    else pc_int86(0x33, &r, &r);
    return r;
}

// Waits for the key the script ends with, so every mouse step before it
// has reached the driver.
void deliver(HeadlessHost& host) {
    host.key(0x01, 0x1B);
    Regs r{};
    r.h.ah = 0x00;
    pc_int86(0x16, &r, &r);
    ASSERT_EQ(r.x.ax, 0x011B);
}

uint16_t cell(int col, int row, int stride = 80) {
    return pc_peekw(0xB800, uint16_t(((row - 1) * stride + (col - 1)) * 2));
}

struct Counted {
    uint16_t count, x, y;
    bool operator==(const Counted&) const = default;
};
void PrintTo(const Counted& c, std::ostream* os) { *os << c.count << " at (" << c.x << "," << c.y << ")"; }

Counted counted(uint16_t function, int button) {
    Regs r = mouse_call(function, uint16_t(button));
    return {r.x.bx, r.x.cx, r.x.dx};
}

struct Step {
    enum { click, down, up, move } what;
    int col, row, button;
};

TEST(MouseCounts, PressesAndReleasesSinceTheLastCallWithTheLastPosition) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Counted presses[3], releases[3];  // left, right, middle
        uint16_t buttons_held;
    };
    const Case cases[] = {
        {"no input", {}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        {"two left clicks, the last where it counts",
         {{Step::click, 10, 5, 0}, {Step::click, 30, 9, 0}},
         {{2, 29 * 8, 8 * 8}, {0, 0, 0}, {0, 0, 0}},
         {{2, 29 * 8, 8 * 8}, {0, 0, 0}, {0, 0, 0}},
         0},
        {"pressed here, released there, per button",
         {{Step::move, 4, 2, 0}, {Step::down, 0, 0, 1}, {Step::move, 60, 20, 0}, {Step::up, 0, 0, 1},
          {Step::click, 7, 3, 2}},
         {{0, 0, 0}, {1, 3 * 8, 1 * 8}, {1, 6 * 8, 2 * 8}},
         {{0, 0, 0}, {1, 59 * 8, 19 * 8}, {1, 6 * 8, 2 * 8}},
         0},
        {"still held: a press without its release",
         {{Step::move, 80, 25, 0}, {Step::down, 0, 0, 0}},
         {{1, 79 * 8, 24 * 8}, {0, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless();
        mouse_call(0x00);
        for (const Step& s : c.steps) {
            switch (s.what) {
            case Step::click: host.click(s.col, s.row, s.button); break;
            case Step::down: host.button_down(s.button); break;
            case Step::up: host.button_up(s.button); break;
            case Step::move: host.move(s.col, s.row); break;
            }
        }
        deliver(host);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(counted(0x05, b), c.presses[b]) << "button " << b;
            EXPECT_EQ(counted(0x06, b), c.releases[b]) << "button " << b;
            // The calls took the counts: the next ones find none.
            Regs r = mouse_call(0x05, uint16_t(b));
            EXPECT_EQ(r.x.ax, c.buttons_held) << "buttons held in AX";
            EXPECT_EQ(r.x.bx, 0) << "button " << b;
            EXPECT_EQ(counted(0x06, b).count, 0) << "button " << b;
        }
    }
}

TEST(MouseCounts, ResetClearsTheCounts) {
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    host.click(10, 5, 0);
    deliver(host);
    mouse_call(0x21);
    EXPECT_EQ(counted(0x05, 0).count, 0);
    EXPECT_EQ(counted(0x06, 0).count, 0);
}

TEST(MouseMotion, MickeysSinceTheLastCallFollowTheRatio) {
    struct Case {
        const char* name;
        uint16_t ratio_x, ratio_y;  // 0: the default 8 and 16 per 8 pixels
        int to_col, to_row;         // from column 41, row 13
        int16_t mickeys_x, mickeys_y;
    };
    const Case cases[] = {
        {"right and down, default ratio", 0, 0, 51, 15, 10 * 8, 2 * 16},
        {"left and up", 0, 0, 31, 3, -10 * 8, -10 * 16},
        {"ratio 16 and 32", 16, 32, 42, 14, 16, 32},
        {"no motion", 0, 0, 41, 13, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless();
        mouse_call(0x00);
        if (c.ratio_x) mouse_call(0x0F, 0, c.ratio_x, c.ratio_y);
        mouse_call(0x04, 0, 40 * 8, 12 * 8);
        mouse_call(0x0B);  // a set position is no motion of the mouse
        host.move(c.to_col, c.to_row);
        deliver(host);
        Regs r = mouse_call(0x0B);
        EXPECT_EQ(int16_t(r.x.cx), c.mickeys_x);
        EXPECT_EQ(int16_t(r.x.dx), c.mickeys_y);
        r = mouse_call(0x0B);
        EXPECT_EQ(r.x.cx, 0) << "counted afresh";
        EXPECT_EQ(r.x.dx, 0);
    }
}

TEST(MouseSettings, WhatIsSetReadsBack) {
    pc_boot_headless();
    mouse_call(0x00);
    Regs r = mouse_call(0x1B);
    EXPECT_EQ(r.x.bx, 50);
    EXPECT_EQ(r.x.cx, 50);
    EXPECT_EQ(r.x.dx, 50);
    mouse_call(0x1A, 20, 70, 100);
    r = mouse_call(0x1B);
    EXPECT_EQ(r.x.bx, 20);
    EXPECT_EQ(r.x.cx, 70);
    EXPECT_EQ(r.x.dx, 100);

    EXPECT_EQ(mouse_call(0x1E).x.bx, 0);
    mouse_call(0x1D, 1);
    EXPECT_EQ(mouse_call(0x1E).x.bx, 1);

    r = mouse_call(0x26);
    EXPECT_EQ(r.x.bx, 0) << "enabled";
    EXPECT_EQ(r.x.cx, 639);
    EXPECT_EQ(r.x.dx, 199);

    r = mouse_call(0x2A);
    EXPECT_EQ(r.x.ax, 1) << "hidden once after a reset";
    mouse_call(0x01);
    EXPECT_EQ(mouse_call(0x2A).x.ax, 0);
    mouse_call(0x09, 3, 5);
    r = mouse_call(0x2A);
    EXPECT_EQ(r.x.bx, 3);
    EXPECT_EQ(r.x.cx, 5);

    EXPECT_EQ(mouse_call(0x15).x.bx % 2, 0);
    EXPECT_GT(mouse_call(0x15).x.bx, 0);

    // A software reset brings back the defaults.
    r = mouse_call(0x21);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(mouse_call(0x1B).x.bx, 50);
    EXPECT_EQ(mouse_call(0x1E).x.bx, 0);
    EXPECT_EQ(mouse_call(0x2A).x.ax, 1);
}

TEST(MouseSettings, UnknownFunctionsLeaveTheRegisters) {
    pc_boot_headless();
    mouse_call(0x00);
    for (uint16_t f : {0x0D, 0x0E, 0x11, 0x12, 0x18, 0x19, 0x1C, 0x22, 0x23, 0x25, 0x27, 0x28, 0x29, 0x2B, 0x100}) {
        Regs r = mouse_call(f, 0x1111, 0x2222, 0x3333);
        EXPECT_EQ(r.x.ax, f);
        EXPECT_EQ(r.x.bx, 0x1111);
        EXPECT_EQ(r.x.cx, 0x2222);
        EXPECT_EQ(r.x.dx, 0x3333);
    }
}

TEST(MousePointer, TheHideRegionHidesItUntilTheNextShow) {
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    mouse_call(0x04, 0, 8 * 8, 8 * 8);  // cell (9, 9)
    mouse_call(0x01);
    EXPECT_EQ(cell(9, 9), 0x7020) << "shown";
    // A region elsewhere leaves it shown.
    Regs r{};
    r.x.ax = 0x10;
    r.x.cx = 20 * 8;
    r.x.dx = 2 * 8;
    r.x.si = 30 * 8;
    r.x.di = 5 * 8;
    pc_int86(0x33, &r, &r);
    EXPECT_EQ(cell(9, 9), 0x7020);
    // Moving into it hides the pointer, and it stays hidden after leaving.
    host.move(25, 4);
    host.move(60, 20);
    deliver(host);
    EXPECT_EQ(cell(25, 4), 0x0720);
    EXPECT_EQ(cell(60, 20), 0x0720);
    EXPECT_EQ(mouse_call(0x2A).x.ax, 1);
    mouse_call(0x01);
    EXPECT_EQ(cell(60, 20), 0x7020) << "one show brings it back";
    // The region is gone: entering it again changes nothing.
    host.move(25, 4);
    deliver(host);
    EXPECT_EQ(cell(25, 4), 0x7020);
}

void routine_a() {}
void routine_b() {}

TEST(MouseRoutine, SwapGivesTheOldRoutineBack) {
    pc_boot_headless();
    mouse_call(0x00);
    const FarPtr a = pc_code_address(routine_a), b = pc_code_address(routine_b);
    SegRegs s{};
    s.es = a.seg;
    mouse_call(0x0C, 0, 0x02, a.off, &s);
    s.es = b.seg;
    Regs r = mouse_call(0x14, 0, 0x1E, b.off, &s);
    EXPECT_EQ(r.x.cx, 0x02);
    EXPECT_EQ(r.x.dx, a.off);
    EXPECT_EQ(s.es, a.seg);
    s.es = 0;
    r = mouse_call(0x14, 0, 0, 0, &s);
    EXPECT_EQ(r.x.cx, 0x1E);
    EXPECT_EQ(r.x.dx, b.off);
    EXPECT_EQ(s.es, b.seg);
}

TEST(MouseState, SavedIntoTheProgramsMemoryAndRestored) {
    pc_boot_headless();
    mouse_call(0x00);
    mouse_call(0x07, 0, 16, 160);
    mouse_call(0x04, 0, 40, 48);
    mouse_call(0x01);
    mouse_call(0x1A, 30, 40, 60);
    const uint16_t size = mouse_call(0x15).x.bx;
    const uint16_t buffer = 0x3000;
    SegRegs s{};
    s.es = buffer;
    mouse_call(0x16, 0, 0, 0, &s);

    mouse_call(0x00);  // everything back to the defaults
    EXPECT_EQ(mouse_call(0x03).x.cx, 320);
    mouse_call(0x17, 0, 0, 0, &s);
    Regs r = mouse_call(0x03);
    EXPECT_EQ(r.x.cx, 40);
    EXPECT_EQ(r.x.dx, 48);
    EXPECT_EQ(mouse_call(0x1B).x.bx, 30);
    EXPECT_EQ(mouse_call(0x2A).x.ax, 0) << "shown again";
    EXPECT_EQ(cell(6, 7), 0x7020);
    mouse_call(0x04, 0, 600, 0);
    EXPECT_EQ(mouse_call(0x03).x.cx, 160) << "the restored range holds";

    // A buffer of garbage restores nothing that breaks the driver.
    for (uint16_t i = 0; i < size; ++i) pc_pokeb(buffer, i, 0xFF);
    mouse_call(0x17, 0, 0, 0, &s);
    mouse_call(0x04, 0, 100, 100);
    r = mouse_call(0x03);
    EXPECT_LT(r.x.cx, 0x8000);
    EXPECT_LT(r.x.dx, 0x8000);
}

TEST(MouseDriverSwitch, DisabledItNeitherDrawsNorTracks) {
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    mouse_call(0x01);
    EXPECT_EQ(cell(41, 13), 0x7020);
    EXPECT_EQ(mouse_call(0x1F).x.ax, 0x001F);
    EXPECT_EQ(cell(41, 13), 0x0720);
    EXPECT_NE(mouse_call(0x26).x.bx, 0);
    host.click(10, 5, 0);
    deliver(host);
    EXPECT_EQ(mouse_call(0x03).x.cx, 320) << "not tracked";
    EXPECT_EQ(counted(0x05, 0).count, 0);
    mouse_call(0x20);
    EXPECT_EQ(cell(41, 13), 0x7020);
    host.click(10, 5, 0);
    deliver(host);
    EXPECT_EQ(mouse_call(0x03).x.cx, 72);
    EXPECT_EQ(counted(0x05, 0).count, 1);
}

TEST(MouseFortyColumns, SixteenUnitsToACellAcross) {
    HeadlessHost& host = pc_boot_headless();
    Regs v{};
    v.x.ax = 0x0001;  // 40 x 25 colour
    pc_int86(0x10, &v, &v);
    Regs r = mouse_call(0x00);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    r = mouse_call(0x26);
    EXPECT_EQ(r.x.cx, 639);
    EXPECT_EQ(r.x.dx, 199);
    r = mouse_call(0x03);
    EXPECT_EQ(r.x.cx, 320) << "centred";
    mouse_call(0x01);
    EXPECT_EQ(cell(21, 13, 40), 0x7020) << "drawn at a row stride of 40 cells";
    host.click(40, 25, 0);
    deliver(host);
    r = mouse_call(0x03);
    EXPECT_EQ(r.x.cx, 39 * 16);
    EXPECT_EQ(r.x.dx, 24 * 8);
    EXPECT_EQ(counted(0x05, 0), (Counted{1, 39 * 16, 24 * 8}));
    EXPECT_EQ(cell(40, 25, 40), 0x7020);
}

}  // namespace
