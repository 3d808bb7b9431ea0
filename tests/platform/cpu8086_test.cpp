// The PC's 8086: each instruction's result and flags against what Intel's
// manuals say it leaves, code run from the PC's memory; and the blocks of
// inline assembly with their bound C variables and exits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu8086.h"
#include "headless.h"
#include "memory_access.h"
#include "pc.h"

namespace {

constexpr uint16_t ARITH = CPU_FLAG_CF | CPU_FLAG_PF | CPU_FLAG_AF | CPU_FLAG_ZF | CPU_FLAG_SF | CPU_FLAG_OF;
constexpr uint16_t NO_AF = ARITH & ~CPU_FLAG_AF;
constexpr uint16_t SZP = CPU_FLAG_SF | CPU_FLAG_ZF | CPU_FLAG_PF;
constexpr uint16_t CO = CPU_FLAG_CF | CPU_FLAG_OF;
constexpr uint16_t code_seg = 0x3000;

struct Gp {
    uint16_t ax, bx, cx, dx;
};

// One instruction (or a few) from a known state: the registers after it and
// the flags Intel defines for it (`mask`), which must read `flags`.
struct Case {
    const char* name;
    std::vector<uint8_t> code;  // HLT is appended
    Gp in;
    uint16_t flags_in;
    Gp out;
    uint16_t flags;
    uint16_t mask;
};

const Case cases[] = {
    // name                 code                      ax      bx      cx      dx        flags in   ax      bx      cx      dx        flags   defined
    {"add al,bl carry into bit 4 and sign overflow", {0x00, 0xD8}, {0x007F, 0x0001, 0, 0}, 0, {0x0080, 0x0001, 0, 0}, 0x0890, ARITH},
    {"add ax,bx wraps to zero", {0x01, 0xD8}, {0xFFFF, 0x0001, 0, 0}, 0, {0x0000, 0x0001, 0, 0}, 0x0055, ARITH},
    {"adc al,0 adds the carry", {0x14, 0x00}, {0x00FF, 0, 0, 0}, CPU_FLAG_CF, {0x0000, 0, 0, 0}, 0x0055, ARITH},
    {"sub al,bl overflows into positive", {0x28, 0xD8}, {0x0080, 0x0001, 0, 0}, 0, {0x007F, 0x0001, 0, 0}, 0x0810, ARITH},
    {"cmp al,10h borrows and keeps al", {0x3C, 0x10}, {0x0005, 0, 0, 0}, 0, {0x0005, 0, 0, 0}, 0x0085, ARITH},
    {"sbb ax,bx subtracts the carry", {0x19, 0xD8}, {0x0000, 0x0000, 0, 0}, CPU_FLAG_CF, {0xFFFF, 0, 0, 0}, 0x0095, ARITH},
    {"and al,0Fh clears carry and overflow", {0x24, 0x0F}, {0x00F3, 0, 0, 0}, CPU_FLAG_CF | CPU_FLAG_OF, {0x0003, 0, 0, 0}, 0x0004, NO_AF},
    {"or ax,ax of zero", {0x09, 0xC0}, {0x0000, 0, 0, 0}, CPU_FLAG_CF, {0x0000, 0, 0, 0}, 0x0044, NO_AF},
    {"xor bx,bx", {0x31, 0xDB}, {0, 0x1234, 0, 0}, 0, {0, 0x0000, 0, 0}, 0x0044, NO_AF},
    {"test al,80h", {0xA8, 0x80}, {0x0080, 0, 0, 0}, 0, {0x0080, 0, 0, 0}, 0x0080, NO_AF},
    {"inc al keeps the carry", {0xFE, 0xC0}, {0x007F, 0, 0, 0}, CPU_FLAG_CF, {0x0080, 0, 0, 0}, 0x0891, ARITH},
    {"dec ax from 8000h overflows", {0x48}, {0x8000, 0, 0, 0}, 0, {0x7FFF, 0, 0, 0}, 0x0814, ARITH},
    {"neg al of 1", {0xF6, 0xD8}, {0x0001, 0, 0, 0}, 0, {0x00FF, 0, 0, 0}, 0x0095, ARITH},
    {"neg al of 80h overflows", {0xF6, 0xD8}, {0x0080, 0, 0, 0}, 0, {0x0080, 0, 0, 0}, 0x0881, ARITH},
    {"neg al of 0 clears the carry", {0xF6, 0xD8}, {0x0000, 0, 0, 0}, CPU_FLAG_CF, {0x0000, 0, 0, 0}, 0x0044, ARITH},
    {"not ax leaves the flags", {0xF7, 0xD0}, {0x0F0F, 0, 0, 0}, CPU_FLAG_ZF, {0xF0F0, 0, 0, 0}, CPU_FLAG_ZF, ARITH},
    {"shl al,1 carry out, no overflow", {0xD0, 0xE0}, {0x00C1, 0, 0, 0}, 0, {0x0082, 0, 0, 0}, 0x0085, NO_AF},
    {"shl al,1 into the sign overflows", {0xD0, 0xE0}, {0x0040, 0, 0, 0}, 0, {0x0080, 0, 0, 0}, 0x0880, NO_AF},
    {"shr al,1 overflow is the old sign", {0xD0, 0xE8}, {0x0081, 0, 0, 0}, 0, {0x0040, 0, 0, 0}, 0x0801, NO_AF},
    {"sar al,1 keeps the sign", {0xD0, 0xF8}, {0x0081, 0, 0, 0}, CPU_FLAG_OF, {0x00C0, 0, 0, 0}, 0x0085, NO_AF},
    {"rol al,1 touches only carry and overflow", {0xD0, 0xC0}, {0x0080, 0, 0, 0}, CPU_FLAG_ZF, {0x0001, 0, 0, 0}, 0x0841, ARITH},
    {"ror al,1", {0xD0, 0xC8}, {0x0001, 0, 0, 0}, 0, {0x0080, 0, 0, 0}, 0x0801, CO},
    {"rcl al,1 through the carry", {0xD0, 0xD0}, {0x0080, 0, 0, 0}, 0, {0x0000, 0, 0, 0}, 0x0801, CO},
    {"rcr al,1 brings the carry in", {0xD0, 0xD8}, {0x0001, 0, 0, 0}, CPU_FLAG_CF, {0x0080, 0, 0, 0}, 0x0801, CO},
    {"rcl ax,cl by 17 is the identity", {0xD3, 0xD0}, {0x1234, 0, 17, 0}, CPU_FLAG_CF, {0x1234, 0, 17, 0}, CPU_FLAG_CF, CPU_FLAG_CF},
    {"shl ax,4 (80186 immediate count)", {0xC1, 0xE0, 0x04}, {0x1234, 0, 0, 0}, 0, {0x2340, 0, 0, 0}, 0x0001, CPU_FLAG_CF | SZP},
    {"shr al,cl with cl 0 changes nothing", {0xD2, 0xE8}, {0x00FF, 0, 0, 0}, 0x0041, {0x00FF, 0, 0, 0}, 0x0041, ARITH},
    {"shl al,cl by 9 shifts everything out", {0xD2, 0xE0}, {0x00FF, 0, 9, 0}, 0, {0x0000, 0, 9, 0}, 0x0044, CPU_FLAG_CF | SZP},
    {"sar ax,cl by 20 fills with the sign", {0xD3, 0xF8}, {0x8000, 0, 20, 0}, 0, {0xFFFF, 0, 20, 0}, 0x0085, CPU_FLAG_CF | SZP},
    {"mul bl with a high half", {0xF6, 0xE3}, {0x0080, 0x0002, 0, 0}, 0, {0x0100, 0x0002, 0, 0}, 0x0801, CO},
    {"mul bl without", {0xF6, 0xE3}, {0x0010, 0x0002, 0, 0}, CO, {0x0020, 0x0002, 0, 0}, 0x0000, CO},
    {"mul bx into dx:ax", {0xF7, 0xE3}, {0xFFFF, 0xFFFF, 0, 0}, 0, {0x0001, 0xFFFF, 0, 0xFFFE}, 0x0801, CO},
    {"imul bl that fits", {0xF6, 0xEB}, {0x00FF, 0x0002, 0, 0}, CO, {0xFFFE, 0x0002, 0, 0}, 0x0000, CO},
    {"imul bl that does not", {0xF6, 0xEB}, {0x0040, 0x0002, 0, 0}, 0, {0x0080, 0x0002, 0, 0}, 0x0801, CO},
    {"imul ax,bx,3 (80186)", {0x6B, 0xC3, 0x03}, {0, 0x1000, 0, 0}, 0, {0x3000, 0x1000, 0, 0}, 0x0000, CO},
    {"imul ax,bx,3 overflowing", {0x6B, 0xC3, 0x03}, {0, 0x4000, 0, 0}, 0, {0xC000, 0x4000, 0, 0}, 0x0801, CO},
    {"imul cx,bx,-2 (16-bit immediate)", {0x69, 0xCB, 0xFE, 0xFF}, {0, 0x0010, 0, 0}, 0, {0, 0x0010, 0xFFE0, 0}, 0, CO},
    {"div bl: quotient in al, remainder in ah", {0xF6, 0xF3}, {0x0107, 0x0010, 0, 0}, 0, {0x0710, 0x0010, 0, 0}, 0, 0},
    {"div bx of dx:ax", {0xF7, 0xF3}, {0x0000, 0x0003, 0, 0x0001}, 0, {0x5555, 0x0003, 0, 0x0001}, 0, 0},
    {"idiv bl rounds toward zero", {0xF6, 0xFB}, {0xFFF9, 0x0002, 0, 0}, 0, {0xFFFD, 0x0002, 0, 0}, 0, 0},
    {"daa past 99", {0x27}, {0x009A, 0, 0, 0}, 0, {0x0000, 0, 0, 0}, 0x0055, CPU_FLAG_CF | CPU_FLAG_AF | SZP},
    {"daa of the low digit", {0x27}, {0x003C, 0, 0, 0}, 0, {0x0042, 0, 0, 0}, 0x0014, CPU_FLAG_CF | CPU_FLAG_AF | SZP},
    {"daa with the carry in", {0x27}, {0x0012, 0, 0, 0}, CPU_FLAG_CF, {0x0072, 0, 0, 0}, 0x0005, CPU_FLAG_CF | CPU_FLAG_AF | SZP},
    {"das after a borrow from the low digit", {0x2F}, {0x002B, 0, 0, 0}, CPU_FLAG_AF, {0x0025, 0, 0, 0}, 0x0010, CPU_FLAG_CF | CPU_FLAG_AF | SZP},
    {"das below zero", {0x2F}, {0x00FF, 0, 0, 0}, CPU_FLAG_CF | CPU_FLAG_AF, {0x0099, 0, 0, 0}, 0x0095, CPU_FLAG_CF | CPU_FLAG_AF | SZP},
    {"aaa carries into ah", {0x37}, {0x000F, 0, 0, 0}, 0, {0x0105, 0, 0, 0}, 0x0011, CPU_FLAG_CF | CPU_FLAG_AF},
    {"aaa adjusts al alone, as the 8086", {0x37}, {0x00FA, 0, 0, 0}, 0, {0x0100, 0, 0, 0}, 0x0011, CPU_FLAG_CF | CPU_FLAG_AF},
    {"aaa without adjustment", {0x37}, {0x0035, 0, 0, 0}, CPU_FLAG_CF, {0x0005, 0, 0, 0}, 0x0000, CPU_FLAG_CF | CPU_FLAG_AF},
    {"aas borrows from ah", {0x3F}, {0x02FF, 0, 0, 0}, CPU_FLAG_AF, {0x0109, 0, 0, 0}, 0x0011, CPU_FLAG_CF | CPU_FLAG_AF},
    {"aam splits the digits", {0xD4, 0x0A}, {0x003F, 0, 0, 0}, 0, {0x0603, 0, 0, 0}, 0x0004, SZP},
    {"aad joins them", {0xD5, 0x0A}, {0x0603, 0, 0, 0}, 0, {0x003F, 0, 0, 0}, 0x0004, SZP},
    {"aam 16 (another base)", {0xD4, 0x10}, {0x00AB, 0, 0, 0}, 0, {0x0A0B, 0, 0, 0}, 0x0000, SZP},
    {"adc ax,bx carries out of the word", {0x11, 0xD8}, {0xFFFF, 0x0000, 0, 0}, CPU_FLAG_CF, {0x0000, 0, 0, 0}, 0x0055, ARITH},
    {"cmp ax,bx overflows the word", {0x39, 0xD8}, {0x8000, 0x0001, 0, 0}, 0, {0x8000, 0x0001, 0, 0}, 0x0814, ARITH},
    {"rol al,cl by 9 rotates by 1", {0xD2, 0xC0}, {0x0081, 0, 9, 0}, 0, {0x0003, 0, 9, 0}, CPU_FLAG_CF, CPU_FLAG_CF},
    {"rcl al,cl by 9 is the identity", {0xD2, 0xD0}, {0x0055, 0, 9, 0}, 0, {0x0055, 0, 9, 0}, 0, CPU_FLAG_CF},
    {"imul bx that overflows the word", {0xF7, 0xEB}, {0x4000, 0x0004, 0, 0}, 0, {0x0000, 0x0004, 0, 0x0001}, 0x0801, CO},
    {"idiv bl to -128 (80186)", {0xF6, 0xFB}, {0xFF00, 0x0002, 0, 0}, 0, {0x0080, 0x0002, 0, 0}, 0, 0},
    {"idiv bx of dx:ax", {0xF7, 0xFB}, {0xFFF9, 0x0002, 0, 0xFFFF}, 0, {0xFFFD, 0x0002, 0, 0xFFFF}, 0, 0},
    {"cbw", {0x98}, {0x0080, 0, 0, 0}, 0, {0xFF80, 0, 0, 0}, 0, 0},
    {"cwd", {0x99}, {0x8000, 0, 0, 0}, 0, {0x8000, 0, 0, 0xFFFF}, 0, 0},
    {"sahf", {0x9E}, {0xD500, 0, 0, 0}, 0, {0xD500, 0, 0, 0}, 0x00D5, NO_AF | CPU_FLAG_AF},
    {"lahf", {0x9F}, {0x0000, 0, 0, 0}, 0x0041, {0x4300, 0, 0, 0}, 0x0041, ARITH},
    {"xchg ax,bx", {0x93}, {0x1111, 0x2222, 0, 0}, 0, {0x2222, 0x1111, 0, 0}, 0, 0},
    {"salc (undocumented) of the carry", {0xD6}, {0x1200, 0, 0, 0}, CPU_FLAG_CF, {0x12FF, 0, 0, 0}, 0, 0},
    {"cmc, stc, clc", {0xF5, 0xF9, 0xF8, 0xF5}, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, CPU_FLAG_CF, CPU_FLAG_CF},
    // mov cx,5 / xor ax,ax / l: add ax,cx / loop l
    {"loop to a label sums 5..1", {0xB9, 0x05, 0x00, 0x31, 0xC0, 0x01, 0xC8, 0xE2, 0xFC}, {9, 0, 0, 0}, 0, {15, 0, 0, 0}, 0, 0},
    // cmp ax,bx / jl +2 / mov cx,1 / (jl lands here) jg +3 / mov dx,2
    {"jl taken, jg not", {0x39, 0xD8, 0x7C, 0x03, 0xB9, 0x01, 0x00, 0x7F, 0x03, 0xBA, 0x02, 0x00}, {0xFFFF, 0x0001, 0, 0}, 0, {0xFFFF, 0x0001, 0, 2}, 0, 0},
    // jb (unsigned) not taken for FFFFh < 1
    {"jb not taken, ja is", {0x39, 0xD8, 0x72, 0x03, 0xB9, 0x01, 0x00, 0x77, 0x03, 0xBA, 0x02, 0x00}, {0xFFFF, 0x0001, 0, 0}, 0, {0xFFFF, 0x0001, 1, 0}, 0, 0},
    // jcxz over a mov when cx is 0
    {"jcxz", {0xE3, 0x03, 0xB8, 0x01, 0x00}, {7, 0, 0, 0}, 0, {7, 0, 0, 0}, 0, 0},
    // mov cx,3 / l: dec ax / loopnz l: stops when ax reaches 0
    {"loopnz stops on zero", {0xB9, 0x03, 0x00, 0x48, 0xE0, 0xFD}, {2, 0, 0, 0}, 0, {0, 0, 1, 0}, CPU_FLAG_ZF, CPU_FLAG_ZF},
    // pusha / xor ax,ax / xor bx,bx / xor cx,cx / xor dx,dx / popa
    {"pusha and popa", {0x60, 0x31, 0xC0, 0x31, 0xDB, 0x31, 0xC9, 0x31, 0xD2, 0x61}, {1, 2, 3, 4}, 0, {1, 2, 3, 4}, 0, 0},
    // push ax / push bx / pop cx / pop dx
    {"push and pop", {0x50, 0x53, 0x59, 0x5A}, {0x1111, 0x2222, 0, 0}, 0, {0x1111, 0x2222, 0x2222, 0x1111}, 0, 0},
    // push 0 / popf: only the fixed bits are left; pushf / pop ax reads them
    {"popf keeps the 8086's fixed bits", {0x6A, 0x00, 0x9D, 0x9C, 0x58}, {0, 0, 0, 0}, ARITH, {0xF002, 0, 0, 0}, 0, ARITH},
    // push 0FFFFh / popf / pushf / pop ax
    {"popf of all ones", {0x68, 0xFF, 0xFF, 0x9D, 0x9C, 0x58}, {0, 0, 0, 0}, 0, {0xFFD7, 0, 0, 0}, ARITH, ARITH},
};

class Cpu8086 : public ::testing::Test {
protected:
    void SetUp() override { pc_boot_headless(); }

