// The interrupt vector table: the rooms' services stand at distinct ROM
// stubs, an interrupt runs whatever its vector points at (a service moved to
// another vector, a program's routine with its frame, nothing for an empty
// vector), and the keyboard controller's codes.
#include <gtest/gtest.h>

#include <set>

#include "headless.h"
#include "interrupt_controller.h"
#include "keyboard_controller.h"
#include "machine.h"
#include "pc.h"
#include "vector_table.h"

namespace {

TEST(VectorTable, EachServiceStandsAtAStubOfItsOwnInTheRom) {
    PcSettings settings;
    settings.mouse = MouseKind::two;
    pc_boot_headless(settings);
    std::set<uint32_t> stubs;
    for (int n : {0x08, 0x09, 0x10, 0x13, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x21, 0x22, 0x23, 0x24, 0x33}) {
        SCOPED_TRACE(n);
        const FarPtr v{pc_peekw(0, uint16_t(n * 4 + 2)), pc_peekw(0, uint16_t(n * 4))};
        EXPECT_EQ(v.seg, 0xF000);
        EXPECT_EQ(pc_peekb(v.seg, v.off), 0xCF) << "an IRET where the vector points";
        EXPECT_GE(vector_service_at(v), 0);
        stubs.insert(pc_linear(v));
    }
    EXPECT_EQ(stubs.size(), 15u) << "no two services share a stub";
    for (int n : {0x00, 0x05, 0x28, 0x2F, 0x60, 0x67, 0xFF}) {
        EXPECT_EQ(pc_peekw(0, uint16_t(n * 4)), 0) << n;
        EXPECT_EQ(pc_peekw(0, uint16_t(n * 4 + 2)), 0) << n;
    }
}

TEST(VectorTable, WithoutADriverInterrupt33hIsEmpty) {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    pc_boot_headless(settings);
    EXPECT_EQ(vector_get(0x33), (FarPtr{0, 0}));
    Regs r{};
    r.x.ax = 0;
    pc_int86(0x33, &r, &r);
    EXPECT_EQ(r.x.ax, 0) << "no driver answers the reset";
}

TEST(VectorTable, AnInterruptRunsWhatItsVectorPointsAt) {
    HeadlessHost& host = pc_boot_headless();
    // The video service moved to 60h: int 60h writes, int 10h is empty.
    vector_set(0x60, vector_get(0x10));
    vector_set(0x10, FarPtr{0, 0});
    Regs r{};
    r.h.ah = 0x0E;
    r.h.al = 'V';
    pc_int86(0x10, &r, &r);
    EXPECT_EQ(host.char_at(1, 1), ' ') << "an empty vector runs nothing";
    EXPECT_EQ(r.h.ah, 0x0E);
    EXPECT_EQ(r.h.al, 'V');
    pc_int86(0x60, &r, &r);
    EXPECT_EQ(host.char_at(1, 1), 'V');
    // A program's poke of the vector does the same.
    const FarPtr video = vector_get(0x60);
    pc_pokew(0, 0x40, video.off);
    pc_pokew(0, 0x42, video.seg);
    r.h.ah = 0x0E;
    r.h.al = 'W';
    pc_int86(0x10, &r, &r);
    EXPECT_EQ(host.char_at(2, 1), 'W');
}

TEST(VectorTable, RaisingTakesEveryRegisterOfTheCpu) {
    pc_boot_headless();
    // int 21h 35h through the CPU's registers: ES:BX come back.
    CpuRegs c{};
    c.ax = 0x3510;
    c.ds = c.es = 0x1234;
    c.bp = 0x5555;
    c.flags = 0x0202;
    pc_raise_interrupt(0x21, c);
    const FarPtr video = vector_get(0x10);
    EXPECT_EQ(c.es, video.seg);
    EXPECT_EQ(c.bx, video.off);
    EXPECT_EQ(c.ds, 0x1234) << "DS is the caller's";
    EXPECT_EQ(c.bp, 0x5555);
    // An empty vector leaves every register as it was.
    CpuRegs before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    CpuRegs after = before;
    pc_raise_interrupt(0x67, after);
    EXPECT_EQ(0, __builtin_memcmp(&before, &after, sizeof before));
}

CpuRegs seen{};
bool frame_was_current = false;

void routine_reads_and_writes_its_frame() {
    CpuRegs* f = interrupt_frame_current();
    frame_was_current = f != nullptr;
    if (!f) return;
    seen = *f;
    f->ax = uint16_t(f->bx + f->cx);
    f->flags |= PC_FLAG_CARRY;
}

TEST(VectorTable, AProgramRoutineRunsWithTheFrameAsItsRegisters) {
    pc_boot_headless();
    const FarPtr at = pc_code_address(routine_reads_and_writes_its_frame);
    EXPECT_TRUE(pc_is_program_routine(at));
    EXPECT_FALSE(pc_is_program_routine(vector_get(0x10))) << "a ROM stub is the PC's";
    EXPECT_FALSE(pc_is_program_routine(FarPtr{at.seg, uint16_t(at.off + 1)})) << "inside a slot";
    vector_set(0x61, at);
    Regs r{};
    r.x.bx = 0x0100;
    r.x.cx = 0x0023;
    r.x.si = 0x7777;
    pc_int86(0x61, &r, &r);
    EXPECT_TRUE(frame_was_current);
    EXPECT_EQ(seen.bx, 0x0100);
    EXPECT_EQ(seen.si, 0x7777);
    EXPECT_EQ(r.x.ax, 0x0123) << "the routine's write reaches the caller";
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.flags & PC_FLAG_CARRY, PC_FLAG_CARRY);
    EXPECT_EQ(interrupt_frame_current(), nullptr) << "no frame after it";
    // The same through the CPU's registers.
    CpuRegs c{};
    c.bx = 2;
    c.cx = 3;
    pc_raise_interrupt(0x61, c);
    EXPECT_EQ(c.ax, 5);
}

