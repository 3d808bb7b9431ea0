// Code page 437, the PC's character set, as Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The glyph the PC shows for byte b, as UTF-8 (00h shows as a blank, the
// control range as the symbols the video adapter draws: 01h ☺, 0Dh ♪, ...).
std::string_view cp437_to_utf8(uint8_t b);

// The Unicode code point of that glyph.
char32_t cp437_to_unicode(uint8_t b);

// The code page 437 byte that shows the code point, if there is one. Plain
// ASCII maps to itself (control characters included); the glyphs of the
// control range map back to 01h-1Fh only for code points outside ASCII.
std::optional<uint8_t> unicode_to_cp437(char32_t cp);
