// What Turbo C's <math.h> added: pow10.
#include "weak.h"

#include "math.h"

QUORVEX_DOS_WEAK double quorvex_pow10(int p) { return pow(10.0, double(p)); }
