/* <errno.h> of the DOS porting kit: the C library's, with Turbo C's names
   for DOS's error numbers, each the host's number the kit's functions set
   for that error (ENOFILE and ENOPATH are ENOENT, as the kit reports both
   no such file and no such path so). */
#ifndef QUORVEX_DOS_ERRNO_H
#define QUORVEX_DOS_ERRNO_H

#pragma GCC system_header /* #include_next is GCC's */
#include_next <errno.h>

/* Not the kit's shared header: this one is included by system headers. */
#ifndef EZERO
#define EZERO 0 /* no error */
#endif
#ifndef EINVFNC
#define EINVFNC EINVAL /* invalid function number */
#endif
#ifndef ENOFILE
#define ENOFILE ENOENT /* no such file */
#endif
#ifndef ENOPATH
#define ENOPATH ENOENT /* no such path */
#endif
#ifndef EINVMEM
#define EINVMEM ENOMEM /* invalid memory block */
#endif
#ifndef EINVACC
#define EINVACC EACCES /* invalid access code */
#endif
#ifndef EINVDRV
#define EINVDRV ENODEV /* invalid drive */
#endif
#ifndef ECURDIR
#define ECURDIR EACCES /* attempt to remove the current directory */
#endif
#ifndef ENOTSAM
#define ENOTSAM EXDEV /* not the same drive */
#endif
#ifndef ENMFILE
#define ENMFILE ENOENT /* no more files */
#endif

#endif
