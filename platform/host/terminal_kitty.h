// A graphics mode in kitty's graphics protocol, for a terminal that answered
// its query (ESC _ G i=31 ... a=q ESC \ with OK): the mode's pixels sent as
// one RGB image, which the terminal scales to the cells it is given.
#pragma once

#include <string>

#include "host.h"

// The query the host writes at the start (its answer comes before the
// primary device attributes' answer).
inline constexpr const char* kitty_graphics_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Appends to `out` the frame as image 1 (placement 1, replacing the one
// shown before) over cols x rows cells from the top left, the cursor not
// moved and hidden, in base64 chunks of 4096 bytes.
void render_graphics_kitty(const GraphicsFrame& frame, int cols, int rows, std::string& out);

// The bytes that take every image off the screen.
inline constexpr const char* kitty_graphics_clear = "\x1b_Ga=d,d=A,q=2\x1b\\";