    // Loads code at 3000:0000 with HLT after it.
    static void load(const std::vector<uint8_t>& code) {
        uint32_t at = uint32_t(code_seg) << 4;
        for (uint8_t b : code) pcmem::write_byte(at++, b);
        pcmem::write_byte(at, 0xF4);
    }
    static CpuRegs start(const Gp& gp, uint16_t flags) {
        CpuRegs r{};
        r.ax = gp.ax;
        r.bx = gp.bx;
        r.cx = gp.cx;
        r.dx = gp.dx;
        r.cs = code_seg;
        r.ds = r.es = 0x4000;
        r.ss = 0x5000;
        r.sp = 0x1000;
        r.flags = uint16_t(flags | CPU_FLAGS_FIXED);
        return r;
    }
    static CpuResult run(CpuRegs& r) { return cpu_run_memory(r, 100000); }
};

TEST_F(Cpu8086, EachInstructionsResultAndFlags) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.code);
        CpuRegs r = start(c.in, c.flags_in);
        const CpuResult res = run(r);
        ASSERT_EQ(res.stop, CpuStop::halt) << (res.fault ? res.fault : "");
        EXPECT_EQ(r.ax, c.out.ax);
        EXPECT_EQ(r.bx, c.out.bx);
        EXPECT_EQ(r.cx, c.out.cx);
        EXPECT_EQ(r.dx, c.out.dx);
        EXPECT_EQ(r.flags & c.mask, c.flags) << std::hex << "flags " << r.flags;
        EXPECT_EQ(r.flags & CPU_FLAGS_FIXED, CPU_FLAGS_FIXED);
        EXPECT_EQ(r.sp, 0x1000) << "the stack is balanced";
        EXPECT_EQ(r.ip, c.code.size() + 1) << "after the HLT";
    }
}

