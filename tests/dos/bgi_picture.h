// What the BGI tests share: a headless PC in a graphics mode, and a region
// of the screen as a picture (one character a pixel: '.' for colour 0,
// else the colour's hex digit; rows end in '\n').
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphics.h"
#include "headless.h"
#include "vga.h"

// A test in the BGI mode `mode` of driver `driver` (VGA / VGAHI unless told).
struct BgiScreen : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    void SetUp() override { open(VGA, VGAHI); }
    void TearDown() override { closegraph(); }
    void open(int driver, int mode) {
        closegraph();
        int d = driver, m = mode;
        initgraph(&d, &m, "C:\\TC\\BGI");
        ASSERT_EQ(graphresult(), grOk);
    }
};

// Screen pixels x0..x1, y0..y1 (screen coordinates, page `page`).
inline std::string picture(int x0, int y0, int x1, int y1, int page = 0) {
    std::string out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int c = vga_read_pixel(x, y, page);
            out.push_back(c == 0 ? '.' : "0123456789ABCDEF"[c & 15]);
        }
        out.push_back('\n');
    }
    return out;
}

// How many pixels of the whole screen have colour `colour`.
inline int count_colour(int colour, int page = 0) {
    const VgaModeInfo info = vga_mode_info();
    int n = 0;
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) n += vga_read_pixel(x, y, page) == colour;
    return n;
}
