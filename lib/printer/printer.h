// Line printing through the BIOS printer service, with German error dialogs.
#pragma once

#include <cstdint>

#include "release.h"

// Initialises printer port `printer` (0 = LPT1); returns the raw status byte.
int16_t prn_init(int16_t printer);

// Sends CR, LF, the text, its NUL and CR. Runs the error dialog on status
// bits 0 or 6 and pauses 1000 ms while the printer reports busy. Returns 0
// when the line was sent, -1 when the user abandoned it with Esc.
int16_t prn_print_line(const char* text, int16_t printer);

// As prn_print_line, but only status bit 6 counts as an error and it never pauses.
int16_t prn_print_line_nowait(const char* text, int16_t printer);
