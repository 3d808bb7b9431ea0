// Field editor and J/N prompt.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "release.h"

// Edits a one-line field of `width` positions at (col, row) (inside the top
// window when relative != 0). buffer holds at least width + 1 bytes.
//   exit_mode 'w': any control or extended key ends at once; otherwise only
//                  once the cursor stands behind the last position.
//   type 'n' digits, 'a' letters, digits and blank, 'b' letters and blank,
//        anything else every character that is not a control character.
//        Letters are A-Z, a-z and the national letters of code page 437:
//        80h-9Ah (Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü),
//        A0h-A5h (á í ó ú ñ Ñ) and E1h (ß). The other bytes 128-255
//        (currency signs, ª º, Greek and mathematical signs, line drawing,
//        blocks) are neither letters nor digits (char_class.h).
//   mask 0: echo what is typed; else show mask for every character.
//   prefill 0: show F9h on every position; -1: show the buffer's text;
//           else show that character. 0 and a character fill the buffer
//           with '0' (type 'n') or blanks.
// When the input ends with the cursor off position 0, the buffer is ended
// behind the furthest position reached (never for type 'n'); when the call
// leaves no NUL anywhere in buffer[0]..buffer[width], it stores one at
// buffer[width].
// Returns the code of the key that ended the input.
int16_t inp_field(char* buffer, int16_t width, char exit_mode, char type, char mask, int16_t col,
                  int16_t row, int16_t relative, char prefill) QUORVEX_C_ENTRY(inp_field);

// Writes the question at (col, row) and reads a J/N answer one column behind
// it. Returns 1 for yes (J, j, Enter), 0 for no (N, n), 27 for Esc. Leaves
// the cursor hidden.
int16_t inp_yes_no(int16_t col, int16_t row, const char* question, int16_t relative) QUORVEX_C_ENTRY(inp_yes_no);
