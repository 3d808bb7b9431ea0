// The transcript of a headless run: every byte the program writes to
// standard output and error, as it reaches the console's pipe, is copied to
// the real standard output too, so a log of the run (a CI job's) shows what
// the PC's screen showed.
#pragma once

#include <cstddef>

// Copies from now on go to a duplicate of `fd` (the real standard output).
// Does nothing when fd is below 0 or the duplicate cannot be made.
void console_transcript_start(int fd);

// Writes the bytes to the transcript, when one runs. Async-signal-safe.
void console_transcript_copy(const char* bytes, size_t n);

// Ends the transcript; returns whether one was running (then every byte
// read from the console's pipe is already in it). Async-signal-safe.
bool console_transcript_end();
