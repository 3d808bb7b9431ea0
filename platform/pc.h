// The emulated real-mode PC as a program sees it: registers, interrupts,
// far memory, I/O ports, the clock and far calls.
//
// Everything the library takes from the machine passes through this header.
// The PC boots on first use from the QUORVEX_* environment settings (see
// settings.h); tests boot it explicitly with pc_boot_headless()
// (host/headless.h).
//
// The header is C and C++. C++ callers get the C++ functions; a C caller's
// declarations are bound (asm labels) to C-linkage entries named quorvex_*,
// so the names never clash with a C library's own (ncurses has scr_init and
// beep, for one).
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "c_binding.h"

#ifdef __cplusplus
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the register block overlays byte halves on words as an x86 does");
#endif

// The word registers of an interrupt call, in the order of the DOS compilers'
// REGS union: AX, BX, CX, DX, SI, DI, the carry flag word (1 when the
// service set carry) and the flags word (bit 0 carry, bit 6 zero).
typedef struct WordRegs {
    uint16_t ax, bx, cx, dx, si, di;  // the register of that name
    uint16_t cflag;                   // 1 when the service set the carry flag
    uint16_t flags;                   // the flags the service left: bit 0 carry, bit 6 zero
} WordRegs;

// Flags-word bits the services set.
#define PC_FLAG_CARRY 0x0001  // carry (bit 0): set by a service that failed (DOS, the disk verify)
#define PC_FLAG_ZERO 0x0040   // zero (bit 6): e.g. no key waits (interrupt 16h functions 01h, 11h)

// The byte halves of AX..DX: AL, AH, BL, BH, CL, CH, DL, DH.
typedef struct ByteRegs {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;  // the byte register of that name
} ByteRegs;

// A register block: regs.x.ax is the word, regs.h.al / regs.h.ah its halves.
typedef union Regs {
    WordRegs x;  // the word registers
    ByteRegs h;  // the byte halves of AX..DX
} Regs;

// Segment registers handed to a service that takes a far pointer.
typedef struct SegRegs {
    uint16_t es, cs, ss, ds;  // the segment register of that name
} SegRegs;

// A real-mode far pointer. Its linear address is (seg * 16 + off) mod 2^20.
typedef struct FarPtr {
    uint16_t seg;  // segment
    uint16_t off;  // offset within it
} FarPtr;

#ifdef __cplusplus
// Two far pointers are equal when segment and offset are (not the linear address).
inline constexpr bool operator==(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }

// Linear address of a far pointer, wrapped at 1 MiB as on an 8086.
inline constexpr uint32_t pc_linear(FarPtr p) {
    return ((uint32_t(p.seg) << 4) + p.off) & 0xFFFFFu;
}
#else
static inline uint32_t pc_linear(FarPtr p) {
    return (((uint32_t)p.seg << 4) + p.off) & 0xFFFFFu;
}
#endif

// The program's register block, through which the library makes every
// interrupt call. It belongs to the program; the PC only saves it when the
// mouse driver enters an event routine and restores it when the routine ends,
// so the interrupted program finds it as it left it. A program may define
// the block itself (`union REGS regs;` with <dos.h>, the same layout): the
// library then uses that one.
extern Regs regs;

// Raises software interrupt `number`: copies *in into the CPU registers, runs
// what the vector table holds for it (the PC's service, or the program's
// interrupt function) and copies the registers back into *out (in and out
// may be the same block). An empty vector leaves the registers as they
// were. A service that reports carry sets cflag and bit 0 of the flags word
// alike; one that reports through the zero flag sets bit 6.
// Returns the AX that comes back.
uint16_t pc_int86(int number, const Regs* in, Regs* out) QUORVEX_C_ENTRY(pc_int86);

// As pc_int86, with segment registers: ES and DS are loaded from *seg before
// the service runs and stored back after it.
uint16_t pc_int86x(int number, const Regs* in, Regs* out, SegRegs* seg) QUORVEX_C_ENTRY(pc_int86x);

