// Standard output as the DOS console: while a host holds the screen, file
// descriptors 1 and 2 are one pipe whose bytes the PC writes at the cursor as
// DOS console output (teletype, LF as CR LF, tab to the next multiple of 8
// columns, BEL a short beep). The real descriptors are kept aside; the PC's
// own messages go there (pc_report), and they come back at the end of the
// program, at a restart and on every crash path.
//
// A reader thread empties the pipe into memory as bytes come, so a program
// that writes much without calling the PC is never blocked on a full pipe.
#pragma once

struct Machine;

// Takes fds 1 and 2 to the console (nothing when they are already taken):
// stdout becomes line-buffered, crash signals and the sanitizer's death
// callback are hooked. With keep_redirected, a fd redirected to a file, a
// pipe or a socket stays the program's (as DOS left a redirected handle),
// and when both are, nothing is taken. Caller holds the PC lock. Throws
// std::runtime_error when the pipes or the reader thread cannot be made
// (the fds are left as they were).
void console_output_start(bool keep_redirected = false);

// Moves pending console bytes onto the screen of `m` and ends a beep that
// has sounded long enough. Caller holds the PC lock. Returns whether the
// screen changed. Does nothing (false) when the console is not taken.
bool console_output_pump_locked(Machine& m);

// The program ends: a beep still sounding is switched off. Caller holds the PC lock.
void console_output_end_beep(Machine& m);

// Puts the real fds 1 and 2 back (and fd 0: console_input_release); bytes written to them that never reached
// the screen are written to the real standard output. On a crash path (see
// console_output_crash) the latest 16 KiB that went to fds 1 and 2 (shown or
// not) are written to the real standard error instead, so the cause of the
// crash is seen after the terminal is given back. Async-signal-safe, any
// thread, at most once per start; later calls do nothing.
void console_output_release();

// The program's normal end: console_output_release, then a relay process
// (forked) goes on reading the pipe and writes what comes to the real
// standard output (inert on a terminal), until no writer is left: so a
// child the program forked is heard after the program has ended. The relay
// ends at once when there is no such child. Caller holds the PC lock.
void console_output_release_at_end();

// Marks the program as crashing: the next release writes the latest
// console bytes to the real standard error. Async-signal-safe.
void console_output_crash();

// The real descriptor behind fd 1 or 2: the copy kept aside while the
// console holds them, else fd itself.
int console_real_fd(int fd);