// Segment and memory: the string instructions with their prefixes, the
// segment override, XLAT, LES, ENTER/LEAVE, BOUND.
TEST_F(Cpu8086, StringInstructionsWithRepeatPrefixes) {
    const uint32_t src = 0x40000 + 0x100, dst = 0xB8000;
    const char text[] = "Hi!";
    for (int i = 0; i < 4; ++i) pcmem::write_byte(src + i, uint8_t(text[i]));
    // mov ax,0B800h / mov es,ax / cld / mov si,100h / xor di,di / mov cx,2 / rep movsw
    load({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0xFC, 0xBE, 0x00, 0x01, 0x31, 0xFF, 0xB9, 0x02, 0x00, 0xF3, 0xA5});
    CpuRegs r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.si, 0x104);
    EXPECT_EQ(r.di, 4);
    EXPECT_EQ(r.es, 0xB800);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pcmem::read_byte(dst + i), uint8_t(text[i])) << i;

    // repne scasb finds the 0 after "Hi!": CX counts down past it.
    // push ds / pop es / mov di,100h / xor al,al / mov cx,0FFFFh / repne scasb
    load({0x1E, 0x07, 0xBF, 0x00, 0x01, 0x30, 0xC0, 0xB9, 0xFF, 0xFF, 0xF2, 0xAE});
    r = start({0x1234, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.cx, 0xFFFF - 4);
    EXPECT_EQ(r.di, 0x104);
    EXPECT_TRUE(r.flags & CPU_FLAG_ZF);

    // repe cmpsb of "Hi!" against "Ho!": stops after the second byte.
    pcmem::write_byte(0x40200, 'H');
    pcmem::write_byte(0x40201, 'o');
    pcmem::write_byte(0x40202, '!');
    // push ds / pop es / mov si,100h / mov di,200h / mov cx,3 / repe cmpsb
    load({0x1E, 0x07, 0xBE, 0x00, 0x01, 0xBF, 0x00, 0x02, 0xB9, 0x03, 0x00, 0xF3, 0xA6});
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.cx, 1);
    EXPECT_EQ(r.si, 0x102);
    EXPECT_FALSE(r.flags & CPU_FLAG_ZF);
    EXPECT_TRUE(r.flags & CPU_FLAG_CF) << "'i' (69h) below 'o' (6Fh) borrows";

    // std / mov si,102h / lodsb / lodsb: counts down.
    load({0xFD, 0xBE, 0x02, 0x01, 0xAC, 0xAC});
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax & 0xFF, 'i');
    EXPECT_EQ(r.si, 0x100);
}

