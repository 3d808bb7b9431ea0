// Line printing through the BIOS printer service, with German error dialogs.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "release.h"

// Initialises printer port `printer` (0 = LPT1); returns the raw status byte.
int16_t prn_init(int16_t printer) QUORVEX_C_ENTRY(prn_init);

// Sends CR, LF, the text, its NUL and CR. Runs the error dialog on status
// bits 0 or 6 and pauses 1000 ms after a send the printer answered busy
// (bit 7 clear, no error bit). After the user carries on, printing resumes
// at the character before the failed one (at the failed one when it is the
// first or second; always at the failed one in 1.00). In 1.00 a " Printer "
// status window stays open while the line is sent. Returns 0 when the line
// was sent, -1 when the user abandoned it with Esc (no closing CR then);
// either way the window stack is as it was.
int16_t prn_print_line(const char* text, int16_t printer) QUORVEX_C_ENTRY(prn_print_line);

// As prn_print_line, but only status bit 6 counts as an error and it never pauses.
int16_t prn_print_line_nowait(const char* text, int16_t printer) QUORVEX_C_ENTRY(prn_print_line_nowait);
