/* <stdio.h> of the DOS porting kit: the C library's own, with the file
   names of fopen, freopen, remove and rename taken as DOS took them: a
   drive letter of the settings, `\` between folders, any case, and the
   devices NUL, CON, PRN, LPT1-LPT3, AUX (see docs/porting.md, "Files").
   Bytes are written and read as they are, in text mode too. In C++ only
   fopen and freopen take DOS names (remove and rename are also names of
   the C++ library's algorithms). */
#ifndef QUORVEX_DOS_STDIO_H
#define QUORVEX_DOS_STDIO_H

/* The next header of that name is the C library's; the pragma keeps the
   compiler quiet about `#include_next` being an extension. */
#pragma GCC system_header
#include_next <stdio.h>

/* Not the kit's shared header: this one is included by system headers, and
   the DOS keywords (far, interrupt ...) must not reach them. */

#ifdef __cplusplus
extern "C" {
#endif

/* fopen with a DOS name: NULL with errno ENOENT (no such file or folder),
   EACCES (a read-only drive, a folder, a link, a name DOS refuses) or
   EMFILE. "PRN" and "LPTn" give a stream that prints through the printer
   port; "NUL" and "AUX" take everything and give nothing; "CON" is the
   console (standard input or output). A "t" or "b" in mode is accepted. */
FILE *quorvex_fopen(const char *name, const char *mode);
/* freopen with a DOS name: stream is closed and opened again on the file or
   device; NULL with errno set when that cannot be (then stream is left as
   it was; PRN and LPTn cannot replace a standard stream). */
FILE *quorvex_freopen(const char *name, const char *mode, FILE *stream);
/* remove with a DOS name: 0, or -1 with errno set (ENOENT, EACCES). */
int quorvex_remove(const char *name);
/* rename with DOS names on one drive: 0, or -1 with errno set (ENOENT,
   EACCES when the new name exists, EXDEV across drives). */
int quorvex_rename(const char *from, const char *to);
/* gets, which C11 and C++14 took out and DOS programs call: the C library's
   own (it still has it), declared where its header leaves it out. */
#if defined(__GLIBC__) && !__GLIBC_USE(DEPRECATED_GETS)
char *gets(char *s);
#endif

#ifdef __cplusplus
}
#endif

#ifndef QUORVEX_DOS_HOST_NAMES
#define fopen quorvex_fopen /* DOS names, as above */
#define freopen quorvex_freopen /* DOS names, as above */
#ifndef __cplusplus
#define remove quorvex_remove /* DOS names, as above */
#define rename quorvex_rename /* DOS names, as above */
#endif
#endif

#endif
