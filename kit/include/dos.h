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
    unsigned short ax, bx, cx, dx, si, di, cflag, flags; /* the word of that name, as above */
};
/* The byte halves of AX..DX. */
struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh; /* the byte register of that name (al: low byte of AX) */
};
/* One register block of an interrupt call, as Turbo C declares it: the word
   registers and the byte halves of AX..DX share their storage, so r.h.ah = 1
   sets the high byte of r.x.ax (the host is little-endian, as the PC). It is
   the PC's own register block (same layout), so int86 passes it unchanged. */
union REGS {
    struct WORDREGS x; /* the registers as words: r.x.ax, r.x.cflag, ... */
    struct BYTEREGS h; /* the byte halves: r.h.al, r.h.ah, ... */
};
/* Segment registers: ES and DS go to the service and come back from it
   (int86x, intdosx); CS and SS are what segread reports, the PC's calls do
   not take them. */
struct SREGS {
    unsigned short es, cs, ss, ds; /* the segment register of that name */
};

/* Raises software interrupt intno with *inregs and stores what comes back
   in *outregs (the same block may be both). A service the PC does not
   emulate leaves the registers as they were. Returns the AX that comes
   back. */
int int86(int intno, union REGS *inregs, union REGS *outregs);
/* As int86, with ES and DS taken from *segregs and stored back there. */
int int86x(int intno, union REGS *inregs, union REGS *outregs, struct SREGS *segregs);
/* int86 of interrupt 21h, DOS: AH selects the function. Returns the AX
   that comes back; DOS functions that fail set x.cflag. */
int intdos(union REGS *inregs, union REGS *outregs);
/* int86x of interrupt 21h: as intdos, with ES and DS taken from *segregs
   and stored back there (for functions with a buffer at DS:DX). */
int intdosx(union REGS *inregs, union REGS *outregs, struct SREGS *segregs);
/* DOS function dosfun (AH) with DX = dosdx and AL = dosal: the AX that
   comes back (Turbo C's bdos). */
int bdos(int dosfun, unsigned dosdx, unsigned dosal);
/* bdos with a pointer for DS:DX (a buffer in the PC's memory, from
   farmalloc or MK_FP); -1 when the function sets carry, else AX. */
int bdosptr(int dosfun, void *argument, unsigned dosal);
/* The registers of intr, as Turbo C packs them. */
struct REGPACK {
    unsigned r_ax, r_bx, r_cx, r_dx; /* the general registers */
    unsigned r_bp, r_si, r_di, r_ds, r_es, r_flags; /* BP, SI, DI, the segments and the flags */
};
/* Software interrupt intno with every register of *preg, which gets what
   comes back (Turbo C's intr). */
void intr(int intno, struct REGPACK *preg);
/* DOS's write verification (VERIFY ON/OFF): 1 on, 0 off; the PC's drives
   are host folders, so the setting is kept and nothing else. */
int getverify(void);
/* Sets the verification flag (0 off, else on). */
void setverify(int value);
/* Refused: the PC's drives are host folders, without sectors. */
#define absread(...) _Pragma("GCC error \"absread: the drives of the PC are host folders without sectors: use the file functions\"") 0
/* Refused like absread. */
#define abswrite(...) _Pragma("GCC error \"abswrite: the drives of the PC are host folders without sectors: use the file functions\"") 0
/* Refused: the PC's DOS has no file control blocks. */
#define randbrd(...) _Pragma("GCC error \"randbrd: the DOS of the PC has no file control blocks: use fread or read\"") 0
/* Refused like randbrd. */
#define randbwr(...) _Pragma("GCC error \"randbwr: the DOS of the PC has no file control blocks: use fwrite or write\"") 0
/* What getfat tells of a drive's allocation (Turbo C's struct fatinfo). */
struct fatinfo {
    char fi_sclus; /* sectors a cluster (64) */
    char fi_fatid; /* the media byte: F8h, a fixed disk */
    int fi_nclus; /* clusters, at most 65535 */
    int fi_bysec; /* bytes a sector (512) */
};
/* The allocation of drive (0 the current, 1 = A:) into *dtable, as getdfree counts it. */
void getfat(unsigned char drive, struct fatinfo *dtable);
/* getfat of the current drive. */
void getfatd(struct fatinfo *dtable);

