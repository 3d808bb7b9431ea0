// The emulated real-mode PC as a program sees it: registers, interrupts,
// far memory, I/O ports, the clock and far calls.
//
// Everything the library takes from the machine passes through this header.
// The PC boots on first use from the QUORVEX_* environment settings (see
// settings.h); tests boot it explicitly with pc_boot_headless()
// (host/headless.h).
#pragma once

#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the register block overlays byte halves on words as an x86 does");

// The word registers of an interrupt call, in the order of the DOS compilers'
// REGS union: AX, BX, CX, DX, SI, DI and the carry flag word.
struct WordRegs {
    uint16_t ax, bx, cx, dx, si, di, cflag;  // the register of that name
};

// The byte halves of AX..DX: AL, AH, BL, BH, CL, CH, DL, DH.
struct ByteRegs {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;  // the byte register of that name
};

// A register block: regs.x.ax is the word, regs.h.al / regs.h.ah its halves.
union Regs {
    WordRegs x;  // the word registers
    ByteRegs h;  // the byte halves of AX..DX
};

// Segment registers handed to a service that takes a far pointer.
struct SegRegs {
    uint16_t es, cs, ss, ds;  // the segment register of that name
};

// A real-mode far pointer. Its linear address is (seg * 16 + off) mod 2^20.
struct FarPtr {
    uint16_t seg;  // segment
    uint16_t off;  // offset within it
};

// Two far pointers are equal when segment and offset are (not the linear address).
inline constexpr bool operator==(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

// Linear address of a far pointer, wrapped at 1 MiB as on an 8086.
inline constexpr uint32_t pc_linear(FarPtr p) {
    return ((uint32_t(p.seg) << 4) + p.off) & 0xFFFFFu;
}

// The program's register block, through which the library makes every
// interrupt call. It belongs to the program; the PC only saves it when the
// mouse driver enters an event routine and restores it when the routine ends,
// so the interrupted program finds it as it left it.
extern Regs regs;

// Raises software interrupt `number`: copies *in into the CPU registers, runs
// the service and copies the registers back into *out (in and out may be the
// same block). A service that is not emulated leaves the registers as they
// were. Returns the AX that comes back.
uint16_t pc_int86(int number, const Regs* in, Regs* out);

// As pc_int86, with segment registers: ES and DS are loaded from *seg before
// the service runs and stored back after it.
uint16_t pc_int86x(int number, const Regs* in, Regs* out, SegRegs* seg);

// Byte and word access to the 1 MiB address space. Every address wraps at
// 1 MiB, so no pointer, however wrong, reaches outside the PC's memory.
// Writes to the BIOS ROM area (F0000h and up) are ignored.
uint8_t pc_peekb(uint16_t seg, uint16_t off);
void pc_pokeb(uint16_t seg, uint16_t off, uint8_t value);
uint16_t pc_peekw(uint16_t seg, uint16_t off);
void pc_pokew(uint16_t seg, uint16_t off, uint16_t value);

// I/O ports. Emulated: 42h and 43h (interval timer channel 2 and its command
// port) and 61h (speaker gate). Other ports read FFh and ignore writes.
uint8_t pc_inportb(uint16_t port);
void pc_outportb(uint16_t port, uint8_t value);

// Time of day as the C library's ftime gives it: whole seconds since
// 1 January 1970 (UTC) and the milliseconds 0-999. A clock read is an
// interrupt point: input that arrived is taken in and mouse event routines may
// run before it returns.
struct PcTime {
    int64_t seconds;  // since 1 January 1970 UTC
    uint16_t millis;  // 0-999
};
PcTime pc_clock();  // the time now

// A routine of the program that the mouse driver can far-call.
using PcRoutine = void (*)();

// The far address of a routine in the program's code segment: the same routine
// always gets the same address. The null routine gets 0000:0000.
FarPtr pc_code_address(PcRoutine routine);

// Far call into the program or the BIOS. FFFF:0000 is the BIOS restart entry:
// the machine resets and the program ends at once (see pc_restart_status).
// An address where no routine lies is ignored.
void pc_far_call(FarPtr target);

// Exit status of a program that the machine ended through its restart entry.
inline constexpr int pc_restart_status = 99;

// Conventional-memory heap (what farmalloc hands out in a DOS program): a
// block of `bytes` bytes in the PC's memory, or 0000:0000 when no block that
// large is free. pc_free takes back a block that pc_alloc gave; other pointers
// are ignored.
FarPtr pc_alloc(uint32_t bytes);
void pc_free(FarPtr block);
