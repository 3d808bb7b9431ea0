// COMMAND.COM on the PC: what system() runs. A command line is read as
// DOS's interpreter read it and run on the emulated PC, never by a host
// shell: the internal commands (CLS, PAUSE, ECHO, DIR, TYPE, COPY,
// DEL/ERASE, REN, MD/MKDIR, RD/RMDIR, CD/CHDIR, DATE, TIME, VER, VOL, SET,
// REM, BREAK, VERIFY, PATH, PROMPT, EXIT and drive changes like D:), the
// redirections >, >> and < to files and devices (NUL, CON, PRN, LPT1-3,
// AUX) on the PC's drives, pipes (|) through the filters of a DOS disk
// (MORE, SORT, FIND), and a program by name (NAME, NAME.COM, NAME.EXE or
// NAME as it lies on the drive, in the current directory), started as
// spawnl starts one, or a batch file (NAME.BAT) whose lines it runs. Anything else is "Bad command or file name".
// Messages are MS-DOS 6's, each line ending in CR LF.
#pragma once

#include <string_view>

// Runs one command line on the PC's console and drives. Returns the status
// system() gives: 0 for an internal command that ran, a program's exit
// status, 1 for a name that is no command nor program (after "Bad command
// or file name"), or for a redirection that cannot be made. The caller
// holds the PC's lock (a PcEntry).
int dos_command(std::string_view line);

// COMMAND.COM run as a program (COMMAND, COMMAND.COM, spawnl of it) with
// its command tail: /C and a line runs the line; nothing gives the prompt,
// a line at a time, until EXIT (a program's "shell to DOS"). Returns what
// dos_command does (0 after EXIT). The caller holds the PC's lock.
int dos_command_program(std::string_view tail);