/* Fills *segp with the segment registers of the PC's register file (_CS,
   _DS, _ES, _SS): at the start CS the code segment, DS, ES and SS the data
   segment the PC gives a call without segments; after inline assembly what
   it left in them. Nothing else changes. */
void segread(struct SREGS *segp);

/* The PC's register file: the 8086's registers, each a 16-bit word, as the
   PC declares it (platform/core/cpu_regs.h, under the same guard; uint16_t there is
   unsigned short). */
#ifndef QUORVEX_CPU_REGS_DEFINED
#define QUORVEX_CPU_REGS_DEFINED
typedef struct CpuRegs { /* the PC's register file: the 8086's registers */
    unsigned short ax, bx, cx, dx; /* the general registers */
    unsigned short si, di, bp, sp; /* the index registers, the base pointer, the stack pointer */
    unsigned short cs, ds, es, ss; /* the segment registers */
    unsigned short ip;             /* the instruction pointer */
    unsigned short flags;          /* the flag word */
} CpuRegs; /* the PC's register file, struct CpuRegs */
#ifdef __cplusplus
extern "C" {
#endif
/* The PC's register file. */
extern CpuRegs quorvex_cpu;
#ifdef __cplusplus
}
#endif
#endif
/* The pseudo-registers: the PC's register file (cpu_regs.h), which inline
   assembly runs on and geninterrupt hands to the interrupt: _AX after an
   asm statement is the AX it left, and an asm statement finds the _AX the
   program set. They keep their values until the program, an asm statement
   or an interrupt changes them. */
#define _AX quorvex_cpu.ax /* pseudo-register AX (Turbo C's _AX), the PC's AX */
#define _BX quorvex_cpu.bx /* pseudo-register BX */
#define _CX quorvex_cpu.cx /* pseudo-register CX */
#define _DX quorvex_cpu.dx /* pseudo-register DX */
#define _SI quorvex_cpu.si /* pseudo-register SI */
#define _DI quorvex_cpu.di /* pseudo-register DI */
#define _BP quorvex_cpu.bp /* pseudo-register BP */
#define _SP quorvex_cpu.sp /* pseudo-register SP: the PC's stack pointer (the stack of inline assembly) */
#define _CS quorvex_cpu.cs /* pseudo-register CS: the program's code segment */
#define _DS quorvex_cpu.ds /* pseudo-register DS */
#define _ES quorvex_cpu.es /* pseudo-register ES */
#define _SS quorvex_cpu.ss /* pseudo-register SS */
#define _FLAGS quorvex_cpu.flags /* the 8086's flag word (bit 0 carry, bit 6 zero, bit 11 overflow ...) */
#define _AL (((unsigned char *)&quorvex_cpu.ax)[0]) /* pseudo-register AL, the low byte of _AX */
#define _AH (((unsigned char *)&quorvex_cpu.ax)[1]) /* pseudo-register AH, the high byte of _AX */
#define _BL (((unsigned char *)&quorvex_cpu.bx)[0]) /* pseudo-register BL, the low byte of _BX */
#define _BH (((unsigned char *)&quorvex_cpu.bx)[1]) /* pseudo-register BH, the high byte of _BX */
#define _CL (((unsigned char *)&quorvex_cpu.cx)[0]) /* pseudo-register CL, the low byte of _CX */
#define _CH (((unsigned char *)&quorvex_cpu.cx)[1]) /* pseudo-register CH, the high byte of _CX */
#define _DL (((unsigned char *)&quorvex_cpu.dx)[0]) /* pseudo-register DL, the low byte of _DX */
#define _DH (((unsigned char *)&quorvex_cpu.dx)[1]) /* pseudo-register DH, the high byte of _DX */
/* Raises interrupt intno with the PC's registers: AX ... DI, DS and ES go
   in, and what the service leaves comes back in them and in _FLAGS (Turbo
   C's geninterrupt). A service the PC does not emulate leaves them as they
   were. */
