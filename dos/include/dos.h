/* <dos.h> of the DOS porting kit: the names Turbo C / Borland C++ declare in
   dos.h, over the emulated PC. Registers and interrupts (int86, REGS, the
   pseudo-registers _AX ... with geninterrupt), far pointers into the PC's
   memory (MK_FP, FP_SEG, FP_OFF, peek/poke), ports, the speaker, waits and
   the date and time. The heap (farmalloc) is in <alloc.h>, movedata in
   <mem.h>, the console in <conio.h>, the BIOS calls in <bios.h>.
   docs/porting.md is the guide. */
#ifndef QUORVEX_DOS_DOS_H
#define QUORVEX_DOS_DOS_H

#include "_dos_kit.h"

#if defined(_GNU_SOURCE) || defined(__cplusplus)
#include <time.h> /* its getdate is declared before the macro below */
#endif

QUORVEX_DOS_BEGIN

/* The word registers in the order of the DOS compilers: AX BX CX DX SI DI,
   cflag (1 when the service set carry) and flags (bit 0 carry, bit 6 zero,
   as the service left them). A word is 16 bits, as on the PC. */
struct WORDREGS {
    unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
/* The byte halves of AX..DX. */
struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};
/* Segment registers: ES and DS go to the service and come back from it. */
struct SREGS {
    unsigned short es, cs, ss, ds;
};

/* Raises software interrupt intno with *inregs and stores what comes back
   in *outregs (the same block may be both). A service the PC does not
   emulate leaves the registers as they were. Returns the AX that comes
   back. */
int int86(int intno, union REGS *inregs, union REGS *outregs);
/* As int86, with ES and DS taken from *segregs and stored back there. */
int int86x(int intno, union REGS *inregs, union REGS *outregs, struct SREGS *segregs);
/* int86 / int86x of interrupt 21h. */
int intdos(union REGS *inregs, union REGS *outregs);
int intdosx(union REGS *inregs, union REGS *outregs, struct SREGS *segregs);
/* The segment registers the program runs with: CS the code segment, DS, ES
   and SS the data segment the PC gives a call without segments. */
void segread(struct SREGS *segp);

/* The pseudo-registers: one register block that geninterrupt hands to the
   interrupt and fills with what comes back. They are variables, not the CPU's
   registers, so a value stays until the program changes it. */
extern union REGS quorvex_pseudo_regs;
#define _AX quorvex_pseudo_regs.x.ax
#define _BX quorvex_pseudo_regs.x.bx
#define _CX quorvex_pseudo_regs.x.cx
#define _DX quorvex_pseudo_regs.x.dx
#define _SI quorvex_pseudo_regs.x.si
#define _DI quorvex_pseudo_regs.x.di
#define _FLAGS quorvex_pseudo_regs.x.flags
#define _AL quorvex_pseudo_regs.h.al
#define _AH quorvex_pseudo_regs.h.ah
#define _BL quorvex_pseudo_regs.h.bl
#define _BH quorvex_pseudo_regs.h.bh
#define _CL quorvex_pseudo_regs.h.cl
#define _CH quorvex_pseudo_regs.h.ch
#define _DL quorvex_pseudo_regs.h.dl
#define _DH quorvex_pseudo_regs.h.dh
/* Raises interrupt intno with the pseudo-registers. */
void geninterrupt(int intno);

/* Hardware interrupt vectors are the PC's own: a program's routine cannot be
   entered from them. */
#define setvect(intno, handler)                                                        \
    _Pragma("GCC error \"setvect: interrupt vectors cannot be set on the emulated PC: see docs/porting.md (Interrupt handlers)\"") 0
#define getvect(intno)                                                                 \
    _Pragma("GCC error \"getvect: interrupt vectors cannot be read on the emulated PC: see docs/porting.md (Interrupt handlers)\"") 0
#define _dos_setvect(intno, handler) setvect(intno, handler)
#define _dos_getvect(intno) getvect(intno)

/* Far pointers. MK_FP gives a pointer into the PC's memory at the linear
   address (seg * 16 + off) mod 100000h; it reads and writes that memory (a
   pointer made from B800h:0000h is the first cell of the colour screen).
   Arithmetic on it is plain pointer arithmetic: it stays within the 1 MiB
   and the 64 KiB after it, which are the first 64 KiB again. FP_SEG and
   FP_OFF of such a pointer give it back normalised: segment = linear / 16,
   offset = linear % 16. */
unsigned char *quorvex_dos_memory(void);
#define MK_FP(seg, off)                                                                 \
    ((void *)(quorvex_dos_memory() +                                                  \
              ((((unsigned long)(unsigned short)(seg) << 4) + (unsigned short)(off)) & 0xFFFFFUL)))
#define FP_SEG(fp)                                                                      \
    ((unsigned short)((unsigned long)((const unsigned char *)(fp) - quorvex_dos_memory()) >> 4))
#define FP_OFF(fp)                                                                      \
    ((unsigned short)((unsigned long)((const unsigned char *)(fp) - quorvex_dos_memory()) & 15))

/* Word and byte at seg:off. peek gives the word as 0..65535 (the DOS
   compilers' int was 16 bits; see the guide). Writes into the ROM (F0000h and
   up) are ignored. */
int peek(unsigned seg, unsigned off);
char peekb(unsigned seg, unsigned off);
void poke(unsigned seg, unsigned off, int value);
void pokeb(unsigned seg, unsigned off, char value);

/* I/O ports: 42h, 43h (timer channel 2) and 61h (speaker gate) are there;
   others read FFh and ignore writes. */
unsigned char inportb(unsigned port);
void outportb(unsigned port, unsigned char value);
int inp(unsigned port);
int outp(unsigned port, int value);
/* A word from port and port + 1 (low byte first), as an x86 in/out of AX. */
int inport(int portid);
void outport(int portid, int value);

/* The PC raises no hardware interrupt a program could take, so there is
   nothing to mask: disable and enable do nothing. */
#define disable() ((void)0)
#define enable() ((void)0)

/* Waits at least ms milliseconds on the PC's clock. */
void delay(unsigned ms);
/* The speaker sounds at hz (timer channel 2) until nosound. */
void sound(unsigned hz);
void nosound(void);

/* The local date and time (DOS functions 2Ah and 2Ch). */
struct date {
    int da_year;
    char da_day;
    char da_mon;
};
struct time {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;
    unsigned char ti_sec;
};
/* glibc's <time.h> has a getdate of its own (with _GNU_SOURCE, which g++
   always defines), so the kit's is quorvex_getdate behind the DOS name. */
void quorvex_getdate(struct date *datep);
#define getdate(datep) quorvex_getdate(datep)
void gettime(struct time *timep);

/* The same in Microsoft C's form. */
struct dosdate_t {
    unsigned char day;
    unsigned char month;
    unsigned short year;
    unsigned char dayofweek; /* 0 Sunday */
};
struct dostime_t {
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char hsecond;
};
void _dos_getdate(struct dosdate_t *datep);
void _dos_gettime(struct dostime_t *timep);

QUORVEX_DOS_END

#endif
