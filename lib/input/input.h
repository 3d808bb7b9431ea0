// Field editor and J/N prompt.
#pragma once

#include <cstdint>

#include "release.h"

// Edits a one-line field of `width` positions at (col, row) (inside the top
// window when relative != 0). buffer holds at least width + 1 bytes.
//   exit_mode 'w': any control or extended key ends at once; otherwise only
//                  once the cursor stands behind the last position.
//   type 'n' digits, 'a' letters, digits and blank, 'b' letters and blank,
//        anything else every printable character. The national letters of
//        code page 437 (listed in the implementation) count as letters.
//   mask 0: echo what is typed; else show mask for every character.
//   prefill 0: show F9h on every position; -1: show the buffer's text;
//           else show that character.
// Returns the code of the key that ended the input.
int16_t inp_field(char* buffer, int16_t width, char exit_mode, char type, char mask, int16_t col,
                  int16_t row, int16_t relative, char prefill);

// Writes the question at (col, row) and reads a J/N answer one column behind
// it. Returns 1 for yes (J, j, Enter), 0 for no (N, n), 27 for Esc. Leaves
// the cursor hidden.
int16_t inp_yes_no(int16_t col, int16_t row, const char* question, int16_t relative);
