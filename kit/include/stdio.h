/* <stdio.h> of the DOS porting kit: the C library's own, with the file
   names of fopen, freopen, remove and rename taken as DOS took them: a
   drive letter of the settings, `\` between folders, any case, and the
   devices NUL, CON, PRN, LPT1-LPT3, AUX (see docs/porting.md, "Files").
   Text mode (the default, "t", _fmode O_TEXT) is DOS's: "\n" is written as
   CR LF (LF alone with QUORVEX_TEXT_FILES=lf), CR LF is read as "\n" and 1Ah
   ends the file; "b" passes bytes. Each stream takes one of DOS's handles
   (QUORVEX_FILES, 20 by default, five of them the standard devices). C and C++
   alike (in C++ through asm labels, so std::remove of `algorithm` is left
   alone). */
#ifndef QUORVEX_DOS_STDIO_H
#define QUORVEX_DOS_STDIO_H

/* The next header of that name is the C library's; the pragma keeps the
   compiler quiet about `#include_next` being an extension. */
#pragma GCC system_header

/* fileno gives the handle under a stream of fopen (a stream of the kit's
   own, which the C library's fileno knows nothing of): the declaration
   before the system's binds ::fileno to the kit's entry quorvex_fileno (an
   asm label), so no macro named fileno exists. (C wants the label before
   the attributes, C++ after the noexcept that __THROW stands for.) */
#include <bits/types/FILE.h>
#include <sys/cdefs.h>
#ifdef __cplusplus
extern "C" int fileno(FILE *stream) __THROW __asm__("quorvex_fileno");
#else
extern int fileno(FILE *stream) __asm__("quorvex_fileno") __THROW;
#endif
/* fclose of a null stream gives EOF, as the DOS runtime's check of its
   stream did, rather than a fault (fclose(out) of a stream never opened);
   any other stream is closed. Bound the same way (no __THROW: fclose is a
   cancellation point). */
#if !defined(QUORVEX_DOS_HOST_NAMES)
#ifdef __cplusplus
extern "C" int fclose(FILE *stream) __asm__("quorvex_fclose");
#else
extern int fclose(FILE *stream) __asm__("quorvex_fclose");
#endif
#endif
/* setvbuf and setbuf leave a text stream of fopen without a buffer of the
   C library's (its position is then the file's, as DOS gave it); other
   streams get what they ask for. Bound the same way. */
#if !defined(QUORVEX_DOS_HOST_NAMES)
#ifdef __cplusplus
extern "C" int setvbuf(FILE *__restrict stream, char *__restrict buf, int mode,
                       __SIZE_TYPE__ size) __THROW __asm__("quorvex_setvbuf");
extern "C" void setbuf(FILE *__restrict stream, char *__restrict buf) __THROW __asm__("quorvex_setbuf");
#else
extern int setvbuf(FILE *__restrict stream, char *__restrict buf, int mode, __SIZE_TYPE__ size) __asm__(
    "quorvex_setvbuf") __THROW;
extern void setbuf(FILE *__restrict stream, char *__restrict buf) __asm__("quorvex_setbuf") __THROW;
#endif
#endif

/* In C++ fopen, freopen, remove and rename take DOS names through asm
   labels: `cstdio` takes back every macro of these names, and std::remove
   of `algorithm` is another function, which a label leaves as it is. */
#if defined(__cplusplus) && !defined(QUORVEX_DOS_HOST_NAMES)
extern "C" FILE *fopen(const char *__restrict name, const char *__restrict mode) __asm__("quorvex_fopen");
extern "C" FILE *freopen(const char *__restrict name, const char *__restrict mode,
                         FILE *__restrict stream) __asm__("quorvex_freopen");
extern "C" int remove(const char *name) __THROW __asm__("quorvex_remove");
extern "C" int rename(const char *from, const char *to) __THROW __asm__("quorvex_rename");
#endif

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
   console (standard input or output). "t" or "b" in mode: text or binary,
   else as _fmode says. NULL with errno EMFILE when DOS's handles are all
   taken. ftell on a text stream is the place in the file. */
FILE *quorvex_fopen(const char *name, const char *mode);
/* freopen with a DOS name: stream is closed and opened again on the file or
   device; NULL with errno set when that cannot be (then stream is left as
   it was). stdout or stderr on PRN or LPTn becomes a new stream that
   prints (the one returned; stdout names it from then on). */
FILE *quorvex_freopen(const char *name, const char *mode, FILE *stream);
/* remove with a DOS name: 0, or -1 with errno set (ENOENT, EACCES). */
int quorvex_remove(const char *name);
/* rename with DOS names on one drive: 0, or -1 with errno set (ENOENT,
   EACCES when the new name exists, EXDEV across drives). */
int quorvex_rename(const char *from, const char *to);
/* The DOS runtime's predefined streams beside stdin, stdout and stderr:
   the printer (PRN, handle 4) and the serial port (AUX, handle 3), opened
   at their first use. */
FILE *quorvex_stdprn(void);
/* The AUX stream (an empty device on the PC: it takes everything, gives nothing). */
FILE *quorvex_stdaux(void);
#ifndef QUORVEX_DOS_HOST_NAMES
#define stdprn (quorvex_stdprn()) /* Turbo C: the printer stream */
#define stdaux (quorvex_stdaux()) /* Turbo C: the serial stream */
#endif
/* Writes out the buffers of every open stream (Turbo C's flushall) and
   returns how many streams are open, the standard ones included. */
int flushall(void);
/* Closes every open stream but stdin, stdout, stderr, stdprn and stdaux
   (Turbo C's fcloseall): the number closed, or EOF when one could not be. */
int fcloseall(void);
/* gets, which C11 and C++14 took out and DOS programs call: the C library's
   own (it still has it), declared where its header leaves it out. */
#if defined(__GLIBC__) && !__GLIBC_USE(DEPRECATED_GETS)
char *gets(char *s);
#endif

#ifdef __cplusplus
}
#endif

#if !defined(QUORVEX_DOS_HOST_NAMES) && !defined(__cplusplus)
#define fopen quorvex_fopen /* DOS names, as above */
#define freopen quorvex_freopen /* DOS names, as above */
#define remove quorvex_remove /* DOS names, as above */
#define rename quorvex_rename /* DOS names, as above */
#endif

#endif