TEST_F(Cpu8086, SegmentOverrideXlatLesEnterBound) {
    pcmem::write_byte(0x60010, 0x5A);  // 6000:0010
    // mov ax,6000h / mov es,ax / mov bx,10h / mov al,es:[bx]
    load({0xB8, 0x00, 0x60, 0x8E, 0xC0, 0xBB, 0x10, 0x00, 0x26, 0x8A, 0x07});
    CpuRegs r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax, 0x605A);

    // A table at DS:0300h, xlat of index 2.
    for (int i = 0; i < 4; ++i) pcmem::write_byte(0x40300 + i, uint8_t(0xA0 + i));
    load({0xBB, 0x00, 0x03, 0xB0, 0x02, 0xD7});  // mov bx,300h / mov al,2 / xlat
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax & 0xFF, 0xA2);

    // les di,[400h] of the far pointer B800:0010.
    pcmem::write_byte(0x40400, 0x10);
    pcmem::write_byte(0x40401, 0x00);
    pcmem::write_byte(0x40402, 0x00);
    pcmem::write_byte(0x40403, 0xB8);
    load({0xC4, 0x3E, 0x00, 0x04});
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.es, 0xB800);
    EXPECT_EQ(r.di, 0x0010);

    // enter 6,0 / mov [bp-2],ax / leave: BP is the frame, SP below the locals.
    load({0xC8, 0x06, 0x00, 0x00, 0x89, 0x46, 0xFE, 0x8B, 0xDC, 0xC9});  // ... mov bx,sp / leave
    r = start({0x7777, 0, 0, 0}, 0);
    r.bp = 0x4242;
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.bx, 0x1000 - 2 - 6) << "SP inside the frame";
    EXPECT_EQ(r.bp, 0x4242) << "leave restores BP";
    EXPECT_EQ(r.sp, 0x1000);
    EXPECT_EQ(pcmem::read_byte(0x50000 + 0x1000 - 4), 0x77) << "the local at [bp-2]";

    // bound ax,[500h] with bounds 1..10: 5 is inside, 11 is not.
    pcmem::write_byte(0x40500, 1);
    pcmem::write_byte(0x40501, 0);
    pcmem::write_byte(0x40502, 10);
    pcmem::write_byte(0x40503, 0);
    load({0x62, 0x06, 0x00, 0x05});
    r = start({5, 0, 0, 0}, 0);
    EXPECT_EQ(run(r).stop, CpuStop::halt);
    r = start({11, 0, 0, 0}, 0);
    const CpuResult out = run(r);
    EXPECT_EQ(out.stop, CpuStop::fault);
    EXPECT_EQ(out.fault_ip, 0);
}

