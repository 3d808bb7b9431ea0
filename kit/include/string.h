/* <string.h> of the DOS porting kit: the host's <string.h> with Turbo C's
   case-blind comparisons and in-place string changes. */
#ifndef QUORVEX_DOS_STRING_H
#define QUORVEX_DOS_STRING_H

#if defined(__GNUC__)
#pragma GCC system_header /* #include_next is GCC's, as the DOS compilers had none */
#endif
/* The host's <string.h> without glibc's own additions (__USE_MISC: its
   <strings.h> with index, bzero, ffs, and strsep ...), which Turbo C's had
   not and programs define for themselves; memccpy, which both had, is
   declared below. In C++ the C++ library needs glibc's whole header. */
#if !defined(__cplusplus) && !defined(_STRING_H)
#include <features.h>
#endif
#if !defined(__cplusplus) && !defined(_STRING_H) && defined(__USE_MISC)
#undef __USE_MISC
#define QUORVEX_DOS_STRING_MISC 1
#endif
#include_next <string.h>
#ifdef QUORVEX_DOS_STRING_MISC
#define __USE_MISC 1
#undef QUORVEX_DOS_STRING_MISC
#endif

/* Only the C names, not the DOS keywords of _dos_kit.h: the host's headers
   that include this one use words such as interrupt. */
#ifdef __cplusplus
extern "C" {
#endif

#ifndef __cplusplus
/* Copies from src to dest up to and including the first byte c, at most n
   bytes: the byte after it in dest, or NULL (the C library's). */
void *memccpy(void *dest, const void *src, int c, size_t n) __THROW;
#endif

/* strcmp with upper and lower case letters equal (code page 437's
   letters A-Z and a-z): below 0, 0 or above 0. */
int stricmp(const char *s1, const char *s2);
/* stricmp by another name, as Turbo C had both. */
int strcmpi(const char *s1, const char *s2);
/* stricmp of at most maxlen characters. */
int strnicmp(const char *s1, const char *s2, size_t maxlen);
/* strnicmp by another name (Turbo C++ had both). */
int strncmpi(const char *s1, const char *s2, size_t maxlen);
/* Turns a-z in s to upper case in place; returns s. */
char *strupr(char *s);
/* Turns A-Z in s to lower case in place; returns s. */
char *strlwr(char *s);
/* Reverses s in place (the ending NUL stays); returns s. */
char *strrev(char *s);
/* Sets every character of s to ch; returns s. */
char *strset(char *s, int ch);
/* Sets at most n characters of s to ch (not past its end); returns s. */
char *strnset(char *s, int ch, size_t n);

#ifdef __cplusplus
}
#endif

#endif
