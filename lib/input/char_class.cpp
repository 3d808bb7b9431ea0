// Character classes of code page 437 (see char_class.h for the choice made
// for 128-255).
#include "char_class.h"

namespace {

// The national letters of code page 437's upper half.
constexpr bool is_national_letter(uint8_t c) {
    return (c >= 0x80 && c <= 0x9A)     // Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü
           || (c >= 0xA0 && c <= 0xA5)  // á í ó ú ñ Ñ
           || c == 0xE1;                // ß
}

}  // namespace

bool cp437_is_control(uint8_t c) { return c < 0x20 || c == 0x7F; }

bool cp437_is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

bool cp437_is_letter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_national_letter(c);
}

bool inp_type_accepts(char type, uint8_t c) {
    if (cp437_is_control(c)) return false;
    switch (type) {
        case 'n': return cp437_is_digit(c);
        case 'a': return cp437_is_letter(c) || cp437_is_digit(c) || c == ' ';
        case 'b': return cp437_is_letter(c) || c == ' ';
        default: return true;
    }
}
