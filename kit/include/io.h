/* <io.h> of the DOS porting kit: the handle-level file functions of Turbo C
   / Borland C and Microsoft C, with file names taken as DOS took them (a
   drive letter of the settings, `\` between folders, any case, the devices
   NUL, CON, PRN, LPT1-LPT3, AUX; see docs/porting.md, "Files"), in C and
   C++ alike. Handles are
   the host's descriptors, each holding one of DOS's handles (QUORVEX_FILES,
   20 by default, five of them the standard devices; past them EMFILE).
   Text mode (O_TEXT, the default of _fmode) writes LF as CR LF (LF alone
   with QUORVEX_TEXT_FILES=lf; a printer always gets CR LF), reads CR LF as
   LF and ends at 1Ah; O_BINARY passes bytes. */
#ifndef QUORVEX_DOS_IO_H
#define QUORVEX_DOS_IO_H

/* In C++ the names of the file functions are bound to the kit's entries
   by asm labels, not macros: open, read, write, close and lseek are also
   names of the C++ library's members (istream::read, fstream::open), which
   a label leaves alone. The declarations are the C library's own, its
   no-throw marks included (__THROW), so that its headers may come before or
   after; with _FORTIFY_SOURCE the names its inline wrappers call are
   bound too. (The kit's own files, with QUORVEX_DOS_HOST_NAMES, keep the
   host's names.) */
#if defined(__cplusplus) && !defined(QUORVEX_DOS_HOST_NAMES)
#include <sys/cdefs.h>
#include <sys/types.h>
extern "C" {
int open(const char *name, int access, ...) __asm__("quorvex_open");
int creat(const char *name, mode_t mode) __asm__("quorvex_creat");
int close(int handle) __asm__("quorvex_close");
ssize_t read(int handle, void *buf, size_t len) __asm__("quorvex_read");
ssize_t write(int handle, const void *buf, size_t len) __asm__("quorvex_write");
off_t lseek(int handle, off_t offset, int whence) __THROW __asm__("quorvex_lseek");
int access(const char *name, int amode) __THROW __asm__("quorvex_access");
int chmod(const char *name, mode_t mode) __THROW __asm__("quorvex_chmod");
int unlink(const char *name) __THROW __asm__("quorvex_unlink");
#if defined(__USE_FORTIFY_LEVEL) && __USE_FORTIFY_LEVEL > 0
/* With _FORTIFY_SOURCE the C library's inline open and read call these
   names of its own: they are the kit's too (the size check of read
   kept). */
int __open_alias(const char *name, int access, ...) __asm__("quorvex_open");
int __open_2(const char *name, int access) __asm__("quorvex_open_2");
ssize_t __read_alias(int handle, void *buf, size_t len) __asm__("quorvex_read");
ssize_t __read_chk(int handle, void *buf, size_t len, size_t room) __asm__("quorvex_read_chk");
ssize_t __read_chk_warn(int handle, void *buf, size_t len, size_t room) __asm__("quorvex_read_chk");
#endif
}
#endif

/* The host's declarations come first, so that the names below replace
   them everywhere after this point. */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

#define O_BINARY 0x10000000 /* bytes as they are */
#define O_TEXT 0x20000000 /* DOS's text mode: LF written as CR LF, CR LF read as LF, 1Ah the end */
/* The mode of open and fopen without O_TEXT or O_BINARY ("t" or "b"):
   O_TEXT, as on DOS, unless the program sets O_BINARY. */
extern int _fmode;
#ifndef S_IREAD
#define S_IREAD S_IRUSR /* creat/open mode: readable */
#endif
#ifndef S_IWRITE
#define S_IWRITE S_IWUSR /* creat/open mode: writable (without it the file is read-only) */
#endif

/* open with a DOS name: access O_RDONLY/O_WRONLY/O_RDWR with O_CREAT,
   O_TRUNC, O_APPEND, O_EXCL, O_TEXT, O_BINARY; with O_CREAT a mode argument
   (S_IREAD | S_IWRITE). Returns the handle, or -1 with errno ENOENT,
   EACCES, EMFILE, EEXIST. */
int quorvex_open(const char *name, int access, ...);
/* creat with a DOS name: makes or empties the file for writing; mode
   S_IWRITE missing makes it read-only. */
int quorvex_creat(const char *name, mode_t mode);
/* close a handle from open or creat. */
int quorvex_close(int handle);
/* read len bytes from handle into buf: the count, 0 at the end, -1 on error. */
ssize_t quorvex_read(int handle, void *buf, size_t len);
/* write len bytes from buf to handle (a PRN handle prints them): the count,
   or -1 on error. */
ssize_t quorvex_write(int handle, const void *buf, size_t len);
/* lseek: the new position from SEEK_SET, SEEK_CUR or SEEK_END, or -1L. */
off_t quorvex_lseek(int handle, off_t offset, int whence);
/* The position of handle (Turbo C's tell), or -1L. */
long tell(int handle);
/* The length of the file in bytes, or -1L (Turbo C's filelength). */
long filelength(int handle);
/* 1 at the end of the file, 0 before it, -1 on error (Turbo C's eof). */
int eof(int handle);
/* Sets the translation mode of handle to O_TEXT or O_BINARY; returns the
   mode it had, or -1 for another mode. */
int setmode(int handle, int mode);
/* access with a DOS name: amode 0 exists, 2 writable, 4 readable (or
   their sum): 0 when so, -1 with errno ENOENT or EACCES. */
int quorvex_access(const char *name, int amode);
/* chmod with a DOS name: mode S_IWRITE makes the file writable, S_IREAD
   alone read-only. 0, or -1 with errno. */
int quorvex_chmod(const char *name, mode_t mode);
/* Turbo C's _chmod: func 0 gives the DOS attributes of name, 1 sets attrib
   (FA_RDONLY ...) and gives them; -1 with errno on error. */
int _chmod(const char *name, int func, ...);
/* unlink with a DOS name: deletes the file; 0, or -1 with errno. */
int quorvex_unlink(const char *name);

QUORVEX_DOS_END

#ifndef QUORVEX_DOS_HOST_NAMES
#ifndef __cplusplus
#define open quorvex_open /* DOS names, as above */
#define creat quorvex_creat /* DOS names, as above */
#define close quorvex_close /* also closes a PRN handle */
#define read quorvex_read /* as the host's read, for every handle */
#define write quorvex_write /* a PRN handle prints */
#define lseek quorvex_lseek /* as the host's lseek */
#define access quorvex_access /* DOS names, as above */
#define chmod quorvex_chmod /* DOS names, as above */
#define unlink quorvex_unlink /* DOS names, as above */
#endif
#endif

#endif
