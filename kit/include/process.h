/* <process.h> of the DOS porting kit: starting another program by its DOS
   name (Turbo C's spawnl and spawnv). The program must be one the host can
   run, inside a drive; it is started directly, never through a shell.
   system() (<stdlib.h>) is the PC's COMMAND.COM, which runs programs the
   same way; spawnl of COMMAND.COM (a name with no such file on the drive)
   is that interpreter too, /C and a line, or its prompt until EXIT. */
#ifndef QUORVEX_DOS_PROCESS_H
#define QUORVEX_DOS_PROCESS_H

#include <stdlib.h>

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

#define P_WAIT 0 /* spawn: run the program and wait for its end */
#define P_NOWAIT 1 /* spawn: not on DOS either; refused with EINVAL */
#define P_OVERLAY 2 /* spawn: replace the program; refused with EINVAL (the PC's screen would be lost) */

/* Runs the program path (a DOS name) with the arguments arg0 ... up to a
   NULL, and waits: its exit status, or -1 with errno ENOENT (no such
   program), EACCES (not one the host can run) or EINVAL (mode). */
int spawnl(int mode, const char *path, const char *arg0, ...);
/* As spawnl, with the arguments in argv (NULL-ended). */
int spawnv(int mode, const char *path, char *const argv[]);

QUORVEX_DOS_END

#endif
