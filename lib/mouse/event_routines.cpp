// The mouse layer's own event routines. The PC saves the whole register block
// when the driver enters a routine and restores it when the routine returns,
// so the interrupted program finds regs as it left it.
#include "keyboard.h"
#include "mouse.h"
#include "window.h"

#if QUORVEX_RELEASE >= 210
void mou_status_handler() {
    mou_status();
}
#else
void mou_default_handler() {
    win_open(" DEFAULT ", 4, 7, 40, 11, 14, 0, 1);
    win_goto(2, 2);
    win_println("Default Interrupt Routine");
    kbd_getkey_at(0, 0);
    win_close(win_count);
    // The reset drops every event routine, this one included, and hides the
    // pointer.
    mou_reset();
    mou_show(1);
}
#endif
