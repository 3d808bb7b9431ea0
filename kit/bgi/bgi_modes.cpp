// The BGI's drivers and modes on the VGA: initgraph, detectgraph, the mode
// queries, the text mode and back. The CGA, MCGA, EGA, EGA64 and VGA
// drivers' modes are the VGA's own BIOS modes; the drivers of other
// hardware find none (grNotDetected), as Borland's did on a VGA.
#include <cstdio>

#include "../weak.h"
#include "bgi_state.h"
#include "pc.h"

BgiState bgi;

namespace {

// Every mode the built-in drivers have, as getmoderange counts them.
constexpr BgiMode modes[] = {
    {CGA, CGAC0, 0x04, 4, 1, 0, 8333, 10000, "320 x 200 CGA C0"},
    {CGA, CGAC1, 0x04, 4, 1, 1, 8333, 10000, "320 x 200 CGA C1"},
    {CGA, CGAC2, 0x04, 4, 1, 2, 8333, 10000, "320 x 200 CGA C2"},
    {CGA, CGAC3, 0x04, 4, 1, 3, 8333, 10000, "320 x 200 CGA C3"},
    {CGA, CGAHI, 0x06, 2, 1, -1, 4167, 10000, "640 x 200 CGA"},
    {MCGA, MCGAC0, 0x04, 4, 1, 0, 8333, 10000, "320 x 200 MCGA C0"},
    {MCGA, MCGAC1, 0x04, 4, 1, 1, 8333, 10000, "320 x 200 MCGA C1"},
    {MCGA, MCGAC2, 0x04, 4, 1, 2, 8333, 10000, "320 x 200 MCGA C2"},
    {MCGA, MCGAC3, 0x04, 4, 1, 3, 8333, 10000, "320 x 200 MCGA C3"},
    {MCGA, MCGAMED, 0x06, 2, 1, -1, 4167, 10000, "640 x 200 MCGA"},
    {MCGA, MCGAHI, 0x11, 2, 1, -1, 10000, 10000, "640 x 480 MCGA"},
    {EGA, EGALO, 0x0E, 16, 4, -1, 4167, 10000, "640 x 200 EGA"},
    {EGA, EGAHI, 0x10, 16, 2, -1, 7750, 10000, "640 x 350 EGA"},
    {EGA64, EGA64LO, 0x0E, 16, 1, -1, 4167, 10000, "640 x 200 EGA"},
    {EGA64, EGA64HI, 0x10, 4, 1, -1, 7750, 10000, "640 x 350 EGA"},
    {VGA, VGALO, 0x0E, 16, 4, -1, 4167, 10000, "640 x 200 VGA"},
    {VGA, VGAMED, 0x10, 16, 2, -1, 7750, 10000, "640 x 350 VGA"},
    {VGA, VGAHI, 0x12, 16, 1, -1, 10000, 10000, "640 x 480 VGA"},
};

const BgiMode* find_mode(int driver, int mode) {
    for (const BgiMode& m : modes)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

// The lowest and highest mode of a built-in driver; false for the others.
bool mode_range(int driver, int& lo, int& hi) {
    bool any = false;
    for (const BgiMode& m : modes) {
        if (m.driver != driver) continue;
        if (!any || m.mode < lo) lo = m.mode;
        if (!any || m.mode > hi) hi = m.mode;
        any = true;
    }
    return any;
}

// Drivers of hardware the PC has not got: known names, no screen.
bool absent_hardware(int driver) {
    return driver == EGAMONO || driver == IBM8514 || driver == HERCMONO || driver == ATT400 || driver == PC3270;
}

constexpr int first_user_driver = 11;  // installuserdriver's numbers start after PC3270
constexpr int max_user_drivers = 10;

void bios_mode_set(uint8_t mode) { bgi_video(0x00, mode); }

// Sets the BGI mode `m`: the BIOS mode, the defaults, the cleared screen.
void enter(const BgiMode& m) {
    bios_mode_set(m.bios_mode);
    const VgaModeInfo info = vga_mode_info();
    bgi.mode = &m;
    bgi.width = info.width;
    bgi.height = info.height;
    bgi.initialised = true;
    bgi.active_page = bgi.visual_page = 0;
    vga_set_visual_page(0);
    bgi_defaults();
}

// graph.h's modes, which are the BIOS's: drawn like the BGI's, driver -1.
constexpr BgiMode bios_modes[] = {
    {-1, 0x04, 0x04, 4, 1, -1, 8333, 10000, "320 x 200 x 4"},     {-1, 0x05, 0x05, 4, 1, -1, 8333, 10000, "320 x 200 x 4"},
    {-1, 0x06, 0x06, 2, 1, -1, 4167, 10000, "640 x 200 x 2"},     {-1, 0x0D, 0x0D, 16, 8, -1, 8333, 10000, "320 x 200 x 16"},
    {-1, 0x0E, 0x0E, 16, 4, -1, 4167, 10000, "640 x 200 x 16"},   {-1, 0x10, 0x10, 16, 2, -1, 7750, 10000, "640 x 350 x 16"},
    {-1, 0x11, 0x11, 2, 1, -1, 10000, 10000, "640 x 480 x 2"},    {-1, 0x12, 0x12, 16, 1, -1, 10000, 10000, "640 x 480 x 16"},
    {-1, 0x13, 0x13, 256, 1, -1, 8333, 10000, "320 x 200 x 256"},
};

}  // namespace

bool bgi_adopt_bios_mode(uint8_t bios_mode) {
    bgi.initialised = false;
    bgi.mode = nullptr;
    for (const BgiMode& m : bios_modes) {
        if (m.bios_mode != bios_mode) continue;
        const VgaModeInfo info = vga_mode_info();
        bgi.mode = &m;
        bgi.width = info.width;
        bgi.height = info.height;
        bgi.initialised = true;
        bgi.active_page = bgi.visual_page = 0;
        bgi_defaults();
        return true;
    }
    return false;
}

Regs bgi_video(uint8_t ah, uint8_t al, uint16_t bx, uint16_t cx, uint16_t dx) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x10, &r, &r);
    return r;
}

