// The printer error dialog: an optional message box naming the fault, then
// the " FEHLER " window that lets the user abandon the line or carry on.
#include "keyboard.h"
#include "printer_parts.h"
#include "window.h"

namespace {

// The fault as prn_print_line reads the status: the first test that holds.
const char* line_message(uint8_t status) {
    if (status & 0x01) return " Keine Verbindung zum Drucker";
    if (status & 0x18) return " Allg. Druckerfehler";
    if (status & 0x20) return " Drucker : Papierende";
    return nullptr;
}

// The fault as prn_print_line_nowait reads the status.
const char* nowait_message(uint8_t status) {
    if (status & 0x20) return " Drucker : Papierende";
    if (status & 0x08) return " Drucker : \x9A" "bertragungsfehler";
    return nullptr;
}

}  // namespace

bool prn_error_dialog(uint8_t status, PrnDialogKind kind) {
    const char* message = kind == PrnDialogKind::line ? line_message(status) : nowait_message(status);
    if (message != nullptr) msg_box(message);

    win_open(" FEHLER ", 4, 4, 65, 8, 4, 7, 1);
    // prn_print_line writes the choice on the second interior row; the
    // nowait routine where win_open left the cursor, on the first.
    if (kind == PrnDialogKind::line) win_goto(1, 2);
    win_puts(" Druckabbruch <ESC>   /  Weiter <beliebige Taste>");
    const int8_t key = kbd_getkey_at(1, 1);
    win_close(win_count);
    return key != 27;
}
