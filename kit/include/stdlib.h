/* <stdlib.h> of the DOS porting kit: the host's <stdlib.h> with what Turbo
   C / Borland C++ added to it: random and randomize, itoa, ltoa and ultoa,
   and max/min in C. */
#ifndef QUORVEX_DOS_STDLIB_H
#define QUORVEX_DOS_STDLIB_H

#if defined(__GNUC__)
#pragma GCC system_header /* #include_next is GCC's, as the DOS compilers had none */
#endif

/* system runs its command line on the PC's COMMAND.COM (CLS, PAUSE, DIR,
   TYPE ... with > and < on the PC's drives and devices, a program on a
   drive by its name), never a host shell; system(NULL) is 1 (an
   interpreter is there). The declaration before the system's binds
   ::system and std::system to the kit's entry quorvex_system (an asm
   label), so no macro named system exists. */
#ifdef __cplusplus
extern "C" int system(const char *command) __asm__("quorvex_system");
#else
extern int system(const char *command) __asm__("quorvex_system");
#endif

#include_next <stdlib.h>

/* Only the C names, not the DOS keywords of _dos_kit.h: the host's headers
   that include this one use words such as interrupt. */
#ifdef __cplusplus
extern "C" {
#endif

/* A random number 0 .. num-1 from rand(), as Turbo C's random(num) scaled
   rand() to num (num > 0). */
int quorvex_random(int num);
/* Seeds rand() from the time of day, as Turbo C's randomize(). */
void randomize(void);
/* value in radix (2-36) into string, a '-' first for a negative value in
   radix 10 (other radixes take the bits as unsigned); returns string, which
   must hold 33 characters for radix 2 with int of 32 bits here. */
char *itoa(int value, char *string, int radix);
/* itoa for long (64 bits on x86-64, 32 on i386: 65 or 33 characters). */
char *ltoa(long value, char *string, int radix);
/* itoa for unsigned long: no sign in any radix. */
char *ultoa(unsigned long value, char *string, int radix);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* random(num) of Turbo C++; glibc's random(void) stays beside it. */
inline int random(int num) { return quorvex_random(num); }
#else
/* random(num) of Turbo C: glibc's random(void), declared above, keeps its
   name for a call without an argument list of one. */
#define random(num) quorvex_random(num)
/* The larger of a and b (each evaluated twice, as Turbo C's macro did). */
#define max(a, b) (((a) > (b)) ? (a) : (b))
/* The smaller of a and b (each evaluated twice). */
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif

#endif
