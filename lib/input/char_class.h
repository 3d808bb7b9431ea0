// Character classes of code page 437 for the field editor's type filters.
//
// Characters 0-127 are classified as the C library classifies them in the
// "C" locale. Of 128-255 only the national letters count as letters:
// 80h-9Ah (Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü),
// A0h-A5h (á í ó ú ñ Ñ) and E1h (ß). Currency signs, the ordinal indicators
// ª º, the Greek and mathematical signs E0h-FEh (apart from ß), the line
// drawing characters and the blocks are neither letters nor digits; no
// character of 128-255 is a control character.
#pragma once

#include <cstdint>

// 1 for the control characters 0-31 and 127, else 0.
bool cp437_is_control(uint8_t c);

// 1 for the digits 0-9 (30h-39h), else 0.
bool cp437_is_digit(uint8_t c);

// 1 for A-Z, a-z and the national letters listed above, else 0.
bool cp437_is_letter(uint8_t c);

// Whether a field of this type takes the typed character c:
//   'n' digits; 'a' letters, digits and the blank; 'b' letters and the
//   blank; any other type every character that is not a control character.
// Control characters are never taken.
bool inp_type_accepts(char type, uint8_t c);
