/* What every header of the DOS porting kit shares: the DOS compilers'
   keywords a program of the time writes, and the keywords that have no
   meaning on the emulated PC, refused at compile time with the place in the
   porting guide that says what to write instead (docs/porting.md). */
#ifndef QUORVEX_DOS_KIT_H
#define QUORVEX_DOS_KIT_H

/* Pointer sizes are one size here: a far pointer is a host pointer into the
   PC's memory (see MK_FP in dos.h). */
#define far
#define near
#define huge
#define _far
#define _near
#define _huge
#define __far
#define __near
#define __huge
/* Calling conventions are the host's. */
#define cdecl
#define _cdecl
#define __cdecl
#define pascal
#define _pascal
#define __pascal

/* An interrupt function cannot be entered by the emulated PC's hardware. */
#define interrupt                                                                      \
    _Pragma("GCC error \"interrupt functions cannot run on the emulated PC: see docs/porting.md (Interrupt handlers)\"")
#define _interrupt interrupt
#define __interrupt interrupt

#ifdef __cplusplus
#define QUORVEX_DOS_BEGIN extern "C" {
#define QUORVEX_DOS_END }
#else
#define QUORVEX_DOS_BEGIN
#define QUORVEX_DOS_END
#endif

#endif