void geninterrupt(int intno);

/* Interrupt vectors and handlers. The table at 0000:0000 holds a far
   pointer for each of the 256 interrupts: the PC's own services stand there
   (segment F000h), and a program may point a vector at its own interrupt
   function, which the PC then calls for int86, geninterrupt and the
   hardware interrupts: the timer (08h, and 1Ch from it, 18.2 a second), the
   keyboard (09h, a key's make and break codes at port 60h), Ctrl+Break
   (1Bh, 23h) and critical errors (24h). See docs/porting.md. */
/* A pointer to an interrupt function, as getvect gives it: calling it runs
   what the vector pointed at (the PC's service or another handler) with the
   pseudo-registers _AX ... _FLAGS, which take what comes back. */
#ifdef __cplusplus
typedef void (*quorvex_isr)(...);
#else
typedef void (*quorvex_isr)();
#endif
/* The handler vector intno points at (Turbo C's getvect), or a null pointer
   for an empty vector. */
quorvex_isr getvect(int intno);
/* Points vector intno at handler (setvect's function; the macro below
   takes every handler type). A handler returned by getvect puts back the
   address it came from. */
void quorvex_setvect(int intno, quorvex_isr handler);
/* Turbo C's setvect: vector intno points at handler from now on. */
#define setvect(intno, handler) quorvex_setvect((intno), (quorvex_isr)(handler))
#define _dos_getvect(intno) getvect(intno) /* getvect, as Microsoft C names it */
#define _dos_setvect(intno, handler) setvect(intno, handler) /* setvect, as Microsoft C names it */
/* Microsoft C's _chain_intr: inside an interrupt function, runs target with
   the interrupted code's registers as the handler left them in its
   parameters and returns from the handler with what target left; the
   handler goes on no further. Outside one it calls target. */
void quorvex_chain_intr(quorvex_isr target);
#define _chain_intr(target) quorvex_chain_intr((quorvex_isr)(target))

/* What quorvex-cc puts at the start of an interrupt function that names its
   registers: each parameter is tied to the register of its place in the
   frame (order 0 Turbo C's bp di si ds es dx cx bx ax ip cs flags, order 1
   Microsoft C's es ds di si bp sp bx dx cx ax ip cs flags); it starts with
   the interrupted code's value, and what the function leaves in it goes
   back when it returns (internal). */
struct quorvex_frame_var {
    void *at;      /* the parameter */
    unsigned size; /* its size in bytes */
};
struct quorvex_frame_binding { /* what quorvex_frame_bind gives back, for quorvex_frame_unbind (internal) */
    int bound; /* 1 while tied to a frame */
};
struct quorvex_frame_binding quorvex_frame_bind(int order, struct quorvex_frame_var *vars, unsigned count); /* ties the count parameters in vars to the current interrupt frame's registers (order 0 Turbo C's, 1 Microsoft C's), each loaded with its register's value; outside an interrupt function none (internal) */
void quorvex_frame_unbind(struct quorvex_frame_binding *binding); /* puts what the parameters hold back into their registers and unties them (internal) */
#define QUORVEX_FRAME_VAR(v) {(void *)&(v), (unsigned)sizeof(v)} /* one parameter of the frame (internal) */
/* Ties the parameters given (each a QUORVEX_FRAME_VAR) to the registers of
   the interrupt frame, laid out as order says, untied again when the function returns
   (internal). */
