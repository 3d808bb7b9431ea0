/* <sys\stat.h> of the DOS porting kit: the C library's own, with stat
   taking a DOS name (a drive letter of the settings, `\` between folders,
   any case) and Turbo C's S_IREAD and S_IWRITE. */
#ifndef QUORVEX_DOS_SYS_STAT_H
#define QUORVEX_DOS_SYS_STAT_H

/* The next header of that name is the C library's; the pragma keeps the
   compiler quiet about #include_next being an extension. */
#pragma GCC system_header
#include_next <sys/stat.h>

/* Not the kit's shared header: this one is included by system headers, and
   the DOS keywords (far, interrupt ...) must not reach them. */

#ifndef S_IREAD
#define S_IREAD S_IRUSR /* readable */
#endif
#ifndef S_IWRITE
#define S_IWRITE S_IWUSR /* writable */
#endif
#ifndef S_IEXEC
#define S_IEXEC S_IXUSR /* runnable */
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A descriptor for the file or folder a DOS name stands for (opened for
   nothing but its status), or -1 with errno set (internal to stat below). */
int quorvex_dos_status_handle(const char *name);
/* Closes a descriptor quorvex_dos_status_handle gave (so that this header
   needs no <unistd.h>, whose names DOS programs define for themselves). */
int quorvex_dos_status_done(int fd);

/* stat with a DOS name: 0 and *buf filled in, or -1 with errno ENOENT.
   Inline, so that *buf has the layout the program was compiled with. */
static inline int quorvex_stat(const char *name, struct stat *buf) {
    int fd = quorvex_dos_status_handle(name);
    int rc;
    if (fd < 0) return -1;
    rc = fstat(fd, buf);
    quorvex_dos_status_done(fd);
    return rc;
}

#ifdef __cplusplus
}
#endif

#ifndef QUORVEX_DOS_HOST_NAMES
#define stat(name, buf) quorvex_stat(name, buf) /* DOS names; struct stat stays */
#endif

#endif
