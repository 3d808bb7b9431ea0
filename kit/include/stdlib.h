/* <stdlib.h> of the DOS porting kit: the host's <stdlib.h> with what Turbo
   C / Borland C++ added to it: random and randomize, itoa, ltoa and ultoa,
   and max/min in C. */
#ifndef QUORVEX_DOS_STDLIB_H
#define QUORVEX_DOS_STDLIB_H

#if defined(__GNUC__)
#pragma GCC system_header /* #include_next is GCC's, as the DOS compilers had none */
#endif
/* The host's <stdlib.h> without glibc's own additions (__USE_MISC: its
   <sys/types.h> with int32_t, uint8_t, u_int, select ...): Turbo C's
   <stdlib.h> had none of them, and programs define those names for
   themselves (typedef long int32_t;). A program that includes
   <sys/types.h> or <stdint.h> itself gets them from there as ever. In C++
   the C++ library needs glibc's whole header, so it stays as it is. */
#if !defined(__cplusplus) && !defined(_STDLIB_H)
#include <features.h>
#endif
#if !defined(__cplusplus) && !defined(_STDLIB_H) && defined(__USE_MISC)
#undef __USE_MISC
#define QUORVEX_DOS_STDLIB_MISC 1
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
#ifdef QUORVEX_DOS_STDLIB_MISC
#define __USE_MISC 1
#undef QUORVEX_DOS_STDLIB_MISC
#endif

/* Only the C names, not the DOS keywords of _dos_kit.h: the host's headers
   that include this one use words such as interrupt. */
#include <bits/types.h> /* __ssize_t, for swab; only names reserved to the C library */
#include <sys/cdefs.h>
/* The C library's mark of a function that throws nothing (__THROW). */
#define QUORVEX_DOS_STDLIB_NOTHROW __THROW
#ifdef __cplusplus
extern "C" {
#endif

#ifndef __cplusplus
/* What Turbo C's <stdlib.h> had and glibc's keeps among its own additions
   (left out above): the C library's functions, declared as it declares them. */
int putenv(char *string) QUORVEX_DOS_STDLIB_NOTHROW;
/* value as ndigit digits, the decimal point's place in *decpt and the sign
   in *sign (the C library's, in its own static buffer). */
char *ecvt(double value, int ndigit, int *decpt, int *sign) QUORVEX_DOS_STDLIB_NOTHROW;
/* ecvt with ndigit digits after the decimal point (the C library's). */
char *fcvt(double value, int ndigit, int *decpt, int *sign) QUORVEX_DOS_STDLIB_NOTHROW;
/* value as text of ndigit significant digits into buf (the C library's). */
char *gcvt(double value, int ndigit, char *buf) QUORVEX_DOS_STDLIB_NOTHROW;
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

/* The rotations of Turbo C / Borland C++, on the widths those compilers
   gave the types: _rotl/_rotr turn the low 16 bits of value (an unsigned
   was 16 bits), _lrotl/_lrotr 32 bits (a long), _crotl/_crotr 8 bits, by
   count bits (taken modulo the width). */
unsigned _rotl(unsigned value, int count);
/* value's low 16 bits turned right by count bits. */
unsigned _rotr(unsigned value, int count);
/* value's low 32 bits turned left by count bits. */
unsigned long _lrotl(unsigned long value, int count);
/* value's low 32 bits turned right by count bits. */
unsigned long _lrotr(unsigned long value, int count);
/* value turned left by count bits, 8 bits wide. */
unsigned char _crotl(unsigned char value, int count);
/* value turned right by count bits, 8 bits wide. */
unsigned char _crotr(unsigned char value, int count);

/* n bytes from from into to with each pair's bytes swapped (n even; an odd
   last byte is left). <unistd.h>'s swab, where it comes later, declares the
   same function. */
void quorvex_swab(const void *from, void *to, __ssize_t n) QUORVEX_DOS_STDLIB_NOTHROW;

/* Linear search of num elements of width bytes at base for key, by fcmp
   (0 for equal): the element, or NULL. The C library's (as <search.h> declares it). */
void *lfind(const void *key, const void *base, size_t *num, size_t width,
            int (*fcmp)(const void *, const void *));
/* lfind, and key appended (*num grows) when it is not there. The C library's. */
void *lsearch(const void *key, void *base, size_t *num, size_t width,
              int (*fcmp)(const void *, const void *));

#define _MAX_PATH 260 /* Microsoft C: room for a whole name */
#define _MAX_DRIVE 3 /* Microsoft C: room for "C:" */
#define _MAX_DIR 256 /* Microsoft C: room for the folders */
#define _MAX_FNAME 256 /* Microsoft C: room for the name */
#define _MAX_EXT 256 /* Microsoft C: room for the extension with its dot */
/* Microsoft C's fnsplit: path into drive, dir, fname and ext (any may be NULL). */
void _splitpath(const char *path, char *drive, char *dir, char *fname, char *ext);
/* Microsoft C's fnmerge: the parts into path (any may be NULL or empty). */
void _makepath(char *path, const char *drive, const char *dir, const char *fname, const char *ext);
/* Microsoft C: the full DOS name of name found in the current directory or
   in the folders (;-separated DOS names) of environment variable env_var
   into pathname (_MAX_PATH bytes); "" when it is nowhere. */
void _searchenv(const char *name, const char *env_var, char *pathname);

/* The program's environment, "NAME=value" strings ending with NULL (the C library's). */
extern char **environ;
/* The DOS version the PC reports (5.00): major in the low byte, minor in the high byte. */
extern unsigned _version;
/* The DOS version's major number (5). */
extern unsigned char _osmajor;
/* The DOS version's minor number (0). */
extern unsigned char _osminor;
/* The default mode of files opened without "t" or "b" (O_TEXT, as Turbo C started). */
extern int _fmode;

#ifdef __cplusplus
}
#endif

#ifndef QUORVEX_DOS_HOST_NAMES
#define swab(from, to, n) quorvex_swab(from, to, n) /* Turbo C's, as above */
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