#define QUORVEX_INTERRUPT_FRAME(order, ...)                                                        \
    struct quorvex_frame_var quorvex_frame_vars[] = {__VA_ARGS__};                                  \
    struct quorvex_frame_binding quorvex_frame_bound __attribute__((cleanup(quorvex_frame_unbind), unused)) = \
        quorvex_frame_bind((order), quorvex_frame_vars, sizeof quorvex_frame_vars / sizeof quorvex_frame_vars[0]);

/* Turbo C's ctrlbrk: handler runs when Ctrl+C or Ctrl+Break reaches DOS
   (int 23h, at DOS's console calls); when it returns 0 the program ends
   (status 0, as DOS ended it), otherwise it goes on. */
void ctrlbrk(int (*handler)(void));

/* Turbo C's harderr: handler runs for a critical error (int 24h), such as
   a printer that is off, with errval the error code (DI: 2 not ready, 9
   out of paper, 10 write fault), ax (bit 15 set: a device, not a disk),
   bp and si (BP:SI, the device's header). What it returns (or gives
   hardresume) is DOS's next step: 0 ignore, 1 retry, 2 abort, 3 fail. */
typedef int (*quorvex_harderr_handler)(int errval, int ax, int bp, int si);
void quorvex_harderr(quorvex_harderr_handler handler);
#define harderr(handler) quorvex_harderr((quorvex_harderr_handler)(handler))
/* Leaves the critical-error handler at once, answering axret to DOS. */
void hardresume(int axret);
/* Leaves the critical-error handler at once: the DOS call that met the
   error fails, as with the answer 3 (the value retn is not what it
   returns here). */
void hardretn(int retn);
#define _HARDERR_IGNORE 0 /* Microsoft C: go on as if the device had done it */
#define _HARDERR_RETRY 1  /* try again */
#define _HARDERR_ABORT 2  /* end the program */
#define _HARDERR_FAIL 3   /* the DOS call fails */

/* Turbo C's keep: the program stays resident with its handlers. Here it
   says so on standard error and goes on running its interrupt handlers
   (the timer, the keyboard) until the user ends it; on the headless host
   until the script has run out, then it ends with status. size (the
   paragraphs to keep) has no meaning here. */
void keep(unsigned char status, unsigned size);
/* keep, as Microsoft C names it. */
void _dos_keep(unsigned status, unsigned size);

/* Far pointers. The PC's memory lies at a fixed host address, so MK_FP of
   constants is a constant (a file-scope initialiser may use it). MK_FP
   gives a pointer into the PC's memory at the linear address (seg * 16 +
   off) mod 100000h; it reads and writes that memory (a pointer made from
   B800h:0000h is the first cell of the colour screen). Arithmetic on it is
   plain pointer arithmetic: it stays within the 1 MiB and the 64 KiB after
   it, which are the first 64 KiB again.
   A far pointer written as a 32-bit constant, (char far *)0xB8000000L, is
   segment B800h offset 0000h too: for a segment that is a multiple of 100h
   the host address segment * 10000h + offset holds the same bytes, and for
   segment 0040h (the BIOS data area) offsets 0000h-0FFFh read what the BIOS
   keeps there. Where that address cannot be had (segment 0000h, a sanitizer
   build, other segments) the program stops with a message that names
   segment:offset; MK_FP reaches every address.
   FP_SEG and FP_OFF of a pointer MK_FP gave return it normalised: segment =
   linear / 16, offset = linear % 16; of a pointer written as a constant
   they return its segment and offset. */
/* Where linear address 00000h of the PC's memory lies in the host. */
#define QUORVEX_DOS_MEMORY_AT 0x70100000UL
/* The PC's memory as the host sees it: its byte 0 is linear address 00000h
   (at QUORVEX_DOS_MEMORY_AT), followed by the 1 MiB and the mirror of its
   first 64 KiB. A program has no need to call it. */
unsigned char *quorvex_dos_memory(void);
/* The PC boots at the program's first touch of its memory: every unit that
   includes dos.h keeps a reference to quorvex_dos_first_touch, so the part
   of the kit that does it is linked in (internal). */