TEST_F(Cpu8086, WordAtTheEndOfASegmentWrapsWithinIt) {
    // mov ax,[0FFFFh]: low byte at 4000:FFFF, high byte at 4000:0000.
    pcmem::write_byte(0x4FFFF, 0x34);
    pcmem::write_byte(0x40000, 0x12);
    load({0xA1, 0xFF, 0xFF});
    CpuRegs r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax, 0x1234);
    // A store into the ROM is dropped: mov ax,0F000h / mov ds,ax / mov [0],ax
    const uint8_t before = pcmem::read_byte(0xF0000);
    load({0xB8, 0x00, 0xF0, 0x8E, 0xD8, 0xA3, 0x00, 0x00});
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(pcmem::read_byte(0xF0000), before);
}

TEST_F(Cpu8086, FaultsStopAtTheInstruction) {
    struct Bad {
        std::vector<uint8_t> code;
        uint16_t at;
    };
    const Bad bad[] = {
        {{0x90, 0xF6, 0xF3}, 1},              // div bl with bl 0
        {{0xB3, 0x02, 0xF6, 0xF3}, 2},        // div bl: 1234h / 2 does not fit AL
        {{0xB0, 0x01, 0xD4, 0x00}, 2},        // aam 0
        {{0x90, 0x90, 0xD8, 0xC0}, 2},        // an 8087 instruction
        {{0x0F, 0x01}, 0},                    // 80286 protected-mode instructions
        {{0xF1, 0x00}, 0},                    // the block prefix outside a block
        {{0x8E, 0xC8}, 0},                    // mov cs,ax
    };
    for (const Bad& b : bad) {
        load(b.code);
        CpuRegs r = start({0x1234, 0, 0, 0}, 0);
        const CpuResult res = run(r);
        EXPECT_EQ(res.stop, CpuStop::fault) << int(b.code[0]);
        EXPECT_EQ(res.fault_ip, b.at);
        EXPECT_EQ(r.ip, b.at);
        EXPECT_NE(res.fault, nullptr);
    }
}

