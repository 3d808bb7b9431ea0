// Text in graphics: the 8 x 8 DEFAULT_FONT (the BIOS's glyphs, each pixel
// a size x size block) and the stroked fonts, in either direction, with
// the justification, the character sizes and setusercharsize's ratios.
//
// A string fills a box textwidth wide and textheight high (turned on its
// side in VERT_DIR, read bottom to top); the justification places the box
// at the point given. A DEFAULT_FONT character that does not fit the
// viewport whole is left out, as the BGI left it; stroked characters are
// clipped pixel by pixel.
#include <cmath>
#include <cstring>

#include "../weak.h"
#include "bgi_state.h"
#include "cp437_font.h"
#include "stroke_font.h"

namespace {

// A stroked font's scale at sizes 1-10 (size 4 is the font's own size).
constexpr int size_mul[11] = {1, 3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
constexpr int size_div[11] = {1, 5, 3, 4, 1, 3, 3, 1, 2, 1, 1};

struct Scale {
    double x, y;
};

Scale stroke_scale() {
    if (bgi.charsize == USER_CHAR_SIZE)
        return {double(bgi.user_mx) / bgi.user_dx, double(bgi.user_my) / bgi.user_dy};
    const double s = double(size_mul[bgi.charsize]) / size_div[bgi.charsize];
    return {s, s};
}

// The default font's pixel block: the size, or setusercharsize's ratios.
void bitmap_scale(int& sx, int& sy) {
    if (bgi.charsize == USER_CHAR_SIZE) {
        sx = int(std::lround(double(bgi.user_mx) / bgi.user_dx));
        sy = int(std::lround(double(bgi.user_my) / bgi.user_dy));
        if (sx < 1) sx = 1;
        if (sy < 1) sy = 1;
    } else {
        sx = sy = bgi.charsize;
    }
}

const StrokeFont& stroke_font() { return stroke_fonts[bgi.font - 1]; }

const StrokeGlyph* stroke_glyph(unsigned char c) {
    if (c < 32 || c > 127) return nullptr;
    return &stroke_font().glyphs[c - 32];
}

// The advance of the first n characters in font units (stroked fonts).
int stroke_units(const char* s, size_t n) {
    int units = 0;
    for (size_t i = 0; i < n; ++i)
        if (const StrokeGlyph* g = stroke_glyph(static_cast<unsigned char>(s[i]))) units += g->right - g->left;
    return units;
}

int width_of(const char* s) {
    if (!s) return 0;
    if (bgi.font == DEFAULT_FONT) {
        int sx, sy;
        bitmap_scale(sx, sy);
        return int(std::strlen(s)) * 8 * sx;
    }
    return int(std::lround(stroke_units(s, std::strlen(s)) * stroke_scale().x));
}

int height_of() {
    if (bgi.font == DEFAULT_FONT) {
        int sx, sy;
        bitmap_scale(sx, sy);
        return 8 * sy;
    }
    const StrokeFont& f = stroke_font();
    return int(std::lround((f.descender - f.cap_top) * stroke_scale().y));
}

// Maps a point of the text box (u along the text, v down across it) to
// viewport coordinates, the box's corner at (bx, by).
struct Frame {
    int bx, by, length;  // length: the box's extent along the text
    void to_view(int u, int v, int& x, int& y) const {
        if (bgi.direction == VERT_DIR) {
            x = bx + v;
            y = by + length - 1 - u;
        } else {
            x = bx + u;
            y = by + v;
        }
    }
};

Frame place(int x, int y, int width, int height) {
    const bool vert = bgi.direction == VERT_DIR;
    const int w = vert ? height : width, h = vert ? width : height;  // the box on the screen
    Frame f{x, y, width};
    if (bgi.horiz == CENTER_TEXT) f.bx = x - w / 2;
    else if (bgi.horiz == RIGHT_TEXT) f.bx = x - w + 1;
    if (bgi.vert == CENTER_TEXT) f.by = y - h / 2;
    else if (bgi.vert == BOTTOM_TEXT) f.by = y - h + 1;
    return f;
}

void draw_bitmap_text(int x, int y, const char* s) {
    int sx, sy;
    bitmap_scale(sx, sy);
    const int n = int(std::strlen(s));
    const Frame f = place(x, y, n * 8 * sx, 8 * sy);
    const bool vert = bgi.direction == VERT_DIR;
    for (int i = 0; i < n; ++i) {
        // The cell's corners: drawn only when all of it may be.
        int ax, ay, bx2, by2;
        f.to_view(i * 8 * sx, 0, ax, ay);
        f.to_view(i * 8 * sx + 8 * sx - 1, 8 * sy - 1, bx2, by2);
        if (bgi.vp_clip && (!bgi_visible(ax, ay) || !bgi_visible(bx2, by2))) continue;
        const uint8_t* glyph = cp437_font_8x8[static_cast<unsigned char>(s[i])];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (!((glyph[row] >> (7 - col)) & 1)) continue;
                const int u = i * 8 * sx + col * sx, v = row * sy;
                if (!vert) {
                    for (int k = 0; k < sy; ++k) {
                        int px, py;
                        f.to_view(u, v + k, px, py);
                        bgi_span(px, px + sx - 1, py, bgi.colour);
                    }
                } else {
                    for (int du = 0; du < sx; ++du) {
                        int px, py;
                        f.to_view(u + du, v, px, py);
                        bgi_span(px, px + sy - 1, py, bgi.colour);
                    }
                }
            }
        }
    }
}

