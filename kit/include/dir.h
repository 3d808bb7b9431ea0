/* <dir.h> of the DOS porting kit: Turbo C's folder functions, with names
   taken as DOS took them (a drive letter of the settings, `\` between
   folders, any case; see docs/porting.md, "Files"). Drive numbers are as
   Turbo C's: getdisk and setdisk count from 0 = A:, getcurdir from 1 = A:
   (0 the current drive). */
#ifndef QUORVEX_DOS_DIR_H
#define QUORVEX_DOS_DIR_H

/* <sys/stat.h>'s mkdir comes first, so that the macro below replaces it
   everywhere after this point. <unistd.h> is not included (its pause,
   sleep, link, dup are names DOS programs define for themselves): where a
   program includes it after this header, its getcwd, chdir and rmdir
   become declarations of the kit's functions below, which they match. */
#include <stddef.h>
#include <sys/stat.h>

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

#define MAXPATH 80 /* room for a whole name with drive, folders, name and extension */
#define MAXDRIVE 3 /* room for "C:" */
#define MAXDIR 66 /* room for the folders, "\DIR\SUB\" */
#define MAXFILE 9 /* room for the name without extension */
#define MAXEXT 5 /* room for the extension with its dot */

#define WILDCARDS 0x01 /* fnsplit: the name has * or ? */
#define EXTENSION 0x02 /* fnsplit: there is an extension */
#define FILENAME 0x04 /* fnsplit: there is a name */
#define DIRECTORY 0x08 /* fnsplit: there are folders */
#define DRIVE 0x10 /* fnsplit: there is a drive */

#ifndef FA_RDONLY
#define FA_NORMAL 0x00 /* attribute: a plain file (Borland C++) */
#define FA_RDONLY 0x01 /* attribute: read-only */
#define FA_HIDDEN 0x02 /* attribute: hidden (no host file has it) */
#define FA_SYSTEM 0x04 /* attribute: system (no host file has it) */
#define FA_LABEL 0x08 /* attribute: volume label; findfirst with it alone gives the drive's QUORVEX_LABEL_x */
#define FA_DIREC 0x10 /* attribute: a folder; findfirst lists folders when asked for it */
#define FA_ARCH 0x20 /* attribute: archive, set on every file */
#endif

/* What findfirst and findnext fill in. */
struct ffblk {
    char ff_reserved[21]; /* the search (findnext reads it) */
    char ff_attrib; /* FA_* attributes */
    unsigned ff_ftime; /* DOS time: hours << 11 | minutes << 5 | seconds / 2 */
    unsigned ff_fdate; /* DOS date: (year - 1980) << 9 | month << 5 | day */
    long ff_fsize; /* the size in bytes */
    char ff_name[13]; /* the 8.3 name in capitals */
};

/* The first entry matching pattern (a DOS name whose last part may hold *
   and ?) with attributes attrib (normal files always, folders with
   FA_DIREC): 0 and *ffblk filled in, or -1 with errno ENOENT. Only names a
   DOS disk could hold (8.3) are listed, in name order. */
int findfirst(const char *pattern, struct ffblk *ffblk, int attrib);
/* The next entry of the search in *ffblk: 0, or -1 with errno ENOENT at the end. */
int findnext(struct ffblk *ffblk);

/* Splits path into drive ("C:"), dir ("\DIR\"), name and ext (".TXT"); any
   of them may be NULL. Returns the WILDCARDS ... DRIVE bits of what was
   there. */
int fnsplit(const char *path, char *drive, char *dir, char *name, char *ext);
/* Builds path from the parts fnsplit gives (any may be NULL or empty). */
void fnmerge(char *path, const char *drive, const char *dir, const char *name, const char *ext);

/* The full DOS name of file, found in the current directory or else in
   one of the folders of the PATH variable (DOS names separated by ;): a
   static buffer, or NULL when it is nowhere. */
char *searchpath(const char *file);

/* The current drive: 0 = A:, 2 = C:. */
int getdisk(void);
/* Makes drive (0 = A:) current when it exists; returns the number of drive letters (26). */
int setdisk(int drive);
/* The current directory of drive (0 current, 1 = A:) into dir (MAXDIR
   bytes), without the drive and the leading `\`: 0, or -1 for no such drive. */
int getcurdir(int drive, char *directory);

/* getcwd as DOS gave it, "C:\DIR\SUB", into buf of buflen bytes (NULL:
   a malloc'd buffer). NULL with errno ERANGE when it does not fit. */
char *quorvex_getcwd(char *buf, size_t buflen) QUORVEX_DOS_NOTHROW;
/* chdir with a DOS name: the current directory of its drive (the current
   drive stays). 0, or -1 with errno ENOENT. */
int quorvex_chdir(const char *path) QUORVEX_DOS_NOTHROW;
/* mkdir with a DOS name (a mode argument, as the host's mkdir takes, is
   accepted and ignored). 0, or -1 with errno ENOENT or EACCES. */
int quorvex_mkdir(const char *path, ...);
/* rmdir with a DOS name: 0, or -1 with errno (EACCES for the current directory). */
int quorvex_rmdir(const char *path) QUORVEX_DOS_NOTHROW;

QUORVEX_DOS_END

#ifndef QUORVEX_DOS_HOST_NAMES
#define getcwd(buf, buflen) quorvex_getcwd(buf, buflen) /* DOS form, as above */
#define chdir(path) quorvex_chdir(path) /* DOS names, as above */
#define mkdir(...) quorvex_mkdir(__VA_ARGS__) /* DOS names; Turbo C's takes one argument */
#define rmdir(path) quorvex_rmdir(path) /* DOS names, as above */
#endif

#endif
