/* <alloc.h> of the DOS porting kit: the far heap in the PC's conventional
   memory (Turbo C / Borland C++). malloc and free are the host's, from
   <stdlib.h>. */
#ifndef QUORVEX_DOS_ALLOC_H
#define QUORVEX_DOS_ALLOC_H

#include <stdlib.h>

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* A block of nbytes in the PC's memory (a far pointer as MK_FP makes it,
   paragraph-aligned), or NULL when no block that large is free. */
void far *farmalloc(unsigned long nbytes);
/* farmalloc of nunits * unitsz bytes, all 0; NULL when that is more than
   conventional memory or no block that large is free. */
void far *farcalloc(unsigned long nunits, unsigned long unitsz);
/* Takes back a block farmalloc or farcalloc gave, so its memory can be
   handed out again; NULL and other pointers are ignored. */
void farfree(void far *block);
/* The bytes free behind the highest block in use, up to the end of
   conventional memory (A0000h); free gaps below it are not counted, as with
   Turbo C. */
unsigned long farcoreleft(void);
/* farcoreleft in the models with far data (compact, large, huge), as Turbo C's coreleft there. */
unsigned long quorvex_coreleft_far(void);
/* farcoreleft up to 65535 (what the small models' 64 KiB data segment could
   hold), as Turbo C's coreleft in tiny, small and medium. */
unsigned quorvex_coreleft_near(void);
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
#define coreleft quorvex_coreleft_far /* the free memory of the PC's heap */
#else
#define coreleft quorvex_coreleft_near /* the free memory of the PC's heap, up to 64 KiB */
#endif

#define _HEAPEMPTY 1 /* farheapcheck: no block is in use */
#define _HEAPOK 2 /* farheapcheck: the heap's blocks are in order */
#define _HEAPCORRUPT (-1) /* farheapcheck: the heap's bookkeeping is damaged */
/* Checks the far heap in the PC's memory: _HEAPOK, _HEAPEMPTY when no
   block is in use, _HEAPCORRUPT when its free list overlaps or runs past
   conventional memory. */
int farheapcheck(void);
/* A block of nbytes in the PC's memory with the first bytes of oldblock
   (a block of farmalloc; NULL: farmalloc), which is given back; NULL when
   no block that large is free (oldblock stays). */
void far *farrealloc(void far *oldblock, unsigned long nbytes);

/* What the emulated PC cannot do, refused at the call with the reason. The
   break value is the host's (glibc's brk and sbrk move the host's heap,
   not the PC's memory): take memory with malloc or farmalloc. Where
   <unistd.h> declared them already, macros refuse them; else the
   declarations do (and a later <unistd.h> declares the same functions). */
/* A call of the function so declared stops the compile with text. */
#define QUORVEX_DOS_REFUSED_CALL(text) __attribute__((error(text)))
#ifndef _UNISTD_H
/* Refused: the break value is the host heap (see above). */
int brk(void *addr) QUORVEX_DOS_NOTHROW QUORVEX_DOS_REFUSED_CALL("brk: the break value is the host heap, not the memory of the PC: use malloc or farmalloc");
/* Refused like brk. */
void *sbrk(__intptr_t incr) QUORVEX_DOS_NOTHROW QUORVEX_DOS_REFUSED_CALL("sbrk: the break value is the host heap, not the memory of the PC: use malloc or farmalloc");
#else
/* brk and sbrk refused, where <unistd.h> declared them first. */
#define brk(...) _Pragma("GCC error \"brk: the break value is the host heap, not the memory of the PC: use malloc or farmalloc\"") 0
#define sbrk(...) _Pragma("GCC error \"sbrk: the break value is the host heap, not the memory of the PC: use malloc or farmalloc\"") 0
#endif
/* The near heap is the host's: its checks are glibc's (the MALLOC_CHECK_ setting). */
#define heapcheck(...) _Pragma("GCC error \"heapcheck: the near heap is the host C library heap: check it with the MALLOC_CHECK_ setting, the far heap with farheapcheck\"") 0
/* Refused like heapcheck. */
#define heapwalk(...) _Pragma("GCC error \"heapwalk: the near heap is the host C library heap and cannot be walked: see farheapcheck\"") 0
/* Refused like heapcheck. */
#define heapfillfree(...) _Pragma("GCC error \"heapfillfree: the near heap is the host C library heap: see farheapcheck\"") 0
/* Refused like heapcheck. */
#define heapchecknode(...) _Pragma("GCC error \"heapchecknode: the near heap is the host C library heap: see farheapcheck\"") 0
/* The far heap's blocks are kept outside the PC's memory and not walked. */
#define farheapwalk(...) _Pragma("GCC error \"farheapwalk: the list of the far heap is kept outside the memory of the PC: use farheapcheck and farcoreleft\"") 0

QUORVEX_DOS_END

#endif