void draw_stroke_text(int x, int y, const char* s) {
    const Scale sc = stroke_scale();
    const StrokeFont& font = stroke_font();
    const Frame f = place(x, y, width_of(s), height_of());
    // Strokes in the drawing colour, solid and thin whatever the line settings.
    const uint16_t pattern = bgi.line_pattern;
    const int thickness = bgi.thickness, mode = bgi.write_mode;
    bgi.line_pattern = 0xFFFF;
    bgi.thickness = NORM_WIDTH;
    bgi.write_mode = COPY_PUT;
    int units = 0;
    for (const char* p = s; *p; ++p) {
        const StrokeGlyph* g = stroke_glyph(static_cast<unsigned char>(*p));
        if (!g) continue;
        bool pen = false;
        int lx = 0, ly = 0;
        for (int k = 0; k < g->count; ++k) {
            const int8_t gx = font.points[2 * (g->start + k)], gy = font.points[2 * (g->start + k) + 1];
            if (gx == stroke_pen_up) {
                pen = false;
                continue;
            }
            // Each glyph from its own rounded origin: a string drawn in two
            // parts, the second at textwidth of the first, is the same.
            const int u = int(std::lround(units * sc.x)) + int(std::lround((gx - g->left) * sc.x));
            const int v = int(std::lround((gy - font.cap_top) * sc.y));
            int px, py;
            f.to_view(u, v, px, py);
            if (pen) bgi_line(lx, ly, px, py);
            else if (k + 1 >= g->count || font.points[2 * (g->start + k + 1)] == stroke_pen_up) bgi_plot(px, py, bgi.colour);
            lx = px;
            ly = py;
            pen = true;
        }
        units += g->right - g->left;
    }
    bgi.line_pattern = pattern;
    bgi.thickness = thickness;
    bgi.write_mode = mode;
}

void draw_text(int x, int y, const char* s) {
    if (bgi.font == DEFAULT_FONT) draw_bitmap_text(x, y, s);
    else draw_stroke_text(x, y, s);
}

}  // namespace

QUORVEX_DOS_WEAK void settextstyle(int font, int direction, int charsize) {
    if (!bgi_ready()) return;
    if (font < DEFAULT_FONT || font > BOLD_FONT + bgi.user_fonts) {
        bgi.error = grInvalidFontNum;
        return;
    }
    if (font > BOLD_FONT) {
        bgi.error = grFontNotFound;  // a .CHR file of the user's: not loadable here
        return;
    }
    bgi.font = font;
    bgi.direction = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    bgi.charsize = charsize < 0 ? 1 : charsize > 10 ? 10 : charsize;
}

QUORVEX_DOS_WEAK void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        bgi.error = grError;
        return;
    }
    bgi.horiz = horiz;
    bgi.vert = vert;
}

QUORVEX_DOS_WEAK void setusercharsize(int multx, int divx, int multy, int divy) {
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
    bgi.user_mx = multx;
    bgi.user_dx = divx;
    bgi.user_my = multy;
    bgi.user_dy = divy;
    bgi.charsize = USER_CHAR_SIZE;
}

QUORVEX_DOS_WEAK void gettextsettings(struct textsettingstype* info) {
    if (!info) return;
    *info = {bgi.font, bgi.direction, bgi.charsize, bgi.horiz, bgi.vert};
}

int bgi_text_width(const char* textstring) { return width_of(textstring); }

QUORVEX_DOS_WEAK int textwidth(const char* textstring) { return width_of(textstring); }

QUORVEX_DOS_WEAK int textheight(const char* textstring) {
    (void)textstring;  // every character of a font is as high
    return height_of();
}

void bgi_outtextxy(int x, int y, const char* textstring) {
    if (!bgi_ready() || !textstring) return;
    draw_text(x, y, textstring);
}

QUORVEX_DOS_WEAK void outtextxy(int x, int y, const char* textstring) { bgi_outtextxy(x, y, textstring); }

QUORVEX_DOS_WEAK void outtext(const char* textstring) {
    if (!bgi_ready() || !textstring) return;
    draw_text(bgi.cp_x, bgi.cp_y, textstring);
    if (bgi.direction == HORIZ_DIR && bgi.horiz == LEFT_TEXT) bgi.cp_x += width_of(textstring);
}

QUORVEX_DOS_WEAK int installuserfont(const char* name) {
    if (!name || !*name) return grInvalidFont;
    if (bgi.user_fonts >= 10) return grError;
    return BOLD_FONT + 1 + bgi.user_fonts++;
}
