/* <mem.h> of the DOS porting kit: the memory routines of Turbo C /
   Borland C++. The memcpy family is the host's (<string.h>); movedata copies
   between far addresses of the PC's memory. */
#ifndef QUORVEX_DOS_MEM_H
#define QUORVEX_DOS_MEM_H

#include <string.h>

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* Copies n bytes from srcseg:srcoff to dstseg:dstoff in the PC's memory,
   each offset wrapping within its segment as on an 8086, byte by byte from
   the first (an overlap copies as a forward loop does). ROM bytes are not
   written. */
void movedata(unsigned srcseg, unsigned srcoff, unsigned dstseg, unsigned dstoff, size_t n);
/* memmove with Borland's argument order: copies length bytes from src to
   dest, right when they overlap. Host memory as any pointer; for the PC's
   memory pass pointers made by MK_FP. */
void movmem(const void *src, void *dest, unsigned length);
/* memset with Borland's argument order: sets length bytes from dest on to
   value. */
void setmem(void *dest, unsigned length, char value);

QUORVEX_DOS_END

#endif