TEST(VectorTable, TheProgramsEndGivesDosItsVectorsBack) {
    pc_boot_headless();
    const FarPtr dos23 = vector_get(0x23), video = vector_get(0x10);
    const FarPtr mine = pc_code_address(routine_reads_and_writes_its_frame);
    vector_set(0x23, mine);
    vector_set(0x10, mine);
    vectors_restore_dos();
    EXPECT_EQ(vector_get(0x23), dos23);
    EXPECT_EQ(vector_get(0x10), mine) << "the rest stay as the program left them";
    vectors_restore_all();
    EXPECT_EQ(vector_get(0x10), video);
}

TEST(KeyboardController, MakeCodesOfTheBiosKeys) {
    struct Case {
        uint16_t key;
        uint8_t make;
        bool grey;
    };
    const Case cases[] = {
        {0x1E61, 0x1E, false},  // a
        {0x011B, 0x01, false},  // Esc
        {0x1C0D, 0x1C, false},  // Enter
        {0xE00D, 0x1C, true},   // keypad Enter
        {0xE02F, 0x35, true},   // keypad /
        {0x48E0, 0x48, true},   // grey Up
        {0x4800, 0x48, false},  // keypad Up
        {0x5400, 0x3B, false},  // Shift+F1
        {0x6A00, 0x3D, false},  // Alt+F3
        {0x7300, 0x4B, false},  // Ctrl+Left (keypad)
        {0x73E0, 0x4B, true},   // Ctrl+Left (grey)
        {0x7800, 0x02, false},  // Alt+1
        {0x8500, 0x57, false},  // F11
        {0x8600, 0x58, false},  // F12
        {0x0000, 0x46, true},   // Ctrl+Break: Pause with E0h
    };
    for (const Case& c : cases) {
        bool grey = !c.grey;
        EXPECT_EQ(keyboard_make_code(c.key, &grey), c.make) << std::hex << c.key;
        EXPECT_EQ(grey, c.grey) << std::hex << c.key;
    }
}

TEST(KeyboardController, EachKeyIsAMakeAndABreakAtPort60h) {
    HeadlessHost& host = pc_boot_headless();
    host.key(0x48, 0xE0);  // grey Up
    host.key(0x1E, 'a');
    const uint32_t ends_before = pic_end_of_interrupt_count();
    Regs r{};
    r.h.ah = 0x10;
    pc_int86(0x16, &r, &r);
    EXPECT_EQ(r.x.ax, 0x48E0) << "the BIOS's 09h put the key into the buffer";
    // E0h 48h, E0h C8h: four interrupts, each ended at port 20h.
    EXPECT_EQ(pic_end_of_interrupt_count() - ends_before, 4u);
    pc_int86(0x16, &r, &r);
    r.h.ah = 0x10;
    pc_int86(0x16, &r, &r);
    EXPECT_EQ(pc_inportb(0x60), 0x9E) << "the last code is a's break";
}

}  // namespace