void bgi_cga_palette(int which, int background) {
    bgi_video(0x0B, 0, uint16_t(0x0100 | (which & 1)));
    bgi_video(0x0B, 0, uint16_t((background & 0x0F) | (which < 2 ? 0x10 : 0)));
}

bool bgi_ready() {
    if (bgi.initialised) return true;
    bgi.error = grNoInitGraph;
    return false;
}

void bgi_reapply_cga_palette() {
    if (bgi.mode && bgi.mode->cga_palette >= 0) bgi_cga_palette(bgi.mode->cga_palette, bgi.bkcolour);
}

void bgi_detect(int* graphdriver, int* graphmode) {
    // The PC's adapter is a VGA with a colour display.
    if (graphdriver) *graphdriver = VGA;
    if (graphmode) *graphmode = VGAHI;
    bgi.error = grOk;
}

QUORVEX_DOS_WEAK void detectgraph(int* graphdriver, int* graphmode) { bgi_detect(graphdriver, graphmode); }

QUORVEX_DOS_WEAK void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    (void)pathtodriver;  // every driver is built in: no file is read
    int driver = graphdriver ? *graphdriver : DETECT;
    int mode = graphmode ? *graphmode : 0;
    if (driver == DETECT) {
        bgi_detect(&driver, &mode);
        if (graphmode) *graphmode = mode;
    }
    int result = grOk;
    const BgiMode* m = nullptr;
    if (absent_hardware(driver)) {
        result = grNotDetected;
    } else if (driver >= first_user_driver && driver < first_user_driver + bgi.user_drivers) {
        result = grFileNotFound;  // a .BGI file of the user's: not loadable here
    } else if (driver < DETECT || driver > PC3270) {
        result = grInvalidDriver;
    } else if (!(m = find_mode(driver, mode))) {
        result = grInvalidMode;
    }
    if (result != grOk) {
        bgi.error = result;
        if (graphdriver) *graphdriver = result;
        return;
    }
    if (!bgi.initialised) {
        // The graphics buffer, through the program's _graphgetmem if it
        // has one, as Borland's library took it at initgraph.
        bgi.buffer_size = bgi_buffer_size();
        bgi.buffer = _graphgetmem(bgi.buffer_size);
        if (!bgi.buffer) {
            bgi.error = grNoLoadMem;
            if (graphdriver) *graphdriver = grNoLoadMem;
            return;
        }
        bgi.text_mode = pc_peekb(0x40, 0x49);
    }
    enter(*m);
    if (graphdriver) *graphdriver = driver;
    bgi.error = grOk;
}