TEST_F(Cpu8086, InterruptsReachThePcsServices) {
    // mov ah,0Fh / int 10h: the video mode (3) and 80 columns.
    load({0xB4, 0x0F, 0xCD, 0x10});
    CpuRegs r = start({0, 0xFFFF, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax, 0x5003);
    EXPECT_EQ(r.bx >> 8, 0) << "page 0";
    // mov ax,0001h / int 10h sets 40-column mode 1.
    load({0xB8, 0x01, 0x00, 0xCD, 0x10});
    r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 1);
    EXPECT_EQ(pc_peekw(0x40, 0x4A), 40);
}

TEST_F(Cpu8086, PortsThroughInAndOut) {
    // mov al,0B6h / out 43h,al / mov al,34h / out 42h,al / mov al,12h / out 42h,al
    // in al,61h / or al,3 / out 61h,al / in al,61h
    load({0xB0, 0xB6, 0xE6, 0x43, 0xB0, 0x34, 0xE6, 0x42, 0xB0, 0x12, 0xE6, 0x42, 0xE4, 0x61, 0x0C, 0x03, 0xE6,
          0x61, 0xE4, 0x61});
    CpuRegs r = start({0, 0, 0, 0}, 0);
    ASSERT_EQ(run(r).stop, CpuStop::halt);
    EXPECT_EQ(r.ax & 3, 3) << "the speaker's gate is open";
    EXPECT_EQ(pc_inportb(0x61) & 3, 3);
    pc_outportb(0x61, uint8_t(pc_inportb(0x61) & ~3));
}

