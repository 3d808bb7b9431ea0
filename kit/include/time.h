/* time.h for programs of the DOS compilers: the system's own header, with
   clock() and CLK_TCK as a DOS C library has them. clock() counts timer
   ticks, about 18.2 a second, since the program started, on the PC's clock
   (the one the BIOS tick count at 0040:006Ch follows, virtual on the
   headless host); CLK_TCK and CLOCKS_PER_SEC are 18.2, so
   clock() / CLK_TCK is seconds as on DOS.

   The name stays the C library's: the declaration below, made before the
   system's, binds clock to the kit's entry quorvex_clock (an asm label), so
   ::clock and std::clock are the kit's whichever of time.h and the C++
   header ctime comes first, and no macro named clock exists for ctime to
   undo. time() is bound the same way. */
#ifndef QUORVEX_DOS_TIME_H
#define QUORVEX_DOS_TIME_H

/* Including the next header of this name is an extension of GCC and Clang:
   no warning for it here. */
#pragma GCC system_header

#include <bits/types/clock_t.h>
#include <sys/cdefs.h>

/* Timer ticks (1193182 / 65536 a second) since the program started. (C
   wants the label before the attributes, C++ after the noexcept that
   __THROW stands for.) */
#ifdef __cplusplus
extern "C" clock_t clock(void) __THROW __asm__("quorvex_clock");
#else
extern clock_t clock(void) __asm__("quorvex_clock") __THROW;
#endif

/* Seconds since 1970 on the PC's clock, the one getdate, gettime and DOS
   functions 2Ah and 2Ch read (fixed at start by QUORVEX_DATE), so
   srand(time(NULL)) and the dates a program shows follow the PC. The same
   asm label binds ::time and std::time to the kit's entry quorvex_time. */
#include <bits/types/time_t.h>
#ifdef __cplusplus
extern "C" time_t time(time_t *timer) __THROW __asm__("quorvex_time");
#else
extern time_t time(time_t *timer) __asm__("quorvex_time") __THROW;
#endif

#include_next <time.h>

/* Timer ticks a second, as the DOS compilers define them. */
#undef CLOCKS_PER_SEC
#define CLOCKS_PER_SEC 18.2 /* clock() counts timer ticks, 18.2 a second */
#undef CLK_TCK
#define CLK_TCK 18.2 /* Turbo C's name for the ticks a second of clock() */

/* Refused: the PC's clock follows the host's clock, which is not the
   program's to set. */
#define stime(...) _Pragma("GCC error \"stime: the clock of the PC follows the host clock, which a program does not set\"") 0

#ifdef __cplusplus
extern "C" {
#endif
/* Microsoft C: today's date as "MM/DD/YY" into buf (9 bytes) from DOS
   function 2Ah; returns buf. */
char *_strdate(char *buf);
/* Microsoft C: the time of day as "HH:MM:SS" into buf (9 bytes) from DOS
   function 2Ch; returns buf. */
char *_strtime(char *buf);
#ifdef __cplusplus
}
#endif

#endif
