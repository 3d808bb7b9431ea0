// Utilities: date and time strings, waits, tones, drive check, restart and
// EBCDIC conversion.
#pragma once

#include <cstdint>

#include "release.h"

// "DD.MM.YY" of the current local date, in a static buffer that the next call overwrites.
char* date_string();
// "HH:MM" of the current local time, in a static buffer that the next call overwrites.
char* time_string();

// Busy-waits at least ms milliseconds (0 or less: one further clock reading).
void delay_ms(int16_t ms);

// Sounds the speaker at 1193182 / divisor Hz for ms milliseconds.
void beep(uint16_t divisor, int16_t ms);

// Checks that the diskette drive named "A:" (letter and colon) is ready and
// its disk writable; upper-cases the argument in place. Verifies a sector
// through the disk BIOS, then creates and removes the directory "A:tmp"
// through DOS. Returns 0, the disk BIOS status of the verify, or 3 when the
// test directory could not be created (an existing one is left alone). An
// argument longer than two characters is refused with 1 (the disk BIOS's
// "bad command") before anything is touched, the argument included.
int16_t drive_check(char* drive);

// Restarts the machine through the BIOS restart entry. Does not return.
[[noreturn]] void sys_restart();

#if QUORVEX_RELEASE >= 210
// Code page 437 -> EBCDIC and back, in place, for the first count bytes.
extern const uint8_t ascii_to_ebcdic_table[256];
extern const uint8_t ebcdic_to_ascii_table[256];
void to_ebcdic(char* buffer, int16_t count);
void from_ebcdic(char* buffer, int16_t count);
#endif
