// The PC's attribute bytes as terminal colours and SGR sequences.
#pragma once

#include <cstdint>
#include <string>

#include "terminal_charset.h"

// What the terminal can show, as its TERM and COLORTERM announce it.
struct TerminalCaps {
    bool truecolour = false;     // 24-bit SGR colours (COLORTERM=truecolor or 24bit)
    bool linux_console = false;  // TERM=linux: bright through bold, cursor shape through "CSI ? n c"
    TerminalCharset charset = TerminalCharset::utf8;  // what the terminal's text takes (its locale)
};

// Reads the capabilities from the values of TERM and COLORTERM (either may
// be null).
TerminalCaps caps_from_environment(const char* term, const char* colorterm);

// The RGB value (0xRRGGBB) of PC colour 0-15 as the VGA palette shows it
// (6 is brown, AA5500h).
uint32_t pc_palette_rgb(int colour);

// The ANSI colour number 0-7 of PC colour 0-7: the PC orders blue, green,
// red from bit 0 up, ANSI red, green, blue (PC 1 blue is ANSI 4, PC 4 red is
// ANSI 1, PC 6 brown is ANSI 3).
int pc_to_ansi(int colour);

// How a cell looks on the terminal.
struct CellStyle {
    uint8_t fg = 7;  // PC colour 0-15
    uint8_t bg = 0;  // PC colour 0-15
    bool blink = false;
    bool underline = false;

    bool operator==(const CellStyle&) const = default;
};

// The style the adapter gives attribute byte attr: on a colour adapter
// background (bits 4-6), foreground (bits 0-3) and blink (bit 7); on the
// monochrome adapter normal, bright, underline, reverse and invisible.
CellStyle style_for_attribute(uint8_t attr, bool mono);

// Appends the SGR sequence that changes the terminal from style `from` to
// `to` (nothing when they are equal). With from_known false the terminal's
// state is unknown and every attribute is set after a reset.
void append_sgr(std::string& out, const CellStyle& from, bool from_known, const CellStyle& to,
                const TerminalCaps& caps);

// Appends n in decimal, as escape sequence parameters are written.
void append_number(std::string& out, unsigned n);
