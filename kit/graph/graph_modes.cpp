// Microsoft C's video modes: _setvideomode through int 10h, the
// configuration _getvideoconfig reports, display pages.
#include "../bgi/bgi_state.h"
#include "../weak.h"
#include "graph_state.h"
#include "pc.h"

namespace {

uint8_t bios_mode() { return uint8_t(pc_peekb(0x40, 0x49) & 0x7F); }

// Whether `mode` is one the VGA has: the text modes 0-3 and its graphics modes.
bool vga_has(int mode) {
    switch (mode) {
    case _TEXTBW40: case _TEXTC40: case _TEXTBW80: case _TEXTC80:
    case _MRES4COLOR: case _MRESNOCOLOR: case _HRESBW: case _MRES16COLOR: case _HRES16COLOR:
    case _ERESCOLOR: case _VRES2COLOR: case _VRES16COLOR: case _MRES256COLOR:
        return true;
    default:
        return false;  // monochrome, Hercules and Olivetti modes
    }
}

short text_page = 0;  // the text modes' active page (int 10h's BH)

}  // namespace

bool graph_in_graphics() { return vga_mode_info().layout != VgaLayout::text; }
int graph_columns() { return pc_peekw(0x40, 0x4A); }
int graph_rows() { return pc_peekb(0x40, 0x84) + 1; }

QUORVEX_DOS_WEAK short _setvideomode(short mode) {
    graph_text_start();
    if (mode == _DEFAULTMODE) mode = short(graph_text.startup_mode);
    else if (mode == _MAXRESMODE) mode = _VRES16COLOR;
    else if (mode == _MAXCOLORMODE) mode = _MRES256COLOR;
    if (!vga_has(mode)) return 0;
    bgi_video(0x00, uint8_t(mode));
    if (bios_mode() != mode) return 0;
    text_page = 0;
    if (!bgi_adopt_bios_mode(uint8_t(mode))) bgi.error = grOk;  // a text mode: no drawing
    graph_text_reset();
    return short(graph_rows());
}

QUORVEX_DOS_WEAK short _setvideomoderows(short mode, short rows) {
    if (!_setvideomode(mode)) return 0;
    if (mode <= _TEXTC80 && rows != 25) return _settextrows(rows);
    return short(graph_rows());
}

QUORVEX_DOS_WEAK struct videoconfig* _getvideoconfig(struct videoconfig* config) {
    static videoconfig mine;
    videoconfig* c = config ? config : &mine;
    graph_text_start();
    const VgaModeInfo info = vga_mode_info();
    c->numxpixels = short(info.width);
    c->numypixels = short(info.height);
    c->numtextcols = short(graph_columns());
    c->numtextrows = short(graph_rows());
    const bool text = info.layout == VgaLayout::text;
    c->numcolors = short(text ? (bios_mode() == _TEXTBW40 || bios_mode() == _TEXTBW80 ? 16 : 32) : info.colours);
    c->bitsperpixel = short(text ? 0 : info.colours == 256 ? 8 : info.colours == 16 ? 4 : info.colours == 4 ? 2 : 1);
    c->numvideopages = short(text ? 8 : info.pages);
    c->mode = short(bios_mode());
    c->adapter = _VGA;
    c->monitor = _ANALOGCOLOR;
    c->memory = 256;
    return c;
}

QUORVEX_DOS_WEAK short _setactivepage(short page) {
    if (graph_in_graphics()) {
        if (!bgi.mode || page < 0 || page >= bgi.mode->pages) return -1;
        const short old = short(bgi.active_page);
        bgi.active_page = page;
        return old;
    }
    if (page < 0 || page > 7) return -1;
    const short old = text_page;
    text_page = page;
    return old;
}

QUORVEX_DOS_WEAK short _getactivepage(void) { return graph_in_graphics() ? short(bgi.active_page) : text_page; }

QUORVEX_DOS_WEAK short _setvisualpage(short page) {
    const short old = _getvisualpage();
    if (graph_in_graphics()) {
        if (!bgi.mode || page < 0 || page >= bgi.mode->pages) return -1;
        bgi.visual_page = page;
        vga_set_visual_page(page);
        return old;
    }
    if (page < 0 || page > 7) return -1;
    bgi_video(0x05, uint8_t(page));
    return old;
}

QUORVEX_DOS_WEAK short _getvisualpage(void) {
    return graph_in_graphics() ? short(bgi.visual_page) : short(pc_peekb(0x40, 0x62));
}

// The text page graph.h's text output writes to.
short graph_text_page() { return graph_in_graphics() ? short(bgi.active_page) : text_page; }
