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

/* Borland C++'s and Microsoft C's far forms of the string and memory
   functions: every pointer is one size here, so each is its near form. */
#define _fmemccpy memccpy /* far memccpy: memccpy */
#define _fmemchr memchr /* far memchr: memchr */
#define _fmemcmp memcmp /* far memcmp: memcmp */
#define _fmemcpy memcpy /* far memcpy: memcpy */
#define _fmemicmp memicmp /* far memicmp: memicmp */
#define _fmemmove memmove /* far memmove: memmove */
#define _fmemset memset /* far memset: memset */
#define _fstrcat strcat /* far strcat: strcat */
#define _fstrchr strchr /* far strchr: strchr */
#define _fstrcmp strcmp /* far strcmp: strcmp */
#define _fstrcpy strcpy /* far strcpy: strcpy */
#define _fstrcspn strcspn /* far strcspn: strcspn */
#define _fstrdup strdup /* far strdup: strdup */
#define _fstricmp stricmp /* far stricmp: stricmp */
#define _fstrlen strlen /* far strlen: strlen */
#define _fstrlwr strlwr /* far strlwr: strlwr */
#define _fstrncat strncat /* far strncat: strncat */
#define _fstrncmp strncmp /* far strncmp: strncmp */
#define _fstrncpy strncpy /* far strncpy: strncpy */
#define _fstrnicmp strnicmp /* far strnicmp: strnicmp */
#define _fstrnset strnset /* far strnset: strnset */
#define _fstrpbrk strpbrk /* far strpbrk: strpbrk */
#define _fstrrchr strrchr /* far strrchr: strrchr */
#define _fstrrev strrev /* far strrev: strrev */
#define _fstrset strset /* far strset: strset */
#define _fstrspn strspn /* far strspn: strspn */
#define _fstrstr strstr /* far strstr: strstr */
#define _fstrtok strtok /* far strtok: strtok */
#define _fstrupr strupr /* far strupr: strupr */

/* strcmp with upper and lower case letters equal (code page 437's
   letters A-Z and a-z): below 0, 0 or above 0. */
int stricmp(const char *s1, const char *s2);
/* stricmp by another name, as Turbo C had both. */
int strcmpi(const char *s1, const char *s2);
/* stricmp of at most maxlen characters. */
int strnicmp(const char *s1, const char *s2, size_t maxlen);
/* memcmp with upper and lower case letters equal (A-Z, a-z). */
int memicmp(const void *s1, const void *s2, size_t n);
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
