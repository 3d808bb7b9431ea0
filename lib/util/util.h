// Utilities: date and time strings, waits, tones, drive check, restart and
// EBCDIC conversion.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "release.h"

// "DD.MM.YY" of the current local date, in a static buffer that the next call overwrites.
char* date_string(void) QUORVEX_C_ENTRY(date_string);
// "HH:MM" of the current local time, in a static buffer that the next call overwrites.
char* time_string(void) QUORVEX_C_ENTRY(time_string);

// Busy-waits at least ms milliseconds (0 or less: one further clock reading).
void delay_ms(int16_t ms) QUORVEX_C_ENTRY(delay_ms);

// Sounds the speaker at 1193182 / divisor Hz for ms milliseconds.
void beep(uint16_t divisor, int16_t ms) QUORVEX_C_ENTRY(beep);

// Checks that the diskette drive named "A:" (letter and colon) is ready and
// its disk writable; upper-cases the argument in place. Verifies a sector
// through the disk BIOS, then creates and removes the directory "A:tmp"
// through DOS. Returns 0, the disk BIOS status of the verify, or 3 when the
// test directory could not be created (an existing one is left alone). An
// argument longer than two characters is refused with 1 (the disk BIOS's
// "bad command") before anything is touched, the argument included.
int16_t drive_check(char* drive) QUORVEX_C_ENTRY(drive_check);

// Restarts the machine through the BIOS restart entry. Does not return.
QUORVEX_NORETURN void sys_restart(void) QUORVEX_C_ENTRY(sys_restart);

#if QUORVEX_RELEASE >= 210
// Code page 437 -> EBCDIC and back, in place, for the first count bytes.
extern const uint8_t ascii_to_ebcdic_table[256];
extern const uint8_t ebcdic_to_ascii_table[256];
void to_ebcdic(char* buffer, int16_t count) QUORVEX_C_ENTRY(to_ebcdic);
void from_ebcdic(char* buffer, int16_t count) QUORVEX_C_ENTRY(from_ebcdic);
#endif
