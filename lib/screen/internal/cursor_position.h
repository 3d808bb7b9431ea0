// The hardware cursor's place in one call of the video BIOS, for the
// library's own writers.
//
// Not part of the installed interface.
#pragma once

#include <cstdint>

// The cursor's column and row, 1-based, as cur_col() and cur_row() give
// them, from one call of int 10h function 03h (page 0) where the two ask
// the BIOS one after the other. The library's register block ends as
// either of them leaves it.
struct CursorPosition {
    int16_t col;
    int16_t row;
};
CursorPosition cur_position();
