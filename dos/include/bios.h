/* <bios.h> of the DOS porting kit: the BIOS keyboard and printer calls of
   Turbo C / Borland C++ (bioskey, biosprint) and Microsoft C (_bios_keybrd,
   _bios_printer), over the emulated PC. */
#ifndef QUORVEX_DOS_BIOS_H
#define QUORVEX_DOS_BIOS_H

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* cmd 0: waits for a key and returns scan code * 256 + character. cmd 1:
   the next key without taking it, or 0 when none waits. cmd 2: the shift
   state byte. 10h, 11h, 12h: the same through the extended functions. */
int bioskey(int cmd);
/* cmd 0: prints abyte on printer port (0 = LPT1); 1: initialises the port;
   2: reads its status. Returns the status byte. */
int biosprint(int cmd, int abyte, int port);

#define _KEYBRD_READ 0
#define _KEYBRD_READY 1
#define _KEYBRD_SHIFTSTATUS 2
#define _NKEYBRD_READ 0x10
#define _NKEYBRD_READY 0x11
#define _NKEYBRD_SHIFTSTATUS 0x12
/* As bioskey(service), with Microsoft's names. */
unsigned _bios_keybrd(unsigned service);

#define _PRINTER_WRITE 0
#define _PRINTER_INIT 1
#define _PRINTER_STATUS 2
/* As biosprint, with Microsoft's argument order; returns AX as the BIOS
   leaves it, the status in the high byte. */
unsigned _bios_printer(unsigned service, unsigned printer, unsigned data);

QUORVEX_DOS_END

#endif
