// Turbo C's and Borland C++'s bit rotations, on the widths their types had
// on DOS: unsigned 16 bits, long 32, char 8.
#include <cstdint>

#include "weak.h"

#include "stdlib.h"

namespace {

// value's low `width` bits turned left by count (modulo width; negative turns right).
uint32_t rotate_left(uint32_t value, int count, unsigned width) {
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    value &= mask;
    const unsigned n = unsigned(((count % int(width)) + int(width)) % int(width));
    if (n == 0) return value;
    return ((value << n) | (value >> (width - n))) & mask;
}

}  // namespace

QUORVEX_DOS_WEAK unsigned _rotl(unsigned value, int count) { return rotate_left(value, count, 16); }
QUORVEX_DOS_WEAK unsigned _rotr(unsigned value, int count) { return rotate_left(value, -(count % 16), 16); }
QUORVEX_DOS_WEAK unsigned long _lrotl(unsigned long value, int count) {
    return rotate_left(uint32_t(value), count, 32);
}
QUORVEX_DOS_WEAK unsigned long _lrotr(unsigned long value, int count) {
    return rotate_left(uint32_t(value), -(count % 32), 32);
}
QUORVEX_DOS_WEAK unsigned char _crotl(unsigned char value, int count) {
    return (unsigned char)rotate_left(value, count, 8);
}
QUORVEX_DOS_WEAK unsigned char _crotr(unsigned char value, int count) {
    return (unsigned char)rotate_left(value, -(count % 8), 8);
}
