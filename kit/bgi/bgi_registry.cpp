// The drivers and fonts a program links in (registerbgidriver(EGAVGA_driver),
// registerbgifont(triplex_font)), the fill buffer and the library's memory.
// Every driver and font is built in: the linked names only say which one a
// program meant, so registering one gives its number, as Borland's did.
#include <cstdlib>

#include "../weak.h"
#include "bgi_state.h"

// The linked-in drivers and fonts: names to register, no code of their own
// (the drawing is built in).
QUORVEX_DOS_WEAK void CGA_driver(void) {}
QUORVEX_DOS_WEAK void EGAVGA_driver(void) {}
QUORVEX_DOS_WEAK void IBM8514_driver(void) {}
QUORVEX_DOS_WEAK void Herc_driver(void) {}
QUORVEX_DOS_WEAK void ATT_driver(void) {}
QUORVEX_DOS_WEAK void PC3270_driver(void) {}
QUORVEX_DOS_WEAK void triplex_font(void) {}
QUORVEX_DOS_WEAK void small_font(void) {}
QUORVEX_DOS_WEAK void sansserif_font(void) {}
QUORVEX_DOS_WEAK void gothic_font(void) {}
QUORVEX_DOS_WEAK void script_font(void) {}
QUORVEX_DOS_WEAK void simplex_font(void) {}
QUORVEX_DOS_WEAK void triplex_scr_font(void) {}
QUORVEX_DOS_WEAK void complex_font(void) {}
QUORVEX_DOS_WEAK void european_font(void) {}
QUORVEX_DOS_WEAK void bold_font(void) {}
// The far variants (the .OBJ files BGIOBJ /F made): data, not code.
extern "C" {
int CGA_driver_far[1], EGAVGA_driver_far[1], IBM8514_driver_far[1], Herc_driver_far[1], ATT_driver_far[1],
    PC3270_driver_far[1];
int triplex_font_far[1], small_font_far[1], sansserif_font_far[1], gothic_font_far[1], script_font_far[1],
    simplex_font_far[1], triplex_scr_font_far[1], complex_font_far[1], european_font_far[1], bold_font_far[1];
}

namespace {

struct Linked {
    void (*code)(void);
    int* data;
    int number;
};

const Linked drivers[] = {
    {CGA_driver, CGA_driver_far, CGA},          {EGAVGA_driver, EGAVGA_driver_far, EGA},
    {IBM8514_driver, IBM8514_driver_far, IBM8514}, {Herc_driver, Herc_driver_far, HERCMONO},
    {ATT_driver, ATT_driver_far, ATT400},       {PC3270_driver, PC3270_driver_far, PC3270},
};

const Linked fonts[] = {
    {triplex_font, triplex_font_far, TRIPLEX_FONT},     {small_font, small_font_far, SMALL_FONT},
    {sansserif_font, sansserif_font_far, SANS_SERIF_FONT}, {gothic_font, gothic_font_far, GOTHIC_FONT},
    {script_font, script_font_far, SCRIPT_FONT},        {simplex_font, simplex_font_far, SIMPLEX_FONT},
    {triplex_scr_font, triplex_scr_font_far, TRIPLEX_SCR_FONT}, {complex_font, complex_font_far, COMPLEX_FONT},
    {european_font, european_font_far, EUROPEAN_FONT},  {bold_font, bold_font_far, BOLD_FONT},
};

template <size_t N>
int lookup(const Linked (&table)[N], void (*code)(void), const void* data, int refused) {
    for (const Linked& l : table)
        if ((code && l.code == code) || (data && l.data == data)) return l.number;
    bgi.error = refused;
    return refused;
}

unsigned graph_buffer = 4096;  // Borland's default fill buffer

}  // namespace

QUORVEX_DOS_WEAK int registerbgidriver(void (*driver)(void)) { return lookup(drivers, driver, nullptr, grInvalidDriver); }
QUORVEX_DOS_WEAK int registerfarbgidriver(void* driver) { return lookup(drivers, nullptr, driver, grInvalidDriver); }
QUORVEX_DOS_WEAK int registerbgifont(void (*font)(void)) { return lookup(fonts, font, nullptr, grInvalidFont); }
QUORVEX_DOS_WEAK int registerfarbgifont(void* font) { return lookup(fonts, nullptr, font, grInvalidFont); }

unsigned bgi_buffer_size() { return graph_buffer; }

QUORVEX_DOS_WEAK unsigned setgraphbufsize(unsigned bufsize) {
    const unsigned old = graph_buffer;
    graph_buffer = bufsize;
    return old;
}

QUORVEX_DOS_WEAK void* _graphgetmem(unsigned size) { return std::malloc(size ? size : 1); }
QUORVEX_DOS_WEAK void _graphfreemem(void* ptr, unsigned size) {
    (void)size;
    std::free(ptr);
}