extern const char quorvex_dos_first_touch;
/* The reference itself (internal). */
static const char *const quorvex_dos_first_touch_ref __attribute__((used, unused)) = &quorvex_dos_first_touch;
/* Turbo C's MK_FP: the far pointer to seg:off, a void pointer into the PC's
   memory at (seg * 16 + off) mod 100000h; a constant when seg and off are. */
#define MK_FP(seg, off)                                                                 \
    ((void *)(QUORVEX_DOS_MEMORY_AT +                                                  \
              ((((unsigned long)(unsigned short)(seg) << 4) + (unsigned short)(off)) & 0xFFFFFUL)))
/* The distance of far pointer fp from the PC's memory start (internal to
   FP_SEG and FP_OFF). */
#define QUORVEX_DOS_FP_LINEAR(fp) ((unsigned long)(const volatile void *)(fp) - QUORVEX_DOS_MEMORY_AT)
/* True when fp lies in the PC's memory as MK_FP makes it (internal). */
#define QUORVEX_DOS_FP_MADE(fp) (QUORVEX_DOS_FP_LINEAR(fp) < 0x110000UL)
/* The segment of far pointer fp: normalised (linear address / 16) for one
   from MK_FP or farmalloc, the segment written for a constant. */
#define FP_SEG(fp)                                                                      \
    ((unsigned short)(QUORVEX_DOS_FP_MADE(fp) ? (QUORVEX_DOS_FP_LINEAR(fp) & 0xFFFFFUL) >> 4 \
                                               : (unsigned long)(const volatile void *)(fp) >> 16))
/* The offset of far pointer fp: normalised (linear address mod 16, 0-15)
   for one from MK_FP, so MK_FP(FP_SEG(fp), FP_OFF(fp)) is fp again; the
   offset written for a constant. */
#define FP_OFF(fp)                                                                      \
    ((unsigned short)(QUORVEX_DOS_FP_MADE(fp) ? QUORVEX_DOS_FP_LINEAR(fp) & 15              \
                                               : (unsigned long)(const volatile void *)(fp) & 0xFFFFUL))

/* Word and byte at seg:off. peek gives the word as 0..65535 (the DOS
   compilers' int was 16 bits; see the guide). Writes into the ROM (F0000h and
   up) are ignored. */
int peek(unsigned seg, unsigned off);
/* The byte at seg:off of the PC's memory (Turbo C's peekb), e.g. peekb(0x40,
   0x49) the video mode. */
char peekb(unsigned seg, unsigned off);
/* Stores the low 16 bits of value as the word at seg:off, low byte first;
   an offset of FFFFh wraps within the segment. A store into the ROM is
   ignored. */
void poke(unsigned seg, unsigned off, int value);
/* Stores value as the byte at seg:off; a store into the ROM is ignored. */
void pokeb(unsigned seg, unsigned off, char value);

/* I/O ports: 42h, 43h (timer channel 2), 61h (speaker gate), 60h (the
   keyboard's last code), 20h and 21h (the interrupt controller) are there;
   others read FFh and ignore writes. inportb reads the byte of port (Turbo
   C's inportb, an x86 IN AL). */
unsigned char inportb(unsigned port);
/* Writes value to port (Turbo C's outportb, an x86 OUT of AL). */
void outportb(unsigned port, unsigned char value);
/* inportb as Microsoft C names it: the byte of port, as an int 0-255. */
int inp(unsigned port);
/* outportb as Microsoft C names it: writes the low byte of value to port and
   returns that byte. */
int outp(unsigned port, int value);
/* A word from port and port + 1 (low byte first), as an x86 in/out of AX. */
int inport(int portid);
/* Writes the low 16 bits of value: the low byte to portid, the high byte to
   portid + 1. */
void outport(int portid, int value);

/* Turbo C's disable: clears the CPU's interrupt flag (CLI), so no hardware
   interrupt (the timer, the keyboard) reaches a handler until enable. */
