// What the PC adds to a crash: an alternate signal stack, so that the crash
// handlers run after a stack overflow too, and one place that says what the
// fault was once the terminal and the real standard error are back.
#pragma once

#include <csignal>

// Gives the calling thread an alternate signal stack, unless it has one
// already (a sanitizer's), and remembers the thread's stack, so that a
// fault just below it is told as a stack overflow. Called where the crash
// handlers are installed, on the program's thread.
void crash_stack_prepare();

// Says on standard error what the fault was, at most once per process:
// "quorvex: stack overflow" for a fault at the end of the remembered stack
// (unless a sanitizer is loaded, whose own report follows). The single
// place of the crash path for any word about a fault address.
// Async-signal-safe; called by the crash handlers after the give-back.
void crash_describe(int sig, const siginfo_t* info);
