// The mouse layer of release 2.10: detection and classes, unit conversions,
// ranges, the event mask, button values, reading cells back and event
// routines called for scripted mouse input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core_checks.h"
#include "quorvex.h"

using namespace core_checks;

namespace {

TEST(MouseDetect, ClassifiesEachResetReply) {
    struct Case {
        const char* name;
        MouseKind kind;
        uint8_t mouse_class;
    };
    const Case cases[] = {
        {"two buttons, FFFFh", MouseKind::two, 2},
        {"three buttons, 0003h", MouseKind::three, 3},
        {"other, 0000h", MouseKind::other, 1},
        {"counted, 0002h: not classified", MouseKind::counted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcSettings settings = with_mouse(c.kind);
        settings.mouse_version_major = 7;
        settings.mouse_version_minor = 5;
        settings.mouse_type = 2;
        settings.mouse_irq = 3;
        HeadlessHost& host = pc_boot_headless(settings);
        fill_screen(0xB800, ' ', 0x07);
        scr_init();  // detects once; detect again by hand with fresh variables
        mou_class = 9;
        mou_ver_major = mou_ver_minor = mou_type = mou_irq = -1;
        mouse_present = 0;
        EXPECT_EQ(mou_detect(), 1);
        EXPECT_EQ(mouse_present, 1);
        EXPECT_EQ(mou_class, c.mouse_class);
        EXPECT_EQ(mou_ver_major, 7);
        EXPECT_EQ(mou_ver_minor, 5);
        EXPECT_EQ(mou_type, 2);
        EXPECT_EQ(mou_irq, 3);
        EXPECT_EQ(host.attr_at(41, 13), under_pointer(0x07)) << "the pointer is shown";
    }
}

TEST(MouseDetect, WithoutADriverReturns0AndKeepsTheVariables) {
    pc_boot_headless(without_mouse());
    scr_init();
    EXPECT_EQ(mouse_present, 0);
    EXPECT_EQ(mou_class, 0);
    EXPECT_EQ(mou_ver_major, 0);
    EXPECT_EQ(mou_irq, 0);

    mou_class = 2;
    mou_ver_major = 6;
    mou_ver_minor = 26;
    mou_type = 4;
    mou_irq = 12;
    mouse_present = 1;
    EXPECT_EQ(mou_detect(), 0);
    EXPECT_EQ(mouse_present, 0);
    EXPECT_EQ(mou_class, 2);
    EXPECT_EQ(mou_ver_major, 6);
    EXPECT_EQ(mou_ver_minor, 26);
    EXPECT_EQ(mou_type, 4);
    EXPECT_EQ(mou_irq, 12);
}

TEST(MouseReset, ReturnsTheButtonCodeAndHidesThePointer) {
    HeadlessHost& host = pc_boot_headless(with_mouse(MouseKind::three));
    fill_screen(0xB800, ' ', 0x07);
    scr_init();
    ASSERT_EQ(host.attr_at(41, 13), under_pointer(0x07));
    EXPECT_EQ(mou_reset(), 3);
    EXPECT_EQ(mouse_present, 1);
    EXPECT_EQ(host.attr_at(41, 13), 0x07) << "a reset hides the pointer";
}

TEST(MouseUnits, StatusReadsDriverUnitsAsCells) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    const int cells[][2] = {{1, 1}, {80, 25}, {2, 2}, {33, 17}};
    for (const auto& c : cells) {
        host.move(c[0], c[1]);
        deliver(host);
        mou_status();
        EXPECT_EQ(mou_col, c[0]);
        EXPECT_EQ(mou_row, c[1]);
    }
}

TEST(MouseUnits, GotoSendsTheLastUnitOfTheCell) {
    pc_boot_headless(with_mouse());
    scr_init();
    struct Case {
        int16_t col, row;
        uint16_t x, y;
    };
    const Case cases[] = {{1, 1, 7, 7}, {80, 25, 639, 199}, {2, 2, 15, 15}, {41, 13, 327, 103}};
    for (const Case& c : cases) {
        mou_goto(c.col, c.row);
        // The reply went to a scratch block: regs holds what was sent.
        EXPECT_EQ(regs.x.ax, 0x04);
        EXPECT_EQ(regs.x.cx, c.x);
        EXPECT_EQ(regs.x.dx, c.y);
        mou_status();
        EXPECT_EQ(mou_col, c.col);
        EXPECT_EQ(mou_row, c.row);
    }
}

TEST(MouseUnits, RangesConfineThePointerToTheNamedCells) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    mou_hrange(10, 20);
    EXPECT_EQ(regs.x.cx, 72);
    EXPECT_EQ(regs.x.dx, 159);
    mou_vrange(5, 8);
    EXPECT_EQ(regs.x.cx, 32);
    EXPECT_EQ(regs.x.dx, 63);

