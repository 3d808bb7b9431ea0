// A graphics mode as sixel graphics, for a terminal that names sixels (4)
// in its primary device attributes (xterm as a VT340, mlterm, konsole):
// the picture scaled to a size in the terminal's pixels, every colour of
// the mode defined once, written at the top left of the screen.
#pragma once

#include <string>

#include "host.h"

// Appends to `out` the sixel image of the frame as the VGA shows it (mode
// 13h doubled), scaled to fit width x height pixels with its shape kept
// (whole bands of six lines), with the cursor moved home first and hidden.
void render_graphics_sixel(const GraphicsFrame& frame, int width, int height, std::string& out);