void disable(void);
/* Turbo C's enable: sets the interrupt flag again (STI); what came
   meanwhile arrives at once. */
void enable(void);
void _disable(void); /* disable, as Microsoft C names it */
void _enable(void);  /* enable, as Microsoft C names it */

/* Waits at least ms milliseconds on the PC's clock (virtual on the headless
   host). Keys and mouse events that arrive meanwhile are taken in and wait
   in their buffers. */
void delay(unsigned ms);
/* The speaker sounds at hz (timer channel 2 in square-wave mode with divisor
   1193180 / hz, the gate at port 61h opened) until nosound; hz below 19 is
   taken as 19, the lowest the 16-bit divisor reaches. */
void sound(unsigned hz);
/* Silences the speaker: closes the gate (port 61h bits 0 and 1); the timer
   keeps its divisor. */
void nosound(void);

/* DOS's memory blocks (function 48h/49h) in the PC's conventional memory,
   the heap farmalloc uses: size paragraphs into *segp; -1 when done, else
   the largest free block's paragraphs. */
int allocmem(unsigned size, unsigned *segp);
/* Gives back a block of allocmem: 0, or -1 for a segment it did not give. */
int freemem(unsigned segx);
/* Refused: the PC's heap cannot resize a block in place. */
#define setblock(...) _Pragma("GCC error \"setblock: the heap of the PC cannot resize a block in place: use farrealloc (alloc.h)\"") 0
/* Refused: no program image is loaded on the PC, so there is no PSP. */
#define getpsp(...) _Pragma("GCC error \"getpsp: the program is host code, no image the PC loaded: there is no PSP; the command line is argc and argv of main\"") 0
/* Refused like getpsp. */
#define _psp _Pragma("GCC error \"_psp: the program is host code, no image the PC loaded: there is no PSP; the command line is argc and argv of main\"") 0
/* Refused: the PC has no file control blocks. */
#define parsfnm(...) _Pragma("GCC error \"parsfnm: the DOS of the PC has no file control blocks: split names with fnsplit (dir.h)\"") 0
/* What getdfree tells of a drive (Turbo C's struct dfree). */
struct dfree {
    unsigned df_avail; /* free clusters */
    unsigned df_total; /* all clusters */
    unsigned df_bsec; /* bytes a sector (512) */
    unsigned df_sclus; /* sectors a cluster (64); 0xFFFF: no such drive */
};
/* The free and total space of drive (0 the current, 1 = A:) into *dtable:
   the host folder's file system in 32 KiB clusters, at most 65535 of them
   (the most DOS's 16-bit counts held); df_sclus 0xFFFF for no such drive. */
void getdfree(unsigned char drive, struct dfree *dtable);
/* The same in Microsoft C's form (struct diskfree_t). */
struct diskfree_t {
    unsigned total_clusters; /* all clusters */
    unsigned avail_clusters; /* free clusters */
    unsigned sectors_per_cluster; /* 64 */
    unsigned bytes_per_sector; /* 512 */
};
/* Fills *diskspace for drive (0 the current, 1 = A:): 0, or DOS's error 0Fh (invalid drive). */
unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t *diskspace);
/* The current drive into *drive (1 = A:), as Microsoft C's _dos_getdrive. */
void _dos_getdrive(unsigned *drive);
/* Makes drive (1 = A:) current when it exists; *numdrives gets the number of drive letters (26). */
void _dos_setdrive(unsigned drive, unsigned *numdrives);
/* What _dos_findfirst and _dos_findnext fill in (Microsoft C's struct find_t). */
struct find_t {
    char reserved[21]; /* the search (_dos_findnext reads it) */
    char attrib; /* _A_* attributes */
    unsigned wr_time; /* DOS time: hours << 11 | minutes << 5 | seconds / 2 */
    unsigned wr_date; /* DOS date: (year - 1980) << 9 | month << 5 | day */
    long size; /* the size in bytes */
    char name[13]; /* the 8.3 name in capitals */
};
/* Microsoft C's findfirst: 0 and *fileinfo filled in, or DOS's error
   code (2, 3, 12h no more files) with errno set. */
