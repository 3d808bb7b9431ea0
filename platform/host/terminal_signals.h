// Giving the terminal back on every way out: a normal end, exit(), the
// signals that end a program (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and the
// crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which then go on to
// the action they had before. Suspension (SIGTSTP) hands the terminal back
// while stopped and takes it again on SIGCONT.
//
// Everything a signal handler does is async-signal-safe: it writes a
// prebuilt restore string with write() and resets the modes with
// tcsetattr().
#pragma once

#include <string_view>
#include <termios.h>

// Takes charge of the terminal: in_fd is the terminal whose modes are set
// (standard input), out_fd where bytes go (standard output). `original` is
// the mode to give back, `raw` the program's mode, `setup` the bytes that put the terminal
// into the program's state (mouse reporting, autowrap off ...), `restore` the
// bytes that undo them. wake_fd (non-blocking, or -1) gets a byte whenever a
// resize or a return from suspension wants the screen redrawn. Installs the
// handlers and an atexit hook. Strings longer than 1000 bytes are cut.
void terminal_restore_arm(int in_fd, int out_fd, const termios& original, const termios& raw, std::string_view setup,
                          std::string_view restore, int wake_fd);

// Replaces the restore bytes (for instance when the terminal's size moves
// the line where the program's screen ends). From one thread at a time.
void terminal_restore_update(std::string_view restore);

// Replaces the bytes written after the setup bytes on the return from a
// suspension that gave the terminal back, and only then: what the restore
// bytes undid that must not be done twice (a push of the terminal's
// keyboard flags, which the restore bytes pop). Empty at arm. Main thread only.
void terminal_resume_update(std::string_view resume);

// Gives the terminal back now: writes the restore bytes and the original
// mode, at most once per arm. Safe in a signal handler and from any thread.
// The handlers of the ending signals and of SIGTSTP write CAN (18h) before
// the restore bytes, which ends a sequence the signal cut short; this
// function, for the ways out that interrupt no write, does not.
void terminal_restore_now();

// Bracket one write of the program's bytes to the terminal (any thread).
// terminal_output_begin returns false, and nothing may be written, once the
// terminal has been given back; when it returns true, terminal_output_end
// must follow. A give-back from another thread (a crash on the program's
// thread while the render thread draws) waits up to 100 ms for a write in
// progress to end, so that no frame lands on the restored terminal.
bool terminal_output_begin();
void terminal_output_end();

// After terminal_restore_now on a normal end: puts back the signal
// handlers that were there before arm.
void terminal_restore_disarm();

// True once for each SIGWINCH since the last call.
bool terminal_take_resize();

// True once after the program came back from suspension (SIGCONT).
bool terminal_take_resumed();
