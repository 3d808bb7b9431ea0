// Microsoft C's font functions on the built-in stroked fonts: the faces of
// the .FON files (courier, helv, tms rmn, script, modern, roman) each stand
// for one of the Hershey fonts, scaled to _setfont's height and width and
// drawn at the graphics position by _outgtext.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../bgi/bgi_state.h"
#include "../bgi/stroke_font.h"
#include "../weak.h"
#include "graph_state.h"

namespace {

struct Face {
    const char* name;  // the face name _setfont's t'...' option gives
    const char* file;  // the .FON file it came in
    int font;          // the BGI stroked font drawn for it
    bool fixed;        // a fixed-pitch face
};

constexpr Face faces[] = {
    {"courier", "COURB.FON", SIMPLEX_FONT, true}, {"helv", "HELVB.FON", SANS_SERIF_FONT, false},
    {"tms rmn", "TMSRB.FON", TRIPLEX_FONT, false}, {"script", "SCRIPT.FON", SCRIPT_FONT, false},
    {"modern", "MODERN.FON", SMALL_FONT, false},   {"roman", "ROMAN.FON", COMPLEX_FONT, false},
};
constexpr int face_count = int(sizeof faces / sizeof faces[0]);

bool registered = false;
int chosen = -1;             // the face _setfont chose
int height = 0, width = 0;   // its size in pixels (width 0: in proportion)
int vector_x = 1, vector_y = 0;  // _setgtextvector's direction

const StrokeFont& stroke(int face) { return stroke_fonts[faces[face].font - 1]; }

// The mean advance of the printable characters, in font units.
double mean_advance(int face) {
    const StrokeFont& f = stroke(face);
    int sum = 0;
    for (int c = 0; c < 95; ++c) sum += f.glyphs[c].right - f.glyphs[c].left;
    return sum / 95.0;
}

int units_high(int face) {
    const StrokeFont& f = stroke(face);
    return f.descender - f.cap_top;
}

// The BGI's text settings for the chosen face, the old ones kept in *saved.
void enter(BgiState& saved) {
    saved = bgi;
    bgi.font = faces[chosen].font;
    bgi.direction = vector_x == 0 && vector_y > 0 ? VERT_DIR : HORIZ_DIR;
    bgi.charsize = USER_CHAR_SIZE;
    const int wanted_w = width > 0 ? width : int(std::lround(height * mean_advance(chosen) / units_high(chosen)));
    bgi.user_mx = wanted_w * 1000;
    bgi.user_dx = int(std::lround(mean_advance(chosen) * 1000));
    bgi.user_my = height;
    bgi.user_dy = units_high(chosen);
    bgi.horiz = LEFT_TEXT;
    bgi.vert = bgi.direction == VERT_DIR ? BOTTOM_TEXT : TOP_TEXT;
}

void leave(const BgiState& saved) {
    bgi.font = saved.font;
    bgi.direction = saved.direction;
    bgi.charsize = saved.charsize;
    bgi.user_mx = saved.user_mx;
    bgi.user_dx = saved.user_dx;
    bgi.user_my = saved.user_my;
    bgi.user_dy = saved.user_dy;
    bgi.horiz = saved.horiz;
    bgi.vert = saved.vert;
}

}  // namespace

QUORVEX_DOS_WEAK short _registerfonts(const char* pathname) {
    (void)pathname;  // the faces are built in: any path to the .FON files does
    registered = true;
    return short(face_count);
}

QUORVEX_DOS_WEAK void _unregisterfonts(void) {
    registered = false;
    chosen = -1;
}

QUORVEX_DOS_WEAK short _setfont(const char* options) {
    if (!registered || !options) return -1;
    int face = -1, number = -1, h = 0, w = 0;
    bool fixed = false, best = false, named = false;
    std::string name;
    for (const char* p = options; *p;) {
        const char o = char(std::tolower(static_cast<unsigned char>(*p++)));
        if (o == 't' && *p == '\'') {
            const char* end = std::strchr(p + 1, '\'');
            if (!end) return -1;
            name.assign(p + 1, end);
            named = true;
            p = end + 1;
        } else if (o == 'h' || o == 'w' || o == 'n') {
            char* end;
            const long v = std::strtol(p, &end, 10);
            p = end;
            (o == 'h' ? h : o == 'w' ? w : number) = int(v);
        } else if (o == 'f') {
            fixed = true;
        } else if (o == 'b') {
            best = true;
        }
        // 'p', 'v', 'r' and spaces change nothing: every face is proportional and stroked here.
    }
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (number >= 1 && number <= face_count) face = number - 1;
    for (int i = 0; face < 0 && named && i < face_count; ++i)
        if (name == faces[i].name) face = i;
    if (face < 0 && fixed) face = 0;
    if (face < 0) {
        if (!best && (named || number >= 0)) return -1;  // asked for a face that is not there
        face = 0;
    }
    chosen = face;
    height = h > 0 ? h : 16;
    width = w > 0 ? w : 0;
    return short(face);
}

QUORVEX_DOS_WEAK short _getfontinfo(struct _fontinfo* info) {
    if (chosen < 0 || !info) return -1;
    std::memset(info, 0, sizeof *info);
    const StrokeFont& f = stroke(chosen);
    info->type = 1;
    info->pixheight = height;
    info->ascent = int(std::lround(double(f.baseline - f.cap_top) * height / units_high(chosen)));
    info->avgwidth = width > 0 ? width : int(std::lround(height * mean_advance(chosen) / units_high(chosen)));
    info->pixwidth = faces[chosen].fixed ? info->avgwidth : 0;
    std::snprintf(info->filename, sizeof info->filename, "%s", faces[chosen].file);
    std::snprintf(info->facename, sizeof info->facename, "%s", faces[chosen].name);
    return 0;
}

QUORVEX_DOS_WEAK short _getgtextextent(const char* text) {
    if (chosen < 0 || !text) return -1;
    BgiState saved;
    enter(saved);
    const int w = bgi_text_width(text);
    leave(saved);
    return short(w);
}

QUORVEX_DOS_WEAK void _outgtext(const char* text) {
    if (chosen < 0 || !text || !bgi.initialised) return;
    BgiState saved;
    enter(saved);
    const int w = bgi_text_width(text);
    bgi_outtextxy(bgi.cp_x, bgi.cp_y, text);
    leave(saved);
    // The position moves on along the text's direction.
    if (bgi.direction == VERT_DIR || (vector_x == 0 && vector_y > 0)) bgi.cp_y -= w;
    else bgi.cp_x += w;
}

QUORVEX_DOS_WEAK struct xycoord _setgtextvector(short x, short y) {
    const xycoord old = {short(vector_x), short(vector_y)};
    if (x == 0 && y == 0) return old;
    vector_x = x > 0 ? 1 : x < 0 ? -1 : 0;
    vector_y = vector_x ? 0 : y > 0 ? 1 : -1;
    return old;
}
