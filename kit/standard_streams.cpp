// Turbo C's predefined streams beyond the standard three: stdprn prints
// through PRN (LPT1 of the settings), stdaux is AUX. Each is opened at its
// first use, as a DOS name through the kit's fopen.
#include <atomic>

#include "weak.h"

#include "stdio.h"

namespace {
std::atomic<FILE*> printer_open{nullptr};  // stdprn once opened
std::atomic<FILE*> serial_open{nullptr};   // stdaux once opened
}  // namespace

QUORVEX_DOS_WEAK FILE* quorvex_stdprn(void) {
    static FILE* const printer = quorvex_fopen("PRN", "w");
    printer_open.store(printer);
    return printer;
}

QUORVEX_DOS_WEAK FILE* quorvex_stdaux(void) {
    static FILE* const serial = quorvex_fopen("AUX", "r+");
    serial_open.store(serial);
    return serial;
}

// stdprn or stdaux if the program opened it (which = 'p' or 'a'), else
// NULL: fcloseall leaves them open without opening them.
extern "C" FILE* quorvex_dos_predefined_stream(int which) {
    return which == 'p' ? printer_open.load() : serial_open.load();
}