// --- Blocks of inline assembly ---

TEST_F(Cpu8086, BlockOperandsReachTheBoundVariables) {
    struct {
        uint16_t a;
        uint8_t s[4];
    } v = {0x1234, {1, 2, 3, 4}};
    uint16_t local = 0;
    CpuBinding b[] = {{&v, sizeof v}, {&local, sizeof local}};
    // mov ax,word ptr v / mov bl,byte ptr v[4] (s[2]) / add ax,bx... :
    //   F1 00 8B 06 00 00   mov ax,[v]
    //   F1 00 8A 1E 04 00   mov bl,[v+4]
    //   F1 01 89 06 00 00   mov [local],ax
    //   F1 00 FE 06 02 00   inc byte ptr [v+2]
    const std::vector<uint8_t> code = {0xF1, 0x00, 0x8B, 0x06, 0x00, 0x00, 0xF1, 0x00, 0x8A, 0x1E, 0x04, 0x00,
                                       0xF1, 0x01, 0x89, 0x06, 0x00, 0x00, 0xF1, 0x00, 0xFE, 0x06, 0x02, 0x00};
    std::vector<uint8_t> padded = code;
    padded.resize(code.size() + 8, 0);
    CpuBlock block{padded.data(), uint32_t(code.size()), b, 2};
    CpuRegs r = start({0, 0, 0, 0}, 0);
    r.ip = 0;
    const CpuResult res = cpu_run_block(r, block);
    ASSERT_EQ(res.stop, CpuStop::end) << (res.fault ? res.fault : "");
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(r.bx & 0xFF, 3);
    EXPECT_EQ(local, 0x1234);
    EXPECT_EQ(v.s[0], 2);
    EXPECT_EQ(res.executed, 4u);
}

