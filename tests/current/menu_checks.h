// Helpers for the menu tests of both releases: booting the PC with the menu
// colours set, a standard bar, item lists built from group sizes, and
// read-back of the keyboard buffer and of screen spans.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "quorvex.h"
#include "settings.h"

namespace menu_checks {

// The colours every menu test uses and the attributes they give.
constexpr int16_t bar_fg = 0, bar_bg = 7;     // 70h
constexpr int16_t sel_fg = 15, sel_bg = 4;    // 4Fh
constexpr int16_t pull_fg = 0, pull_bg = 3;   // 30h; frame 03h (reversed)
constexpr uint8_t bar_attr = 0x70, sel_attr = 0x4F, pull_attr = 0x30, frame_attr = 0x03;

inline PcSettings settings(bool mouse) {
    PcSettings s;
    s.mouse = mouse ? MouseKind::two : MouseKind::none;
    s.cols = 80;
    s.rows = 25;
    return s;
}

inline void set_menu_colours() {
    menu_bar_fg = bar_fg;
    menu_bar_bg = bar_bg;
    menu_sel_fg = sel_fg;
    menu_sel_bg = sel_bg;
    menu_pull_fg = pull_fg;
    menu_pull_bg = pull_bg;
}

// Boots an 80 x 25 PC, runs scr_init and sets the menu colours.
inline HeadlessHost& boot(bool mouse = false) {
    HeadlessHost& host = pc_boot_headless(settings(mouse));
    scr_init();
    set_menu_colours();
    return host;
}

// Four titles of four characters: spacing 16, columns 1, 21, 41 and 61.
inline const int four_title_cols[4] = {1, 21, 41, 61};
inline void four_titles() {
    ASSERT_EQ(menu_bar_setup(bar_fg, bar_bg, "Eins", "Zwei", "Drei", "Vier", NULL), 4);
}

// Item texts for bar groups of the given sizes: group g, item i reads
// "G<g>-<i>" ("G2-4"); groups split by the marker. Keep the object alive as
// long as the menu uses the items.
struct ItemList {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;  // null-ended

    explicit ItemList(const std::vector<int>& group_sizes, const std::string& prefix = "G") {
        for (size_t g = 0; g < group_sizes.size(); ++g) {
            if (g > 0) texts.push_back(MENU_NEXT);
            for (int i = 1; i <= group_sizes[g]; ++i) {
                texts.push_back(prefix + std::to_string(g) + "-" + std::to_string(i));
            }
        }
        for (const std::string& t : texts) pointers.push_back(t.c_str());
        pointers.push_back(nullptr);
    }
    const char* const* list() const { return pointers.data(); }
};

// A left click, then a pause in the script: the next step comes only once
// the program waits with an empty keyboard buffer, that is after it has
// read every key the click placed.
inline void click(HeadlessHost& host, int col, int row) {
    host.click(col, row);
    host.wait(1);
}

// `count` characters of row `row` from column `col`, as code page 437 bytes.
inline std::string text_at(const HeadlessHost& host, int col, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += char(host.char_at(col + i, row));
    return text;
}

// True when every cell of the span has attribute `attr`.
inline bool span_has_attr(const HeadlessHost& host, int col, int row, int count, uint8_t attr) {
    for (int i = 0; i < count; ++i) {
        if (host.attr_at(col + i, row) != attr) return false;
    }
    return true;
}

// Keys as the menus read them: the character byte of each waiting key in
// the BIOS keyboard buffer, oldest first. The buffer is left as it is.
inline std::vector<uint8_t> waiting_keys() {
    std::vector<uint8_t> keys;
    uint16_t head = pc_peekw(bda::segment, bda::kbd_head);
    const uint16_t tail = pc_peekw(bda::segment, bda::kbd_tail);
    const uint16_t start = pc_peekw(bda::segment, bda::kbd_buffer_start_ptr);
    const uint16_t end = pc_peekw(bda::segment, bda::kbd_buffer_end_ptr);
    while (head != tail && keys.size() < 32) {
        keys.push_back(pc_peekb(bda::segment, head));
        head = uint16_t(head + 2);
        if (head >= end) head = start;
    }
    return keys;
}

// Every cell (character and attribute) of the screen.
inline std::vector<uint16_t> cells(const HeadlessHost& host) {
    std::vector<uint16_t> all;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            all.push_back(uint16_t(host.char_at(col, row) | host.attr_at(col, row) << 8));
        }
    }
    return all;
}

// Rows from..to of two screens compared; names the first differing cell.
inline std::string rows_differ(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want,
                               int from, int to) {
    for (int row = from; row <= to; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const size_t i = size_t((row - 1) * 80 + col - 1);
            if (got[i] != want[i]) {
                return "cell (" + std::to_string(col) + "," + std::to_string(row) + ") changed";
            }
        }
    }
    return "";
}

}  // namespace menu_checks
