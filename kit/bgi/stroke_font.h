// The BGI's stroked fonts, made from the Hershey stroke fonts by
// tools/hershey_stroke_fonts.cpp (kit/bgi/stroke_fonts.cpp).
#pragma once

#include <cstdint>

// One glyph: its left and right edges (the advance is right - left) and its
// strokes, `count` points from `start` in the font's point array.
struct StrokeGlyph {
    int8_t left, right;
    uint16_t start, count;
};

// A point of (-128, -128) lifts the pen; y grows downwards.
constexpr int8_t stroke_pen_up = -128;

// A font: the 96 glyphs of ASCII 32-127 and its vertical measures (the
// capitals' top, the baseline, the descenders' bottom, in font units).
struct StrokeFont {
    const char* name;
    int cap_top, baseline, descender;
    const StrokeGlyph* glyphs;
    const int8_t* points;
};

// TRIPLEX_FONT ... BOLD_FONT, font number 1 first.
extern const StrokeFont stroke_fonts[10];
