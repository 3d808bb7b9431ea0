// A graphics mode's screen as text, for the headless host's screen dump: the
// mode and its size, the colour of each index the picture uses, then the
// pixels' indices as hex rows, which a test compares line by line.
#pragma once

#include <string>

#include "host.h"

// The dump of frame: a first line naming the mode ("mode 13h: 320 x 200
// pixels, 256 colours"), a line "palette:" followed by one line "II RRGGBB"
// for each index used, then a line "pixels:" and one line a pixel row,
// one hex digit a pixel in modes of up to 16 colours, two in mode 13h.
std::string graphics_dump_text(const GraphicsFrame& frame);