TEST_F(Cpu8086, BlockAccessOutsideItsVariableIsRefused) {
    uint16_t x = 7;
    CpuBinding b[] = {{&x, sizeof x}};
    // mov ax,[x+1]: the word's high byte lies past x.
    const uint8_t code[] = {0xF1, 0x00, 0x8B, 0x06, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock block{code, 6, b, 1};
    CpuRegs r = start({0, 0, 0, 0}, 0);
    r.ip = 0;
    const CpuResult res = cpu_run_block(r, block);
    EXPECT_EQ(res.stop, CpuStop::fault);
    EXPECT_EQ(res.fault_ip, 0);
    // A binding number the block does not have.
    const uint8_t code2[] = {0xF1, 0x03, 0x8B, 0x06, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock block2{code2, 6, b, 1};
    r.ip = 0;
    EXPECT_EQ(cpu_run_block(r, block2).stop, CpuStop::fault);
}

TEST_F(Cpu8086, BlockExitsAndFarTransfersAndStackAcrossBlocks) {
    // push ax / (exit 7)
    const uint8_t first[] = {0x50, 0xF1, 0xFF, 0x07, 0x00, 0x90, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock b1{first, 6, nullptr, 0};
    CpuRegs r = start({0xABCD, 0, 0, 0}, 0);
    r.ip = 0;
    CpuResult res = cpu_run_block(r, b1);
    EXPECT_EQ(res.stop, CpuStop::exit);
    EXPECT_EQ(res.code, 7);
    EXPECT_EQ(r.sp, 0x1000 - 2);
    // A later block pops what the first pushed.
    const uint8_t second[] = {0x5B, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock b2{second, 1, nullptr, 0};
    r.ip = 0;
    r.ax = 0;
    res = cpu_run_block(r, b2);
    EXPECT_EQ(res.stop, CpuStop::end);
    EXPECT_EQ(r.bx, 0xABCD);
    EXPECT_EQ(r.sp, 0x1000);
    // A far return has nowhere to go.
    const uint8_t far[] = {0xCB, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock b3{far, 1, nullptr, 0};
    r.ip = 0;
    EXPECT_EQ(cpu_run_block(r, b3).stop, CpuStop::fault);
    // A near call and return within the block: call +1 / hlt-free nop / ret.
    //   0: E8 02 00  call 5   3: EB 01  jmp 6   5: C3 ret   6: (end)
    const uint8_t call[] = {0xE8, 0x02, 0x00, 0xEB, 0x01, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuBlock b4{call, 6, nullptr, 0};
    r.ip = 0;
    res = cpu_run_block(r, b4);
    EXPECT_EQ(res.stop, CpuStop::end);
    EXPECT_EQ(res.executed, 3u);
    EXPECT_EQ(r.sp, 0x1000);
}

}  // namespace