QUORVEX_DOS_WEAK void closegraph(void) {
    if (!bgi.initialised) return;
    bios_mode_set(uint8_t(bgi.text_mode < 0 ? 3 : bgi.text_mode));
    if (bgi.buffer) _graphfreemem(bgi.buffer, bgi.buffer_size);
    bgi.buffer = nullptr;
    bgi.initialised = false;
    bgi.mode = nullptr;
    bgi.error = grOk;
}

QUORVEX_DOS_WEAK void restorecrtmode(void) {
    if (!bgi_ready()) return;
    bios_mode_set(uint8_t(bgi.text_mode < 0 ? 3 : bgi.text_mode));
}

QUORVEX_DOS_WEAK void setgraphmode(int mode) {
    if (!bgi_ready()) return;
    const BgiMode* m = find_mode(bgi.mode->driver, mode);
    if (!m) {
        bgi.error = grInvalidMode;
        return;
    }
    enter(*m);
}

QUORVEX_DOS_WEAK int getgraphmode(void) {
    if (!bgi_ready()) return grNoInitGraph;
    return bgi.mode->mode;
}

QUORVEX_DOS_WEAK int getmaxmode(void) {
    if (!bgi_ready()) return 0;
    int lo = 0, hi = 0;
    mode_range(bgi.mode->driver, lo, hi);
    return hi;
}

QUORVEX_DOS_WEAK void getmoderange(int graphdriver, int* lomode, int* himode) {
    if (graphdriver == CURRENT_DRIVER) graphdriver = bgi.mode ? bgi.mode->driver : VGA;
    // Drivers of absent hardware still have their modes (the header's).
    int lo = -1, hi = -1;
    if (graphdriver == EGAMONO) lo = hi = EGAMONOHI;
    else if (graphdriver == IBM8514) lo = IBM8514LO, hi = IBM8514HI;
    else if (graphdriver == ATT400) lo = ATT400C0, hi = ATT400HI;
    else if (graphdriver == HERCMONO || graphdriver == PC3270) lo = hi = 0;
    else if (!mode_range(graphdriver, lo, hi)) {
        lo = hi = -1;
        bgi.error = grInvalidDriver;
    }
    if (lomode) *lomode = lo;
    if (himode) *himode = hi;
}

QUORVEX_DOS_WEAK char* getdrivername(void) {
    static char name[8];
    const int d = bgi.mode ? bgi.mode->driver : VGA;
    std::snprintf(name, sizeof name, "%s", d == CGA || d == MCGA ? "CGA" : "EGAVGA");
    return name;
}

QUORVEX_DOS_WEAK char* getmodename(int mode_number) {
    static char name[24];
    const BgiMode* m = find_mode(bgi.mode ? bgi.mode->driver : VGA, mode_number);
    std::snprintf(name, sizeof name, "%s", m ? m->name : "Invalid Mode");
    return name;
}

QUORVEX_DOS_WEAK int getmaxx(void) { return bgi.initialised ? bgi.width - 1 : 0; }
QUORVEX_DOS_WEAK int getmaxy(void) { return bgi.initialised ? bgi.height - 1 : 0; }
QUORVEX_DOS_WEAK int getmaxcolor(void) { return bgi_max_colour(); }

QUORVEX_DOS_WEAK void getaspectratio(int* xasp, int* yasp) {
    if (xasp) *xasp = bgi.xasp;
    if (yasp) *yasp = bgi.yasp;
}

QUORVEX_DOS_WEAK void setaspectratio(int xasp, int yasp) {
    if (xasp <= 0 || yasp <= 0) return;
    bgi.xasp = xasp;
    bgi.yasp = yasp;
}

// Whether the mode in use has page `page` (grError recorded when not).
static bool page_exists(int page) {
    if (!bgi_ready()) return false;
    if (page >= 0 && page < bgi.mode->pages) return true;
    bgi.error = grError;
    return false;
}

QUORVEX_DOS_WEAK void setactivepage(int page) {
    if (page_exists(page)) bgi.active_page = page;
}

QUORVEX_DOS_WEAK void setvisualpage(int page) {
    if (!page_exists(page)) return;
    bgi.visual_page = page;
    vga_set_visual_page(page);
}

QUORVEX_DOS_WEAK int installuserdriver(const char* name, int (*detect)(void)) {
    (void)detect;
    if (!name || !*name) return grInvalidDriver;
    if (bgi.user_drivers >= max_user_drivers) return grError;
    return first_user_driver + bgi.user_drivers++;
}
