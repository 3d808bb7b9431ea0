// Helpers for the screen core, mouse layer, window stack and keyboard tests
// in both releases: booting, delivering scripted mouse input, and reading
// video memory cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "headless.h"
#include "pc.h"
#include "settings.h"

namespace core_checks {

// Settings without a mouse driver, so that no pointer is drawn into the cells.
inline PcSettings without_mouse() {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    return settings;
}

inline PcSettings with_mouse(MouseKind kind = MouseKind::two) {
    PcSettings settings;
    settings.mouse = kind;
    return settings;
}

inline PcSettings with_display(DisplayKind display, MouseKind mouse = MouseKind::none) {
    PcSettings settings;
    settings.display = display;
    settings.mouse = mouse;
    return settings;
}

// Lets the PC take in every scripted step that does not need a key read:
// each clock read is an interrupt point.
inline void deliver(HeadlessHost& host) {
    for (int i = 0; i < 1000 && !host.script_done(); ++i) pc_clock();
    ASSERT_TRUE(host.script_done()) << "the scripted input was not taken in";
}

// Offset of the character byte of the 1-based cell (col, row).
inline uint16_t cell_offset(int col, int row) { return uint16_t(((row - 1) * 80 + (col - 1)) * 2); }

// The far pointer to the character (attribute when attribute is true) of a cell.
inline FarPtr cell_ptr(uint16_t seg, int col, int row, bool attribute = false) {
    return FarPtr{seg, uint16_t(cell_offset(col, row) + (attribute ? 1 : 0))};
}

// What the default text pointer (screen mask 77FFh, cursor mask 7700h) shows
// in place of an attribute: the colours inverted, blink and bright dropped.
inline constexpr uint8_t under_pointer(uint8_t attribute) { return uint8_t((attribute & 0x77) ^ 0x77); }

// Fills every cell of the 80 x 25 colour screen with one character and attribute.
inline void fill_screen(uint16_t seg, uint8_t ch, uint8_t attribute) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            pc_pokeb(seg, cell_offset(col, row), ch);
            pc_pokeb(seg, uint16_t(cell_offset(col, row) + 1), attribute);
        }
}

// Fills the screen with characters that differ from cell to cell, so that a
// misplaced or lost cell shows.
inline void fill_pattern(uint16_t seg) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            pc_pokeb(seg, cell_offset(col, row), uint8_t('!' + (col + row * 7) % 90));
            pc_pokeb(seg, uint16_t(cell_offset(col, row) + 1), uint8_t(0x20 + (col + row) % 0x50));
        }
}

// The raw code page 437 characters of n cells from (col, row) on.
inline std::string chars_at(const HeadlessHost& host, int col, int row, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += char(host.char_at(col + i, row));
    return text;
}

}  // namespace core_checks

inline void PrintTo(const FarPtr& p, std::ostream* os) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", p.seg, p.off);
    *os << text;
}
