// Colours and palettes: the drawing colour, the background, the EGA/VGA
// palette registers and the VGA's DAC, as the BGI drivers set them.
#include "../weak.h"
#include "bgi_state.h"
#include "pc.h"

namespace {

// The EGA's default 16 colours as palette values (colour 6 is brown, 20).
constexpr signed char ega_palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The EGA and VGA modes (0Dh and up) colour through the palette
// registers; the CGA's modes 04h-06h through the CGA colour register.
bool palette_registers() { return bgi.mode && bgi.mode->bios_mode >= 0x0D; }
bool cga_four_colours() { return bgi.mode && bgi.mode->cga_palette >= 0; }

// Palette register `index` takes `value` through int 10h 1000h.
void palette_register(int index, int value) { vga_set_palette_register(uint8_t(index), uint8_t(value & 0x3F)); }

// CGA modes: the background (and in 640 x 200 the colour on it) through int 10h 0Bh.
void cga_background(int colour) { bgi_video(0x0B, 0, uint16_t(colour & 0x0F)); }

}  // namespace

palettetype bgi_default_palette(const BgiMode& m) {
    palettetype p{};
    p.size = uint8_t(m.colours >= 16 ? 16 : m.colours);
    for (int i = 0; i < p.size; ++i) p.colors[i] = m.colours >= 16 || m.colours == 4 ? ega_palette[i] : static_cast<signed char>(i ? 63 : 0);
    if (m.cga_palette >= 0) {
        for (int i = 0; i < 4; ++i) p.colors[i] = static_cast<signed char>(i);
    }
    return p;
}

QUORVEX_DOS_WEAK void setcolor(int color) {
    if (!bgi.initialised) return;
    bgi.colour = color < 0 ? 0 : color > bgi_max_colour() ? bgi_max_colour() : color;
}

QUORVEX_DOS_WEAK int getcolor(void) { return bgi.colour; }

void bgi_set_palette(int colornum, int color) {
    if (!bgi_ready()) return;
    if (colornum < 0 || colornum >= bgi.palette.size) {
        bgi.error = grError;
        return;
    }
    bgi.palette.colors[colornum] = static_cast<signed char>(color);
    if (palette_registers()) {
        palette_register(colornum, color);
    } else if (colornum == 0) {
        bgi.bkcolour = color;
        if (cga_four_colours()) bgi_reapply_cga_palette();
        else cga_background(color);
    }
}

QUORVEX_DOS_WEAK void setpalette(int colornum, int color) { bgi_set_palette(colornum, color); }

void bgi_set_all_palette(const struct palettetype* palette) {
    if (!bgi_ready() || !palette) return;
    bgi.palette.size = bgi_default_palette(*bgi.mode).size;
    for (int i = 0; i < palette->size && i < bgi.palette.size; ++i) {
        if (palette->colors[i] >= 0) bgi_set_palette(i, palette->colors[i]);  // -1 leaves an entry alone
    }
}

QUORVEX_DOS_WEAK void setallpalette(const struct palettetype* palette) { bgi_set_all_palette(palette); }

QUORVEX_DOS_WEAK void getpalette(struct palettetype* palette) {
    if (palette) *palette = bgi.palette;
}

QUORVEX_DOS_WEAK struct palettetype* getdefaultpalette(void) {
    static palettetype p;
    p = bgi.mode ? bgi_default_palette(*bgi.mode) : palettetype{};
    return &p;
}

QUORVEX_DOS_WEAK int getpalettesize(void) { return bgi.mode ? bgi_default_palette(*bgi.mode).size : 0; }

QUORVEX_DOS_WEAK void setbkcolor(int color) {
    if (!bgi_ready()) return;
    if (color < 0 || color > 15) {
        bgi.error = grError;
        return;
    }
    bgi.bkcolour = color;
    if (palette_registers()) {
        // The background is palette entry 0, given the colour `color` names.
        bgi.palette.colors[0] = ega_palette[color];
        palette_register(0, ega_palette[color]);
    } else {
        bgi_set_palette(0, color);
        bgi.bkcolour = color;
    }
}

QUORVEX_DOS_WEAK int getbkcolor(void) { return bgi.bkcolour; }

QUORVEX_DOS_WEAK void setrgbpalette(int colornum, int red, int green, int blue) {
    if (!bgi_ready()) return;
    // The six high bits of each byte, as the VGA driver loads the DAC.
    vga_set_dac(uint8_t(colornum), uint8_t((red & 0xFF) >> 2), uint8_t((green & 0xFF) >> 2), uint8_t((blue & 0xFF) >> 2));
}