    struct Case {
        int col, row;  // where the host puts the mouse
        int16_t want_col, want_row;
    };
    const Case cases[] = {{80, 25, 20, 8}, {1, 1, 10, 5}, {15, 6, 15, 6}, {20, 8, 20, 8}, {10, 5, 10, 5}};
    for (const Case& c : cases) {
        host.move(c.col, c.row);
        deliver(host);
        mou_status();
        EXPECT_EQ(mou_col, c.want_col) << c.col << "," << c.row;
        EXPECT_EQ(mou_row, c.want_row) << c.col << "," << c.row;
    }
    mou_goto(21, 9);
    mou_status();
    EXPECT_EQ(mou_col, 20);
    EXPECT_EQ(mou_row, 8);
}

// Bounds beyond the screen, even ones whose units would not fit 16 bits,
// keep the pointer in the named cells that lie on the screen.
TEST(MouseUnits, RangesBeyondTheScreenStopAtItsEdges) {
    struct Case {
        const char* name;
        int16_t lo, hi;          // the bounds handed to both ranges
        uint16_t cx, dx;         // what mou_hrange sends
        int first_col, last_col;  // where the pointer can go
        int first_row, last_row;
    };
    const Case cases[] = {
        {"columns -100 to 5000", -100, 5000, 0, 639, 1, 80, 1, 25},
        {"reversed", 5000, -100, 632, 7, 1, 80, 1, 25},
        {"the extremes", -32768, 32767, 0, 639, 1, 80, 1, 25},
        {"wholly right of the screen", 100, 200, 632, 639, 80, 80, 25, 25},
        {"from a screen cell on past the edge", 70, 300, 552, 639, 70, 80, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless(with_mouse());
        scr_init();
        mou_hrange(c.lo, c.hi);
        EXPECT_EQ(regs.x.cx, c.cx);
        EXPECT_EQ(regs.x.dx, c.dx);
        mou_vrange(c.lo, c.hi);
        for (auto [col, row, want_col, want_row] :
             {std::array{1, 1, c.first_col, c.first_row}, std::array{80, 25, c.last_col, c.last_row},
              std::array{75, 25, std::clamp(75, c.first_col, c.last_col), c.last_row}}) {
            host.move(col, row);
            deliver(host);
            mou_status();
            EXPECT_EQ(mou_col, want_col) << "moved to " << col << "," << row;
            EXPECT_EQ(mou_row, want_row) << "moved to " << col << "," << row;
        }
    }
}

TEST(MouseUnits, RowRangeFollowsTheScreensRows) {
    PcSettings settings = with_mouse();
    settings.cols = 80;
    settings.rows = 50;
    HeadlessHost& host = pc_boot_headless(settings);
    scr_init();
    mou_vrange(-5, 999);
    EXPECT_EQ(regs.x.cx, 0);
    EXPECT_EQ(regs.x.dx, 399);
    host.move(10, 50);
    deliver(host);
    mou_status();
    EXPECT_EQ(mou_row, 50);
}

TEST(MouseStatus, ButtonsHoldTheDriversBits) {
    struct Case {
        const char* name;
        int button;  // 0 left, 1 right, 2 middle
        uint8_t left, middle, right;
    };
    const Case cases[] = {
        {"left", 0, 1, 0, 0},
        {"right", 1, 0, 0, 2},
        {"middle", 2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost& host = pc_boot_headless(with_mouse(MouseKind::three));
        scr_init();
        host.move(12, 4);
        host.button_down(c.button);
        deliver(host);
        mou_status();
        EXPECT_EQ(mou_left, c.left);
        EXPECT_EQ(mou_middle, c.middle);
        EXPECT_EQ(mou_right, c.right);
        host.button_up(c.button);
        deliver(host);
        mou_status();
        EXPECT_EQ(mou_left + mou_middle + mou_right, 0);
    }
}

TEST(MouseStatus, WithoutADriverComputesFromWhatRegsHolds) {
    pc_boot_headless(without_mouse());
    scr_init();
    regs.x.bx = 0x0007;
    regs.x.cx = 79;
    regs.x.dx = 16;
    mou_status();
    EXPECT_EQ(mou_col, 10);
    EXPECT_EQ(mou_row, 3);
    EXPECT_EQ(mou_left, 1);
    EXPECT_EQ(mou_middle, 4);
    EXPECT_EQ(mou_right, 2);
}

void no_routine() {}

TEST(MouseHandler, EventMaskTakesFlagsWhoseLowByteIsExactly1) {
    pc_boot_headless(with_mouse());
    scr_init();
    struct Case {
        const char* name;
        int16_t f[8];
        uint16_t mask;
    };
    const Case cases[] = {
        {"left press only", {0, 1, 0, 0, 0, 0, 0, 0}, 0x02},
        {"all eight", {1, 1, 1, 1, 1, 1, 1, 1}, 0xFF},
        {"none", {0, 0, 0, 0, 0, 0, 0, 0}, 0x00},
        {"2 and FFh do not count", {2, 0xFF, -1, 1, 0, 0, 0, 0}, 0x08},
        {"only the low byte is tested", {0x101, 0x201, 0x100, 0, 0, 0, 0, 1}, 0x83},
        {"releases", {0, 0, 1, 0, 1, 0, 1, 0}, 0x54},
    };
    const FarPtr address = pc_code_address(no_routine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mou_set_handler(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5], c.f[6], c.f[7], no_routine);
        EXPECT_EQ(regs.x.ax, 0x0C);
        EXPECT_EQ(regs.x.cx, c.mask);
        EXPECT_EQ(regs.x.dx, address.off);
    }
}

int calls = 0;
int16_t seen_col = 0, seen_row = 0;
uint8_t seen_left = 0;

void record_click() {
    ++calls;
    mou_status();
    seen_col = mou_col;
    seen_row = mou_row;
    seen_left = mou_left;
    regs.x.si = 0xBEEF;  // the driver's caller must find regs as it left it
}

TEST(MouseHandler, TheRoutineRunsForAScriptedClickDuringAKeyWait) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, record_click);
    host.move(20, 7);  // a move alone is not in the mask
    host.click(20, 7);
    host.key(0x1E, 'a');
    regs.x.si = 0x1234;
    EXPECT_EQ(kbd_getkey_at(0, 0), 'a');
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_col, 20);
    EXPECT_EQ(seen_row, 7);
    EXPECT_EQ(seen_left, 1);
    EXPECT_EQ(regs.x.si, 0x1234);
}

