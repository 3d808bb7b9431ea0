#include "terminal_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>
#include <string>

#include "cp437.h"

namespace {

// Per byte: the ASCII stand-in, or the DEC special graphics character where
// the row's mask (below) has a 1. Rows of 16, 20h-7Eh are ASCII itself.
constexpr std::string_view fallback_rows[16] = {
    " oo*`**~#o#*****",  // 00: ☺☻♥♦♣♠•◘○◙♂♀♪♫☼   (♦ ◆, • ·)
    "><|!PS_|^v><m-^v",  // 10: ►◄↕‼¶§▬↨↑↓→←∟↔▲▼  (∟ └)
    "", "", "", "", "", "",  // 20-7F: ASCII (7Fh ⌂ below)
    "CueaaaaceeeiiiAA",  // 80: ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUc}YPf",  // 90: ÉæÆôöòûùÿÖÜ¢£¥₧ƒ   (£ £)
    "aiounNao?--%%!<>",  // A0: áíóúñÑªº¿⌐¬½¼¡«»
    "aaaxuuukkuxkjjjk",  // B0: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐   (all lines)
    "mvwtqnttmlvwtqnv",  // C0: └┴┬├─┼╞╟╚╔╩╦╠═╬╧   (all lines)
    "vwwmmllnnjl#_[]\"", // D0: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "asG{EsutFOOd8oen",  // E0: αßΓπΣσµτΦΘΩδ∞φε∩   (π π)
    "=gzy()/~f~~vn2# ",  // F0: ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■    (± ≥ ≤ ° ∙ ·)
};
// Bit 15 - n: byte n of the row is a DEC special graphics character.
constexpr uint16_t dec_masks[16] = {
    0b0000100100000000, 0b0000000000001000, 0, 0, 0, 0, 0, 0,
    0,                  0b0000000000001000, 0, 0xFFFF, 0xFFFF, 0b1111111111100000,
    0b0001000000000000, 0b0111000011100000,
};

// The code points ISO 8859-15 puts in place of Latin-1's.
bool replaced_in_latin9(char32_t cp) {
    switch (cp) {
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE:
        return true;
    default:
        return false;
    }
}

std::string normalised(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '-' || c == '_') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return out;
}

}  // namespace

TerminalCharset charset_of_codeset(std::string_view codeset) {
    const std::string c = normalised(codeset);
    if (c == "utf8") return TerminalCharset::utf8;
    if (c == "iso88591" || c == "latin1") return TerminalCharset::latin1;
    if (c == "iso885915" || c == "latin9") return TerminalCharset::latin9;
    return TerminalCharset::ascii;
}

TerminalCharset charset_from_locale() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            name = v;
            break;
        }
    }
    if (!name) return TerminalCharset::ascii;  // the C locale
    // The codeset the name gives, "de_DE.UTF-8@euro" -> "UTF-8".
    std::string_view named = name;
    const size_t dot = named.find('.');
    named = dot == std::string_view::npos ? std::string_view() : named.substr(dot + 1);
    named = named.substr(0, named.find('@'));
    // A name that says UTF-8 is UTF-8, installed or not: no need to load it
    // (some 40 microseconds of every start).
    if (charset_of_codeset(named) == TerminalCharset::utf8) return TerminalCharset::utf8;
    // The locale's own codeset, when the locale is installed; a locale of
    // its own, so the program's stays as it is.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, name, locale_t(0))) {
        const std::string codeset = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return charset_of_codeset(codeset);
    }
    // Not installed here (a session from elsewhere): the name's codeset.
    return named.empty() ? TerminalCharset::ascii : charset_of_codeset(named);
}

NarrowGlyph cp437_narrow_glyph(uint8_t b, TerminalCharset charset) {
    if (b >= 0x20 && b < 0x7F) return {char(b), false};
    if (b == 0x7F) return {'^', false};  // ⌂
    const char32_t cp = cp437_to_unicode(b);
    if ((charset == TerminalCharset::latin1 || charset == TerminalCharset::latin9) && cp >= 0xA0 && cp <= 0xFF &&
        !(charset == TerminalCharset::latin9 && replaced_in_latin9(cp)))
        return {char(uint8_t(cp)), false};
    const int row = b >> 4, col = b & 15;
    return {fallback_rows[row][size_t(col)], bool(dec_masks[row] & (0x8000 >> col))};
}
