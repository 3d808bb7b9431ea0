// Ctrl+Break and critical errors for DOS programs: ctrlbrk on int 23h,
// harderr, hardresume and hardretn on int 24h.
#include <cstdlib>

#include "machine.h"
#include "vector_table.h"
#include "weak.h"

#include "dos.h"

namespace {

int (*break_handler)(void) = nullptr;
quorvex_harderr_handler error_handler = nullptr;

// int 23h: the program's handler says whether the program goes on.
void on_break(...) {
    // DOS ends a program that will not go on as it ends one at Ctrl+C.
    if (break_handler && break_handler() == 0) std::exit(0);
}

void answer(CpuRegs& f, int al) { f.ax = uint16_t((f.ax & 0xFF00) | (al & 0xFF)); }

// int 24h: the handler's answer goes back to DOS in AL.
void on_critical_error(...) {
    CpuRegs* f = interrupt_frame_current();
    if (!f || !error_handler) return;
    answer(*f, error_handler(f->di, f->ax, f->bp, f->si));
}

}  // namespace

QUORVEX_DOS_WEAK void ctrlbrk(int (*handler)(void)) {
    break_handler = handler;
    setvect(0x23, on_break);
}

QUORVEX_DOS_WEAK void quorvex_harderr(quorvex_harderr_handler handler) {
    error_handler = handler;
    setvect(0x24, on_critical_error);
}

QUORVEX_DOS_WEAK void hardresume(int axret) {
    CpuRegs* f = interrupt_frame_current();
    if (!f) return;  // outside the handler there is nothing to leave
    answer(*f, axret);
    interrupt_frame_leave();
}

QUORVEX_DOS_WEAK void hardretn(int) {
    CpuRegs* f = interrupt_frame_current();
    if (!f) return;
    answer(*f, _HARDERR_FAIL);
    interrupt_frame_leave();
}
