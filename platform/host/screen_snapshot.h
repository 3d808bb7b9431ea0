// A copy of the PC's screen taken from another thread than the program's:
// video memory and the cursor as the BIOS data area holds them, read with
// relaxed atomic loads, so that a program writing the screen while the copy
// is taken races with nobody (a copy may mix old and new cells; the next
// one is whole again).
#pragma once

#include "host.h"
#include "terminal_output.h"

// Fills image from source: the geometry the adapter has now
// (source.geometry: columns, rows, the stride of video memory and whether a
// 40-column mode shows its cells wide), the active page of video memory,
// the cursor of page 0 and its shape. The image holds 80 cells per row
// whatever the stride. Leaves the PC's memory alone. source.memory must not
// be null.
void snapshot_screen(const ScreenSource& source, ScreenImage& image);

// Fills frame from source as current_frame() gives it to the program's
// thread, with the cells copied into `cells` (frame.cells points there):
// the active page, the cursor of page 0 and its start and end lines, and
// whether attribute bit 7 blinks. Leaves the PC's memory alone.
void snapshot_frame(const ScreenSource& source, std::vector<uint8_t>& cells, VideoFrame& frame);
