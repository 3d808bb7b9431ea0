// The character sets a terminal may take, and how the PC's code page 437
// glyphs reach one that does not take UTF-8: lines and frames through the
// terminal's own line drawing (the DEC special graphics set, which every
// VT100-style terminal has), the letters of Latin-1 as themselves where the
// terminal takes Latin-1, and everything else as the nearest ASCII.
#pragma once

#include <cstdint>
#include <string_view>

enum class TerminalCharset : uint8_t {
    utf8,    // every glyph as itself
    latin1,  // ISO 8859-1: A0h-FFh as themselves
    latin9,  // ISO 8859-15: as Latin-1 but for the eight code points it replaced (½, ¼, ...)
    ascii,   // 7 bits: ASCII and the line drawing only
};

// The charset of a codeset as nl_langinfo(CODESET) or a locale name's
// suffix spells it ("UTF-8", "utf8", "ISO-8859-1", "ANSI_X3.4-1968"):
// anything not known to be UTF-8 or Latin is taken as ASCII.
TerminalCharset charset_of_codeset(std::string_view codeset);

// The charset of the locale the environment names (LC_ALL, then LC_CTYPE,
// then LANG), as the terminal started from there is taken to use. The
// program's own locale is left as it is.
TerminalCharset charset_from_locale();

// A glyph for a terminal that does not take UTF-8: one byte, to be sent with
// the DEC special graphics set shifted in when dec_graphics is set.
struct NarrowGlyph {
    char byte;
    bool dec_graphics;
};

// The glyph that shows code page 437 byte b on a terminal of that charset
// (not utf8): double lines as single ones, shades as the checkerboard,
// accented letters without their accents in ASCII.
NarrowGlyph cp437_narrow_glyph(uint8_t b, TerminalCharset charset);