unsigned _dos_findfirst(const char *name, unsigned attrib, struct find_t *fileinfo);
/* The next entry of the search: 0, or 12h at the end. */
unsigned _dos_findnext(struct find_t *fileinfo);
/* Microsoft C's allocmem: size paragraphs into *seg: 0, or 8 (not enough
   memory) with the largest free block's paragraphs in *seg. */
unsigned _dos_allocmem(unsigned size, unsigned *seg);
/* Gives back a block of _dos_allocmem: 0, or 9 for a segment it did not give. */
unsigned _dos_freemem(unsigned seg);

/* Waits seconds seconds on the PC's clock, as delay(seconds * 1000) (the
   headless clock sees it); returns 0. glibc's sleep of <unistd.h>, where it
   comes later, declares the same function. */
unsigned int quorvex_sleep(unsigned int seconds);
#ifndef QUORVEX_DOS_HOST_NAMES
#define sleep(seconds) quorvex_sleep(seconds) /* Turbo C's, on the PC's clock */
#endif

/* DOS's Ctrl+Break checking (BREAK=ON/OFF, function 33h): 1 on, 0 off. The
   PC has no break (Ctrl+C is a key): the setting is kept and nothing else. */
int getcbrk(void);
/* Sets the Ctrl+Break checking (cbrkvalue 0 off, else on); returns the value set. */
int setcbrk(int cbrkvalue);

/* What country (DOS function 38h) tells of the country's conventions. */
struct COUNTRY {
    int co_date; /* date format: 0 USA (m d y), 1 Europe (d m y), 2 Japan (y m d) */
    char co_curr[5]; /* currency symbol */
    char co_thsep[2]; /* thousands separator */
    char co_desep[2]; /* decimal separator */
    char co_dtsep[2]; /* date separator */
    char co_tmsep[2]; /* time separator */
    char co_currstyle; /* currency: 0 before, 1 after, 2 before with a space, 3 after with a space */
    char co_digits; /* digits after the decimal separator in money */
    char co_time; /* 0 12-hour clock, 1 24-hour */
    long co_case; /* the case map routine (none here: 0) */
    char co_dasep[2]; /* data-list separator */
    char co_fill[10]; /* reserved */
};
/* The conventions of country xcode into *cp (the PC's DOS knows country 1,
   the USA, which 0 asks for as the current one): cp, or NULL for another
   country or a change (cp == -1). */
struct COUNTRY *country(int xcode, struct COUNTRY *cp);

/* The DOS version the PC reports (5.00), as <stdlib.h> has them too:
   major in the low byte of _version, minor in the high byte. */
extern unsigned _version;
/* The DOS version's major number (5). */
extern unsigned char _osmajor;
/* The DOS version's minor number (0). */
extern unsigned char _osminor;

/* The DOS error code (2 file not found, 3 path not found, 5 access denied
   ...) of the kit's last DOS call that failed, beside errno. */
extern int _doserrno;
/* main's argc and argv, for code outside main (Borland C++). */
extern int _argc;
/* main's argv (Borland C++). */
extern char **_argv;

/* The stack's size in bytes as the program asked for it (Turbo C linked it
   in; here the host's stack, 8 MiB or more, is the program's whatever it says). */
extern unsigned _stklen;
/* The near heap's size as asked for (here the host's heap: nothing is bound by it). */
extern unsigned _heaplen;

/* The local date and time (DOS functions 2Ah and 2Ch). struct date is the
   date as getdate fills it in (Turbo C). */
