// Line printing: CR, LF, the text with its NUL, CR, one character at a time
// through the printer BIOS, with the error dialog on a failed send.
#include <cstring>

#include "printer.h"
#include "printer_parts.h"
#include "screen.h"
#include "util.h"
#include "window.h"

namespace {

// How one of the two line routines reads a status byte.
struct LineRules {
    uint8_t error_bits;   // a status with any of these runs the error dialog
    bool pause_on_busy;   // wait 1000 ms after a send the printer answered busy
    PrnDialogKind dialog;
};

// Where printing carries on after the user chose to go on after a failure
// at `failed`.
size_t resume_index(size_t failed) {
    if constexpr (earlier_release) {
        return failed;  // the failed character itself
    } else {
        // The character before the failed one goes again, except at the start.
        return failed >= 2 ? failed - 1 : failed;
    }
}

// 1.00 shows a " Printer " status window while a line is sent.
void open_status_window() {
    if constexpr (earlier_release) {
        win_open(" Printer ", static_cast<int16_t>(scr_cols - 20), static_cast<int16_t>(scr_rows - 5),
                 static_cast<int16_t>(scr_cols - 1), static_cast<int16_t>(scr_rows - 1), 4, 7, 1);
        win_goto(2, 2);
        win_puts(" Drucken Text");
    }
}

void close_status_window() {
    if constexpr (earlier_release) win_close(win_count);
}

int16_t print_line(const char* text, int16_t printer, const LineRules& rules) {
    open_status_window();
    // The leading CR LF advance the paper; their status is not looked at.
    prn_send_char(0x0D, printer);
    prn_send_char(0x0A, printer);

    // The length is measured afresh for every character; the NUL goes too.
    // The index is wider than DOS's 16 bits, so a text of 64 KiB or more
    // (which DOS could not hold) ends instead of wrapping round for ever.
    size_t index = 0;
    while (index <= std::strlen(text)) {
        const uint8_t status = prn_send_char(static_cast<uint8_t>(text[index]), printer);
        if (status & rules.error_bits) {
            if (!prn_error_dialog(status, rules.dialog)) {
                close_status_window();
                return -1;
            }
            index = resume_index(index);
            continue;
        }
        // A busy printer (bit 7 clear) gets a second before the next
        // character; a printer that is not busy gets the next one at once.
        if (rules.pause_on_busy && (status & 0x80) == 0) delay_ms(1000);
        ++index;
    }

    prn_send_char(0x0D, printer);
    close_status_window();
    return 0;
}

}  // namespace

int16_t prn_print_line(const char* text, int16_t printer) {
    return print_line(text, printer, {0x41, true, PrnDialogKind::line});
}

int16_t prn_print_line_nowait(const char* text, int16_t printer) {
    return print_line(text, printer, {0x40, false, PrnDialogKind::nowait});
}
