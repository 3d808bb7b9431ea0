// The pieces the line-printing routines share: one character through the
// printer BIOS and the error dialog. Internal to the library.
#pragma once

#include <cstdint>

// Sends one character to printer `printer` through interrupt 17h function
// 00h; returns the status byte (AH after the call).
uint8_t prn_send_char(uint8_t ch, int16_t printer);

// Which routine's reading of the status the error dialog follows.
enum class PrnDialogKind : uint8_t {
    line,    // prn_print_line: time-out, general fault, paper out
    nowait,  // prn_print_line_nowait: paper out, transmission fault
};

// Runs the error dialog for a failed send: the message box naming the fault
// (when the status names one), then the " FEHLER " window with the choice.
// Returns true when the user carries on, false when he abandons with Esc.
// Leaves the window stack as it found it.
bool prn_error_dialog(uint8_t status, PrnDialogKind kind);
