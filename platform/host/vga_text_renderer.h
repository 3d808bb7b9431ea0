// The VGA's screen as pixels: the one drawing of the text screen and of the
// graphics modes that the screen pictures and the window host share, so a
// picture of the window and the headless host's picture of the same screen
// are the same pixels.
//
// A graphics mode shows its pixels in the DAC's colours, the 320-wide
// modes' pixels doubled across and the 200-line modes' lines shown twice,
// as the VGA doubled them (mode 13h is 640 x 400).
//
// Each cell is 9 x 16 pixels: the 8 x 16 code page 437 glyph and a ninth
// column that repeats the eighth for the line-drawing bytes C0h-DFh (so
// their lines join) and shows the background for every other byte, as the
// VGA's 9-dot mode does; in a 40-column mode every dot is doubled (18 x 16).
// Colours are the 16 of the VGA palette.
#pragma once

#include <cstdint>
#include <vector>

#include "host.h"

inline constexpr int vga_cell_width = 9;
inline constexpr int vga_cell_height = 16;

// What changes with the VGA's blink clock: the characters with attribute
// bit 7 (while the PC has blinking on) and the cursor.
struct VgaBlinkPhase {
    bool blinking_shown = true;  // characters that blink show their glyph
    bool cursor_shown = true;    // the cursor shows
};

// The VGA's blink clock at `ms` milliseconds of any steady clock: the
// cursor blinks every 16 frames of the 70 Hz refresh (8 on, 8 off) and
// blinking characters every 32 (16 on, 16 off).
VgaBlinkPhase vga_blink_phase_at(int64_t ms);

// The width and height in pixels of the frame's picture.
int vga_picture_width(const VideoFrame& frame);
int vga_picture_height(const VideoFrame& frame);

// Draws a graphics mode's pixels (scaled as the VGA shows them) into px.
void render_vga_graphics(const GraphicsFrame& frame, std::vector<uint32_t>& px);

// Draws the frame into pixels (0xRRGGBB, row by row, width x height as
// above), resized to fit; a graphics mode's as render_vga_graphics. Attribute bit 7 blinks while frame.blink is set,
// else it brightens the background; the cursor takes the scan lines its
// shape asks for.
void render_vga_text(const VideoFrame& frame, VgaBlinkPhase phase, std::vector<uint32_t>& pixels);
