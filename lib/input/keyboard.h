// Keyboard services. A key code is one signed byte: the character of an
// ordinary key, or the scan code of an extended key (Enter 13, Esc 27,
// Cursor Up 72, Left 75, Right 77, Down 80).
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "release.h"

// 1 when the last key read by kbd_getkey_at was an extended key.
extern uint8_t kbd_extended;

// Places the cursor at (col, row) ((0, 0) parks it off the screen), waits
// for a key through the keyboard BIOS and returns its code.
int8_t kbd_getkey_at(int16_t col, int16_t row) QUORVEX_C_ENTRY(kbd_getkey_at);

// kbd_getkey_at, then writes the key's character there; returns the code.
int8_t kbd_echo_at(int16_t col, int16_t row) QUORVEX_C_ENTRY(kbd_echo_at);

#if QUORVEX_RELEASE >= 210
// Places `code` into the BIOS keyboard buffer as a character. Returns 1 when
// the BIOS took it, 0 when its buffer (15 keys) was full.
int16_t kbd_stuff(int8_t code) QUORVEX_C_ENTRY(kbd_stuff);
#endif

// Polls DOS for a character without waiting. Returns 1 when none was waiting,
// 0 when one was read (and so taken from the input). An extended key first
// reads as 0 (no key reported), its scan code at the next poll.
int16_t kbd_no_key(void) QUORVEX_C_ENTRY(kbd_no_key);

// Overwrite the whole BIOS shift-state byte (40:17h) with 00h / 20h (NumLock).
void kbd_numlock_off(void) QUORVEX_C_ENTRY(kbd_numlock_off);
void kbd_numlock_on(void) QUORVEX_C_ENTRY(kbd_numlock_on);
