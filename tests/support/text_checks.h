// Helpers for the window text, message box and demo tests: screen snapshots
// on the headless host, and the expectations both releases share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headless.h"
#include "settings.h"

namespace text_checks {

// The 80 x 25 cells (character, attribute) of the screen.
struct Screen {
    std::vector<uint8_t> chars;
    std::vector<uint8_t> attrs;

    static Screen of(const HeadlessHost& host) {
        Screen screen;
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                screen.chars.push_back(host.char_at(col, row));
                screen.attrs.push_back(host.attr_at(col, row));
            }
        }
        return screen;
    }
    uint8_t& ch(int col, int row) { return chars[(row - 1) * 80 + (col - 1)]; }
    uint8_t& attr(int col, int row) { return attrs[(row - 1) * 80 + (col - 1)]; }
    // Writes text from (col, row) on, as scr_puts would, in attribute `attribute`.
    void put(int col, int row, const std::string& text, uint8_t attribute) {
        for (size_t i = 0; i < text.size(); ++i) {
            ch(col + static_cast<int>(i), row) = static_cast<uint8_t>(text[i]);
            attr(col + static_cast<int>(i), row) = attribute;
        }
    }
};

// Names every cell in which the two screens differ (at most a few), or
// returns an empty string when they are the same.
inline std::string differences(const Screen& got, const Screen& want) {
    std::string report;
    int shown = 0;
    for (size_t i = 0; i < got.chars.size(); ++i) {
        if (got.chars[i] == want.chars[i] && got.attrs[i] == want.attrs[i]) continue;
        if (++shown > 8) {
            report += " ...";
            break;
        }
        char line[96];
        std::snprintf(line, sizeof line, " (%zu,%zu) got %02X/%02X want %02X/%02X", i % 80 + 1, i / 80 + 1,
                      got.chars[i], got.attrs[i], want.chars[i], want.attrs[i]);
        report += line;
    }
    return report;
}

// Settings without a mouse driver, so that no pointer is drawn into the cells.
inline PcSettings no_mouse() {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    return settings;
}

// n characters that differ from their neighbours, so a misplaced piece shows.
inline std::string sample_text(size_t n) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (size_t i = 0; i < n; ++i) text += alphabet[i % (sizeof alphabet - 1)];
    return text;
}

// The press-any-key prompt in code page 437.
inline const std::string any_key_prompt = "Bitte beliebige Taste bet\x84tigen ..";

}  // namespace text_checks
