/* The register file of the PC's 8086: the one set of registers that inline
   assembly runs on, that the kit's pseudo-registers (_AX ... _FLAGS, _BP,
   _SP and the segment registers) name and that geninterrupt hands to an
   interrupt. C and C++. */
#ifndef QUORVEX_CPU_REGS_H
#define QUORVEX_CPU_REGS_H

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

/* The 8086's registers, each a 16-bit word. AL is the low byte of ax, AH
   the high byte (the host is little-endian, as the PC). flags holds the
   8086's flag word (CPU_FLAG_* below). The kit's <dos.h> declares the same
   struct for the pseudo-registers (its headers stand alone), under the same
   guard, with unsigned short for uint16_t. */
#ifndef QUORVEX_CPU_REGS_DEFINED
#define QUORVEX_CPU_REGS_DEFINED
typedef struct CpuRegs {
    uint16_t ax, bx, cx, dx; /* the general registers */
    uint16_t si, di, bp, sp; /* the index registers, the base pointer, the stack pointer */
    uint16_t cs, ds, es, ss; /* the segment registers */
    uint16_t ip;             /* the instruction pointer */
    uint16_t flags;          /* the flag word */
} CpuRegs;
#ifdef __cplusplus
extern "C" {
#endif
/* The PC's register file. */
extern CpuRegs quorvex_cpu;
#ifdef __cplusplus
}
#endif
#endif

/* The bits of the flag word. */
#define CPU_FLAG_CF 0x0001 /* carry */
#define CPU_FLAG_PF 0x0004 /* parity: the low byte of the result has an even number of ones */
#define CPU_FLAG_AF 0x0010 /* auxiliary carry, out of bit 3 */
#define CPU_FLAG_ZF 0x0040 /* zero */
#define CPU_FLAG_SF 0x0080 /* sign */
#define CPU_FLAG_TF 0x0100 /* trap (single step) */
#define CPU_FLAG_IF 0x0200 /* interrupts enabled */
#define CPU_FLAG_DF 0x0400 /* direction: string instructions count down */
#define CPU_FLAG_OF 0x0800 /* overflow */
/* Bits an 8086 or 80186 always reads as 1: bit 1 and bits 12-15. */
#define CPU_FLAGS_FIXED 0xF002

#endif