struct date {
    int da_year; /* the year, e.g. 1991 (CX of DOS function 2Ah) */
    char da_day; /* the day of the month, 1-31 */
    char da_mon; /* the month, 1 January ... 12 December */
};
/* The time of day as gettime fills it in (Turbo C's struct time). */
struct time {
    unsigned char ti_min; /* minutes, 0-59 */
    unsigned char ti_hour; /* hours, 0-23 */
    unsigned char ti_hund; /* hundredths of a second, 0-99 */
    unsigned char ti_sec; /* seconds, 0-59 */
};
/* glibc's <time.h> has a getdate of its own (with _GNU_SOURCE, which g++
   always defines), so the kit's is quorvex_getdate behind the DOS name. */
void quorvex_getdate(struct date *datep);
/* Turbo C's getdate: fills *datep with today's date, the host's local date
   through DOS function 2Ah. */
#define getdate(datep) quorvex_getdate(datep)
/* Fills *timep with the time of day, the host's local time through DOS
   function 2Ch. */
void gettime(struct time *timep);

/* A DOS date and time as seconds since 1 January 1970 GMT (local time of the host). */
long dostounix(struct date *d, struct time *t);
/* The other way: seconds since 1970 into *d and *t (local time). */
void unixtodos(long time, struct date *d, struct time *t);

/* The same in Microsoft C's form: the date as _dos_getdate fills it in. */
struct dosdate_t {
    unsigned char day; /* the day of the month, 1-31 */
    unsigned char month; /* the month, 1-12 */
    unsigned short year; /* the year, e.g. 1991 */
    unsigned char dayofweek; /* 0 Sunday */
};
/* The time of day as _dos_gettime fills it in (Microsoft C). */
struct dostime_t {
    unsigned char hour; /* hours, 0-23 */
    unsigned char minute; /* minutes, 0-59 */
    unsigned char second; /* seconds, 0-59 */
    unsigned char hsecond; /* hundredths of a second, 0-99 */
};
/* Fills *datep with today's date and weekday through DOS function 2Ah
   (Microsoft C's _dos_getdate). */
void _dos_getdate(struct dosdate_t *datep);
/* Fills *timep with the time of day through DOS function 2Ch (Microsoft C's
   _dos_gettime). */
void _dos_gettime(struct dostime_t *timep);

/* File attributes as DOS keeps them (Turbo C's FA_*, Microsoft C's _A_*). */
#ifndef FA_RDONLY
#define FA_NORMAL 0x00 /* attribute: a plain file (Borland C++) */
#define FA_RDONLY 0x01 /* read-only */
#define FA_HIDDEN 0x02 /* hidden (no host file has it) */
#define FA_SYSTEM 0x04 /* system (no host file has it) */
#define FA_LABEL 0x08 /* volume label: findfirst with it alone gives the drive's QUORVEX_LABEL_x */
#define FA_DIREC 0x10 /* a folder */
#define FA_ARCH 0x20 /* archive: set on every file */
#endif
#define _A_NORMAL 0x00 /* Microsoft C: a plain file */
#define _A_RDONLY FA_RDONLY /* Microsoft C: read-only */
#define _A_HIDDEN FA_HIDDEN /* Microsoft C: hidden */
#define _A_SYSTEM FA_SYSTEM /* Microsoft C: system */
#define _A_VOLID FA_LABEL /* Microsoft C: volume label */
#define _A_SUBDIR FA_DIREC /* Microsoft C: a folder */
#define _A_ARCH FA_ARCH /* Microsoft C: archive */
/* The attributes of the file or folder name (a DOS name) into *attrib
   (DOS function 43h): 0, or DOS's error code (2 no such file, 3 no such
   path) with errno set. */
unsigned _dos_getfileattr(const char *name, unsigned *attrib);
/* Sets the attributes of name: FA_RDONLY makes the file read-only, without
   it writable; the other bits are kept nowhere. 0, or DOS's error code with
   errno set (5 for a folder or a read-only drive). */
unsigned _dos_setfileattr(const char *name, unsigned attrib);

QUORVEX_DOS_END

#endif
