// Turbo C's predefined streams beyond the standard three: stdprn prints
// through PRN (LPT1 of the settings), stdaux is AUX. Each is opened at its
// first use, as a DOS name through the kit's fopen.
#include "weak.h"

#include "stdio.h"

QUORVEX_DOS_WEAK FILE* quorvex_stdprn(void) {
    static FILE* const printer = quorvex_fopen("PRN", "w");
    return printer;
}

QUORVEX_DOS_WEAK FILE* quorvex_stdaux(void) {
    static FILE* const serial = quorvex_fopen("AUX", "r+");
    return serial;
}
