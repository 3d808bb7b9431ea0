// Pictures of the text screen: each cell drawn as the VGA shows it, 9 x 16
// pixels (vga_text_renderer.h), blinking cells in their visible phase and
// the cursor in its shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"

// True when this build can draw pictures (it found libpng and a console font
// with code page 437 glyphs when it was configured).
bool screen_png_supported();

// The frame as 24-bit pixels, 3 bytes (R, G, B) each, row by row: width
// cols x 9 (cols x 18 in a 40-column mode, every dot doubled, so 40 x 25 is
// 720 pixels wide as 80 x 25 is), height rows x 16; a graphics mode's
// pixels as the VGA shows them (mode 13h 640 x 400, mode 12h 640 x 480).
// Empty when pictures are not supported.
std::vector<uint8_t> screen_pixels(const VideoFrame& frame);

// Writes the frame as a PNG file (replacing it). Returns an empty string, or
// what went wrong.
std::string write_screen_png(const VideoFrame& frame, const std::string& path);