// Byte and word access to the 1 MiB address space. Every address wraps at
// 1 MiB, so no pointer, however wrong, reaches outside the PC's memory.
// Writes to the BIOS ROM area (F0000h and up) are ignored.
uint8_t pc_peekb(uint16_t seg, uint16_t off) QUORVEX_C_ENTRY(pc_peekb);
void pc_pokeb(uint16_t seg, uint16_t off, uint8_t value) QUORVEX_C_ENTRY(pc_pokeb);
uint16_t pc_peekw(uint16_t seg, uint16_t off) QUORVEX_C_ENTRY(pc_peekw);
void pc_pokew(uint16_t seg, uint16_t off, uint16_t value) QUORVEX_C_ENTRY(pc_pokew);

// The PC's memory itself: linear address a is byte a of this array, for
// a < 100000h. The 64 KiB after it are the first 64 KiB again (the same
// bytes, mapped twice), so a pointer run on past FFFFFh wraps to 00000h as
// the address lines of an 8086 do. Valid until the PC boots again. What is
// written here is not checked: a store into the ROM area changes it.
uint8_t* pc_memory_base(void) QUORVEX_C_ENTRY(pc_memory_base);

// I/O ports. Emulated: 42h and 43h (interval timer channel 2 and its command
// port), 61h (speaker gate), 60h (the keyboard's last code), 20h and 21h
// (the interrupt controller: end of interrupt, mask). Other ports read FFh
// and ignore writes.
uint8_t pc_inportb(uint16_t port) QUORVEX_C_ENTRY(pc_inportb);
void pc_outportb(uint16_t port, uint8_t value) QUORVEX_C_ENTRY(pc_outportb);

// Time of day as the C library's ftime gives it: whole seconds since
// 1 January 1970 (UTC) and the milliseconds 0-999. A clock read is an
// interrupt point: input that arrived is taken in and mouse event routines may
// run before it returns.
typedef struct PcTime {
    int64_t seconds;  // since 1 January 1970 UTC
    uint16_t millis;  // 0-999
} PcTime;
PcTime pc_clock(void) QUORVEX_C_ENTRY(pc_clock);  // the time now

// Timer ticks (1193182 / 65536 a second, about 18.2) since the PC booted,
// on its clock and in step with the BIOS tick count at 0040:006Ch: what
// clock() of a DOS C library counts. Setting the time of day (int 1Ah
// function 01h) does not move it; a clock set back before the boot starts
// it again from 0. An interrupt point, as a clock read is.
int64_t pc_timer_ticks(void) QUORVEX_C_ENTRY(pc_timer_ticks);

// A routine of the program that the mouse driver can far-call.
typedef void (*PcRoutine)(void);

// The far address of a routine in the program's code segment: the same routine
// always gets the same address. The null routine gets 0000:0000.
FarPtr pc_code_address(PcRoutine routine) QUORVEX_C_ENTRY(pc_code_address);

// Far call into the program or the BIOS. FFFF:0000 is the BIOS restart entry:
// the machine resets and the program ends at once (see pc_restart_status).
// An address where no routine lies is ignored.
void pc_far_call(FarPtr target) QUORVEX_C_ENTRY(pc_far_call);

// Exit status of a program that the machine ended through its restart entry.
#ifdef __cplusplus
inline constexpr int pc_restart_status = 99;
#else
enum { pc_restart_status = 99 };
#endif

// Conventional-memory heap (what farmalloc hands out in a DOS program): a
// block of `bytes` bytes in the PC's memory, or 0000:0000 when no block that
// large is free. pc_free takes back a block that pc_alloc gave; other pointers
// are ignored.
FarPtr pc_alloc(uint32_t bytes) QUORVEX_C_ENTRY(pc_alloc);
void pc_free(FarPtr block) QUORVEX_C_ENTRY(pc_free);
