// The screen cell of a position inside the top window, shared by the routines
// that take window-relative positions. Not part of the installed interface.
#pragma once

#include <cstdint>

struct WindowCell {
    int16_t col;
    int16_t row;
};

// Relative (1, 1) is (win_left, win_top); the result is clamped to the
// columns win_left..win_right (the right frame column included) and the rows
// win_top..win_bottom. Computed without 16-bit overflow.
WindowCell window_cell(int16_t col, int16_t row);
