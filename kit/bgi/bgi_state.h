// The BGI's state between calls, as Borland's graphics library kept it:
// the driver and mode, the viewport, the current position, colours, line,
// fill and text settings, the palette; and the drawing primitives every
// family of routines shares (clipped pixels and spans on the active page).
//
// Everything is constant-initialised: no global waits for a constructor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics.h"
#include "pc.h"
#include "vga.h"

// One mode of one driver: what initgraph sets and reports.
struct BgiMode {
    int driver, mode;     // graphics_drivers, graphics_modes
    uint8_t bios_mode;    // int 10h mode number
    int colours;          // the colours the driver offers (EGA64HI: 4 of mode 10h's 16)
    int pages;            // pages the driver offers
    int cga_palette;      // 0-3 for CGAC0-CGAC3 / MCGAC0-MCGAC3, else -1
    int xasp, yasp;       // the pixel's aspect ratio getaspectratio reports: a 4:3 display's
                          // (10000 * 4/3 * height / width : 10000), 7750 in the EGA's 350 lines
    const char* name;     // getmodename's text
};

struct BgiState {
    bool initialised = false;
    int error = grOk;                 // graphresult's code
    const BgiMode* mode = nullptr;    // the mode in use
    int width = 0, height = 0;        // the screen's pixels
    int text_mode = -1;               // the BIOS mode found at initgraph (restorecrtmode's)
    int active_page = 0, visual_page = 0;
    // The viewport, screen coordinates, and whether drawing is clipped to it.
    int vp_left = 0, vp_top = 0, vp_right = 0, vp_bottom = 0;
    bool vp_clip = true;
    int org_x = 0, org_y = 0;         // where viewport coordinates start (the viewport's corner;
                                      // graph.h moves it on its own with _setvieworg)
    int cp_x = 0, cp_y = 0;           // the current position, viewport coordinates
    int colour = 0, bkcolour = 0;
    // write_mode: COPY_PUT or XOR_PUT (setwritemode); graph.h's _setwritemode
    // also gives OR_PUT, AND_PUT and NOT_PUT (the inverted colour).
    int line_style = SOLID_LINE, thickness = NORM_WIDTH, write_mode = COPY_PUT;
    unsigned user_line = 0xFFFF;      // USERBIT_LINE's pattern
    uint16_t line_pattern = 0xFFFF;   // the pattern lines draw with now
    int fill_style = SOLID_FILL, fill_colour = 0;
    bool fill_transparent = false;    // clear pattern bits leave the screen (graph.h's fill masks)
    uint8_t user_fill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int font = DEFAULT_FONT, direction = HORIZ_DIR, charsize = 1;
    int horiz = LEFT_TEXT, vert = TOP_TEXT;
    int user_mx = 1, user_dx = 1, user_my = 1, user_dy = 1;  // setusercharsize
    int xasp = 10000, yasp = 10000;
    palettetype palette = {};
    arccoordstype arc = {};
    int user_drivers = 0, user_fonts = 0;  // installed by name (none can load)
    void* buffer = nullptr;           // the graphics buffer initgraph took through _graphgetmem
    unsigned buffer_size = 0;
};

extern BgiState bgi;

// False (and the error grNoInitGraph recorded) when graphics are not on.
bool bgi_ready();

// The default palette of the mode in use, as getdefaultpalette gives it.
palettetype bgi_default_palette(const BgiMode& m);

// Resets the settings graphdefaults resets (the mode stays).
void bgi_defaults();

// The highest colour number of the mode in use.
inline int bgi_max_colour() { return bgi.mode ? bgi.mode->colours - 1 : 0; }

// Pixel (x, y) in viewport coordinates takes `colour` with the VGA's op
// (0 replace, 1 AND, 2 OR, 3 XOR), unless the viewport or the screen clips it.
void bgi_plot(int x, int y, int colour, int op = 0);

// Pixels x0..x1 of row y (viewport coordinates, x0 <= x1), clipped.
void bgi_span(int x0, int x1, int y, int colour, int op = 0);

// Pixels x0..x1 of row y in the fill pattern: set bits take the fill
// colour, clear bits the background (colour 0), as Borland's fills did;
// the pattern lies on the screen, so fills side by side meet.
void bgi_pattern_span(int x0, int x1, int y);

// The colour of pixel (x, y) in viewport coordinates (0 off the screen).
int bgi_read(int x, int y);

// Whether (x, y) in viewport coordinates may be drawn.
bool bgi_visible(int x, int y);

// A line in the current style, thickness and write mode (viewport coordinates).
void bgi_line(int x1, int y1, int x2, int y2);

// The 8 rows of fill pattern `style` (USER_FILL: setfillpattern's).
const uint8_t* bgi_fill_rows(int style);

// The CGA palette of a CGAC0-CGAC3 mode again, with the background colour now.
void bgi_reapply_cga_palette();

// The arc of the ellipse with radii a and b about (cx, cy) from angle st to
// en (degrees, anticlockwise from 3 o'clock), in the drawing colour and
// thickness; getarccoords' points follow it.
void bgi_arc(int cx, int cy, double st, double en, int a, int b);

// A slice of that ellipse: filled in the fill pattern when `fill`, then its
// arc and, short of a whole ellipse, its two radii drawn.
void bgi_slice(int cx, int cy, double st, double en, int a, int b, bool fill);

// The inside of the ellipse in the fill pattern (its outline not drawn).
void bgi_fill_ellipse(int x, int y, int a, int b);

// The bytes getimage needs for a block of w x h pixels in the mode in use.
size_t bgi_image_bytes(int w, int h);

// graph.h's graphics modes: the BGI's state takes BIOS mode `bios_mode`,
// set already, as the screen to draw on (no BGI driver of its own: mode
// 13h's 256 colours too), with graph.h's defaults. False in a text mode,
// where drawing then stops as before initgraph.
bool bgi_adopt_bios_mode(uint8_t bios_mode);

// setgraphbufsize's size, what initgraph takes for the graphics buffer.
unsigned bgi_buffer_size();

// The routines behind the public ones the kit's own code draws with: a
// program that defines a routine of the same name (its own rectangle or
// bar, as graph.h's programs may) gets its own, never called by the kit.
void bgi_detect(int* graphdriver, int* graphmode);
void bgi_rectangle(int left, int top, int right, int bottom);
void bgi_drawpoly(int numpoints, const int* polypoints);
void bgi_bar(int left, int top, int right, int bottom);
void bgi_fillpoly(int numpoints, const int* polypoints);
void bgi_floodfill(int x, int y, int border);
void bgi_getimage(int left, int top, int right, int bottom, void* bitmap);
void bgi_putimage(int left, int top, const void* bitmap, int op);
void bgi_set_palette(int colornum, int color);
void bgi_set_all_palette(const palettetype* palette);
void bgi_clear_viewport();
int bgi_text_width(const char* textstring);
void bgi_outtextxy(int x, int y, const char* textstring);

// Interrupt 10h with these registers; the registers it gives back.
Regs bgi_video(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);

// The CGA's 320 x 200 palette `which` (0-3: C0 and C1 bright, C2 and C3
// not, the intensity bit going through the background register) with
// background colour `background`, through int 10h 0Bh.
void bgi_cga_palette(int which, int background);
