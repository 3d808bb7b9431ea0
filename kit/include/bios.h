/* <bios.h> of the DOS porting kit: the BIOS keyboard and printer calls of
   Turbo C / Borland C++ (bioskey, biosprint) and Microsoft C (_bios_keybrd,
   _bios_printer), over the emulated PC. */
#ifndef QUORVEX_DOS_BIOS_H
#define QUORVEX_DOS_BIOS_H

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* The keyboard BIOS (interrupt 16h, function cmd), as Turbo C's bioskey.
   cmd 0: waits for a key and returns scan code * 256 + character. cmd 1:
   the next key without taking it, or 0 when none waits. cmd 2: the shift
   state byte. 10h, 11h, 12h: the same through the extended functions (10h
   and 11h also give F11 and F12; 12h adds the keys held, byte 40:18h, as
   the high byte). */
int bioskey(int cmd);
/* The printer BIOS (interrupt 17h), as Turbo C's biosprint. cmd 0: prints
   abyte on printer port (0 = LPT1); 1: initialises the port; 2: reads its
   status. Returns the status byte (AH): 80h not busy, 40h acknowledge,
   20h out of paper, 10h selected, 08h I/O error, 01h time-out. 90h: the
   byte was taken; 01h: no printer on that port (QUORVEX_LPT1..3 none). */
int biosprint(int cmd, int abyte, int port);

/* The equipment word (interrupt 11h: the word at 0040:0010): bit 0
   diskette drives, bits 4-5 the initial video mode (10b colour 80
   columns, 11b monochrome), bits 6-7 diskette drives - 1, bits 14-15
   printers. */
int biosequip(void);
/* biosequip as Microsoft C names it. */
unsigned _bios_equiplist(void);
/* Conventional memory in KiB (interrupt 12h: the word at 0040:0013), 640. */
int biosmemory(void);
/* biosmemory as Microsoft C names it. */
unsigned _bios_memsize(void);
/* The BIOS tick count (interrupt 1Ah): cmd 0 reads it, cmd 1 sets it to
   newtime; returns the count (18.2 a second since midnight). */
long biostime(int cmd, long newtime);
/* Refused: the PC has no serial ports. */
#define bioscom(...) _Pragma("GCC error \"bioscom: the emulated PC has no serial ports (docs/porting.md, What the PC has and lacks)\"") 0
/* Refused like bioscom. */
#define _bios_serialcom(...) _Pragma("GCC error \"_bios_serialcom: the emulated PC has no serial ports (docs/porting.md, What the PC has and lacks)\"") 0
/* Refused: drives are host folders, without sectors. */
#define biosdisk(...) _Pragma("GCC error \"biosdisk: the drives of the PC are host folders without sectors: use the file functions (stdio.h, io.h)\"") 0
/* Refused like biosdisk. */
#define _bios_disk(...) _Pragma("GCC error \"_bios_disk: the drives of the PC are host folders without sectors: use the file functions (stdio.h, io.h)\"") 0
#define _TIME_GETCLOCK 0 /* _bios_timeofday: read the tick count */
#define _TIME_SETCLOCK 1 /* _bios_timeofday: set it */
/* biostime as Microsoft C's: service 0 reads the count into *timeval
   (returns 1 when midnight passed since the last read, else 0), 1 sets it. */
unsigned _bios_timeofday(unsigned service, long *timeval);

#define _KEYBRD_READ 0 /* _bios_keybrd: wait for a key and take it */
#define _KEYBRD_READY 1 /* _bios_keybrd: the next key without taking it, 0 when none waits */
#define _KEYBRD_SHIFTSTATUS 2 /* _bios_keybrd: the shift state byte (40:17h) */
#define _NKEYBRD_READ 0x10 /* _KEYBRD_READ through the extended keyboard function (F11, F12 too) */
#define _NKEYBRD_READY 0x11 /* _KEYBRD_READY through the extended keyboard function */
#define _NKEYBRD_SHIFTSTATUS 0x12 /* the extended shift state: byte 40:17h, and 40:18h above it */
/* As bioskey(service), with Microsoft's names. */
unsigned _bios_keybrd(unsigned service);

#define _PRINTER_WRITE 0 /* _bios_printer: print the byte data */
#define _PRINTER_INIT 1 /* _bios_printer: initialise the port */
#define _PRINTER_STATUS 2 /* _bios_printer: read the port's status */
/* As biosprint, with Microsoft's argument order; returns AX as the BIOS
   leaves it, the status in the high byte. */
unsigned _bios_printer(unsigned service, unsigned printer, unsigned data);

QUORVEX_DOS_END

#endif
