// What Turbo C's <stdlib.h> added: random numbers scaled to a range, a
// seed from the clock, and integers written in any radix.
#include <cstdlib>
#include <ctime>

#include "pc.h"
#include "weak.h"

#include "stdlib.h"

namespace {

// value's digits in radix, most significant first, after an optional '-'.
char* digits(unsigned long long value, bool negative, char* out, int radix) {
    if (radix < 2 || radix > 36) {
        *out = '\0';
        return out;
    }
    char reversed[72];
    int n = 0;
    do {
        const int d = int(value % unsigned(radix));
        reversed[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= unsigned(radix);
    } while (value);
    char* p = out;
    if (negative) *p++ = '-';
    while (n) *p++ = reversed[--n];
    *p = '\0';
    return out;
}

}  // namespace

QUORVEX_DOS_WEAK int quorvex_random(int num) {
    if (num <= 0) return 0;
    return int((long long)(std::rand()) * num / ((long long)(RAND_MAX) + 1));
}

// From the PC's clock (QUORVEX_DATE fixes it), as Turbo C seeded from the time of day.
QUORVEX_DOS_WEAK void randomize(void) { std::srand(unsigned(pc_clock().seconds)); }

QUORVEX_DOS_WEAK char* itoa(int value, char* string, int radix) {
    if (radix == 10 && value < 0) return digits(0ULL - (unsigned long long)(long long)(value), true, string, radix);
    return digits(radix == 10 ? (unsigned long long)(value) : unsigned(value), false, string, radix);
}

QUORVEX_DOS_WEAK char* ltoa(long value, char* string, int radix) {
    if (radix == 10 && value < 0) return digits(0ULL - (unsigned long long)(long long)(value), true, string, radix);
    return digits((unsigned long)(value), false, string, radix);
}

QUORVEX_DOS_WEAK char* ultoa(unsigned long value, char* string, int radix) {
    return digits(value, false, string, radix);
}