TEST(MouseHandler, StatusHandlerKeepsTheVariablesCurrent) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    mou_set_handler(1, 1, 1, 1, 1, 1, 1, 0, mou_status_handler);
    host.move(33, 9);
    deliver(host);
    EXPECT_EQ(mou_col, 33);
    EXPECT_EQ(mou_row, 9);
    host.button_down(1);
    deliver(host);
    EXPECT_EQ(mou_right, 2);
}

TEST(CellRead, ReadsTheCharacterByteAndRecordsItsPlace) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    scr_init();
    cur_goto(7, 3);
    scr_puts("Q");
    EXPECT_EQ(scr_char_at(7, 3), 'Q');
    EXPECT_EQ(last_cell, cell_ptr(0xB800, 7, 3));
    EXPECT_EQ(scr_char_at(7, 259), 'Q') << "the row is taken as a byte";
    EXPECT_EQ(scr_char_at(263, 3), 'Q') << "so is the column";

    host.move(7, 3);
    deliver(host);
    EXPECT_EQ(mou_char_under(), 'Q') << "the default pointer keeps the character";
    EXPECT_EQ(mou_col, 7);
}

TEST(TextPointer, SoftwareMasksAndHardwareCursor) {
    HeadlessHost& host = pc_boot_headless(with_mouse());
    fill_screen(0xB800, 'a', 0x1E);
    scr_init();
    mou_goto(3, 3);
    mou_text_cursor(0x0000, 0x4F18, 1);
    EXPECT_EQ(regs.x.bx, 0);
    EXPECT_EQ(host.char_at(3, 3), 0x18);
    EXPECT_EQ(host.attr_at(3, 3), 0x4F);

    mou_text_cursor(6, 7, 0);
    EXPECT_EQ(regs.x.bx, 1);
    EXPECT_EQ(regs.x.cx, 6);
    EXPECT_EQ(regs.x.dx, 7);
    EXPECT_EQ(host.char_at(3, 3), 'a');
}

}  // namespace
