// A graphics mode in a terminal that shows only character cells: the
// picture scaled to the terminal, two pixels a cell (the upper half block
// in the upper pixel's colour over the lower's), under a one-line notice
// that names the window host, which shows the pixels themselves.
#pragma once

#include <string>

#include "host.h"
#include "terminal_colours.h"

// The notice's text for the frame's mode (one line, no newline).
std::string graphics_cells_notice(const GraphicsFrame& frame);

// Appends to `out` the bytes that draw the frame on a terminal of cols x
// rows cells: the notice in the first row (cut to the width), the picture
// in the others, in 24-bit colour where caps say the terminal has it, else
// in the 256-colour cube; with a charset other than UTF-8 a cell shows one
// pixel as its background. The cursor is left hidden.
void render_graphics_cells(const GraphicsFrame& frame, int cols, int rows, const TerminalCaps& caps,
                           std::string& out);
