// The PC keyboard as hosts and scripts name it: scan codes of the US layout
// and the names of the special keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PcKey {
    uint8_t scan;
    uint8_t ch;
};

// The key a US PC keyboard sends for the character (with Shift where the
// character needs it): 'a' -> 1Eh/61h, 'A' -> 1Eh/41h, Enter 0Dh -> 1Ch/0Dh,
// control characters as Ctrl+letter. Code page 437 bytes above 7Fh, which no
// key produces, come with scan code 0 (as Alt+keypad entry delivers them).
PcKey key_for_char(uint8_t ch);

// Named keys: "Enter", "Esc", "Tab", "Backspace", "Space", "Up", "Down",
// "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F1".."F12",
// with the prefixes "Shift+", "Ctrl+", "Alt+" where the PC has a code for the
// combination (Alt+F3 -> 6Ah/00h, Alt+A -> 1Eh/00h, Ctrl+C -> 2Eh/03h), and
// "Ctrl+Break" (0000h, which the BIOS stores for it).
// Names are case-insensitive. Returns nothing for an unknown name.
std::optional<PcKey> key_by_name(std::string_view name);
