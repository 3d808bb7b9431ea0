// The PC's screen fitted to a terminal: a 40-column mode spread over two
// terminal columns a cell (so it fills the width as on the PC's monitor),
// and a screen larger than the terminal said so on its last row rather than
// cut without a word.
#pragma once

#include "terminal_output.h"

// Fills view with what a terminal of term_cols x term_rows shows for image.
// An 80-column image is copied as it is. A wide (40-column) image becomes
// 80 columns: each cell's glyph, then a cell in the same colours that
// carries the glyph on where it reaches the right edge (the strokes of
// horizontal lines, blocks and shades), else blank; the cursor goes to the
// first of the two. When the screen needs more columns or rows than the
// terminal has, the terminal's last row shows a notice naming both sizes in
// reverse video instead of the PC's row there.
void terminal_view(const ScreenImage& image, int term_cols, int term_rows, ScreenImage& view);

// The PC's 0-based column under 0-based terminal column term_col.
inline int pc_column_of(int term_col, bool wide) { return wide ? term_col / 2 : term_col; }
