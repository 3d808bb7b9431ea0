/* What every header of the DOS porting kit shares: the DOS compilers'
   keywords a program of the time writes, and the keywords that have no
   meaning on the emulated PC, refused at compile time with the place in the
   porting guide that says what to write instead (docs/porting.md). */
#ifndef QUORVEX_DOS_KIT_H
#define QUORVEX_DOS_KIT_H

/* Pointer sizes are one size here: a far pointer is a host pointer into the
   PC's memory (see MK_FP in dos.h). */
#define far /* Turbo C: a 32-bit segment:offset pointer; here nothing, every pointer is one size */
#define near /* Turbo C: a 16-bit offset in the data segment; here nothing */
#define huge /* Turbo C: a normalised far pointer that crosses segments; here nothing */
#define _far /* far, as Microsoft C spells it: nothing */
#define _near /* near, as Microsoft C spells it: nothing */
#define _huge /* huge, as Microsoft C spells it: nothing */
#define __far /* far, as the later compilers spell it: nothing */
#define __near /* near, as the later compilers spell it: nothing */
#define __huge /* huge, as the later compilers spell it: nothing */
/* Calling conventions are the host's. */
#define cdecl /* Turbo C: C calling convention; here the host's, nothing to say */
#define _cdecl /* cdecl, as Microsoft C spells it: nothing */
#define __cdecl /* cdecl, as the later compilers spell it: nothing */
#define pascal /* Turbo C: Pascal calling convention (arguments left to right); here the host's */
#define _pascal /* pascal, as Microsoft C spells it: the host's convention */
#define __pascal /* pascal, as the later compilers spell it: the host's convention */

/* Turbo C's `interrupt` makes a function an interrupt handler: the PC calls
   it where a vector points at it (setvect in dos.h), its registers saved
   around it. Here the keyword marks it for the driver, quorvex-cc, which
   ties a handler's register parameters (bp, di, ... flags) to the frame of
   the interrupt, so that what it writes to them reaches the interrupted
   code. */
#define interrupt /* Turbo C: an interrupt handler (see setvect in dos.h) */
#define _interrupt /* interrupt, as Microsoft C spells it */
/* __interrupt, the later compilers' spelling, is a name of the C library's
   own (a parameter of siginterrupt in <signal.h>): the kit leaves it alone,
   whichever order the headers come in, and the compiler refuses it. */

/* The C library's mark of a function that throws nothing (__THROW of
   <sys/cdefs.h>), on a kit function a host header may declare again under
   the same name (getcwd of <unistd.h> after <dir.h>'s macro). */
#include <sys/cdefs.h>
#define QUORVEX_DOS_NOTHROW __THROW

#ifdef __cplusplus
/* Opens the kit's declarations: C linkage in C++ (extern "C" {), nothing in C. */
#define QUORVEX_DOS_BEGIN extern "C" {
/* Closes what QUORVEX_DOS_BEGIN opened. */
#define QUORVEX_DOS_END }
#else
#define QUORVEX_DOS_BEGIN /* opens the kit's declarations: in C nothing to open */
#define QUORVEX_DOS_END /* closes what QUORVEX_DOS_BEGIN opened: in C nothing */
#endif

#endif
