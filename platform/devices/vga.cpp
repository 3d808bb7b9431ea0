// The VGA: its graphics modes' memory, the sequencer, graphics controller,
// attribute controller, DAC and CRT controller registers the programs of
// the time programmed, and the pixel calls of vga.h.
//
// Mode 13h's 64000 bytes and the CGA modes' rows lie in the PC's memory
// (A000h and B800h), which programs write through far pointers at host
// speed. The planar modes' four planes are the device's own 256 KiB; the
// CPU reaches them through the A000h window (vga_window.cpp), whose reads
// and writes go through the graphics controller (vga_cpu_access.cpp) as on
// the hardware.
#include "vga.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "bios_data_area.h"
#include "machine.h"
#include "memory_access.h"
#include "vga_device.h"
#include "vga_state.h"
#include "host/host.h"

constinit VgaState vga_state{};

namespace {

constexpr uint32_t graphics_base = 0xA0000;
constexpr uint32_t cga_base = 0xB8000;

// The modes the VGA BIOS sets, with the geometry and page sizes it records.
constexpr VgaModeTable mode_table[] = {
    {0x04, VgaLayout::cga4, 320, 200, 4, 1, 0x4000, 40, 25, 8, 70},
    {0x05, VgaLayout::cga4, 320, 200, 4, 1, 0x4000, 40, 25, 8, 70},
    {0x06, VgaLayout::cga2, 640, 200, 2, 1, 0x4000, 80, 25, 8, 70},
    {0x0D, VgaLayout::planar, 320, 200, 16, 8, 0x2000, 40, 25, 8, 70},
    {0x0E, VgaLayout::planar, 640, 200, 16, 4, 0x4000, 80, 25, 8, 70},
    {0x10, VgaLayout::planar, 640, 350, 16, 2, 0x8000, 80, 25, 14, 70},
    {0x11, VgaLayout::planar, 640, 480, 2, 1, 0xA000, 80, 30, 16, 60},
    {0x12, VgaLayout::planar, 640, 480, 16, 1, 0xA000, 80, 30, 16, 60},
    {0x13, VgaLayout::linear256, 320, 200, 256, 1, 0xFA00, 40, 25, 8, 70},
};

// The EGA's 16 colours as 6-bit palette values (rgbRGB): colour 6 is brown.
constexpr uint8_t ega_default_palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The default 256-colour DAC of mode 13h: the 16 colours, a grey ramp, then
// 24 hues at three saturations and three intensities, then black.
void load_default_dac(VgaState& v) {
    auto put = [&](int i, int r, int g, int b) {
        vga_store(v.dac[i * 3], uint8_t(r));
        vga_store(v.dac[i * 3 + 1], uint8_t(g));
        vga_store(v.dac[i * 3 + 2], uint8_t(b));
    };
    for (int i = 0; i < 16; ++i) {
        const uint8_t e = ega_default_palette[i];
        auto c = [&](int hi, int lo) { return ((e >> hi) & 1) * 42 + ((e >> lo) & 1) * 21; };
        put(i, c(2, 5), c(1, 4), c(0, 3));
    }
    static constexpr int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) put(16 + i, grey[i], grey[i], grey[i]);
    // Each block of 24 walks the hues blue, magenta, red, yellow, green,
    // cyan and back, through five levels between its low and high value.
    static constexpr int levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    for (int block = 0; block < 9; ++block) {
        const int* l = levels[block];
        for (int h = 0; h < 24; ++h) {
            // Position in the six legs of the hue circle, 4 steps each.
            const int leg = h / 4, step = h % 4;
            int r = 0, g = 0, b = 0;
            const int up = l[step], down = l[4 - step], hi = l[4], lo = l[0];
            switch (leg) {
            case 0: r = up; g = lo; b = hi; break;    // blue to magenta
            case 1: r = hi; g = lo; b = down; break;  // magenta to red
            case 2: r = hi; g = up; b = lo; break;    // red to yellow
            case 3: r = down; g = hi; b = lo; break;  // yellow to green
            case 4: r = lo; g = hi; b = up; break;    // green to cyan
            default: r = lo; g = down; b = hi; break; // cyan to blue
            }
            put(32 + block * 24 + h, r, g, b);
        }
    }
    for (int i = 248; i < 256; ++i) put(i, 0, 0, 0);
}

// The first 64 DAC entries as the EGA's 64 colours (rgbRGB: the capital
// bits two thirds, the small ones one third), as the BIOS loads them for
// the 16-colour modes.
void load_ega_dac(VgaState& v) {
    for (int i = 0; i < 64; ++i) {
        auto c = [&](int hi, int lo) { return ((i >> hi) & 1) * 42 + ((i >> lo) & 1) * 21; };
        vga_store(v.dac[i * 3], uint8_t(c(2, 5)));
        vga_store(v.dac[i * 3 + 1], uint8_t(c(1, 4)));
        vga_store(v.dac[i * 3 + 2], uint8_t(c(0, 3)));
    }
}

// The CGA colour register (int 10h 0Bh) and palette select as the
// attribute controller's palette registers show them.
void apply_cga_colours(VgaState& v) {
    const uint8_t mode = vga_load(v.mode);
    const uint8_t reg = v.cga_colour;
    if (mode == 0x06) {
        vga_store(v.attr[0], uint8_t(0));
        vga_store(v.attr[1], ega_default_palette[reg & 0x0F]);
        return;
    }
    const bool bright = reg & 0x10;
    // Palette 0: green, red, brown; palette 1: cyan, magenta, light grey;
    // mode 05h: cyan, red, light grey.
    static constexpr uint8_t colours[3][3] = {{2, 4, 6}, {3, 5, 7}, {3, 4, 7}};
    const int which = mode == 0x05 ? 2 : (v.cga_palette & 1);
    vga_store(v.attr[0], ega_default_palette[reg & 0x0F]);
    for (int i = 0; i < 3; ++i) {
        const uint8_t c = uint8_t(colours[which][i] | (bright ? 8 : 0));
        vga_store(v.attr[1 + i], ega_default_palette[c]);
    }
}

uint8_t combine(uint8_t old, uint8_t value, int op) {
    switch (op & 3) {
    case 1: return uint8_t(old & value);
    case 2: return uint8_t(old | value);
    case 3: return uint8_t(old ^ value);
    default: return value;
    }
}

// The byte and bit of pixel (x, y) in a CGA mode, and the bits a pixel takes.
uint32_t cga_address(const VgaModeTable& t, int x, int y, int& shift, uint8_t& mask) {
    const int bits = t.layout == VgaLayout::cga2 ? 1 : 2;
    const int per_byte = 8 / bits;
    shift = (per_byte - 1 - x % per_byte) * bits;
    mask = uint8_t(((1 << bits) - 1) << shift);
    return cga_base + uint32_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / per_byte);
}

bool clipped(const VgaModeTable* t, int x, int y, int page) {
    return !t || x < 0 || y < 0 || x >= t->width || y >= t->height || page < 0 || page >= t->pages;
}

// The planar byte offset of pixel (x, y) of page `page`.
uint32_t planar_offset(const VgaModeTable& t, int x, int y, int page) {
    return uint32_t(page) * t.page_bytes + uint32_t(y) * uint32_t(t.width / 8) + uint32_t(x / 8);
}

// Bits `mask` of the byte at `off` in each plane take the colour's bit of
// that plane, combined by op.
void planar_write_bits(VgaState& v, uint32_t off, uint8_t mask, uint8_t colour, int op) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = v.planes[p][off];
        const uint8_t old = vga_load(b);
        const uint8_t bits = (colour >> p) & 1 ? mask : 0;
        uint8_t now;
        switch (op & 3) {
        case 1: now = uint8_t(old & (bits | uint8_t(~mask))); break;
        case 2: now = uint8_t(old | bits); break;
        case 3: now = uint8_t(old ^ bits); break;
        default: now = uint8_t((old & ~mask) | bits); break;
        }
        if (now != old) vga_store(b, now);
    }
}

uint8_t reduce(const VgaModeTable& t, uint8_t colour) { return uint8_t(colour & (t.colours - 1)); }

void write_pixel_locked(const VgaModeTable& t, int x, int y, uint8_t colour, int page, int op) {
    colour = reduce(t, colour);
    switch (t.layout) {
    case VgaLayout::linear256: {
        const uint32_t at = graphics_base + uint32_t(y * t.width + x);
        pcmem::write_byte(at, combine(pcmem::read_byte(at), colour, op));
        break;
    }
    case VgaLayout::cga2:
    case VgaLayout::cga4: {
        int shift;
        uint8_t mask;
        const uint32_t at = cga_address(t, x, y, shift, mask);
        const uint8_t old = pcmem::read_byte(at);
        const uint8_t field = uint8_t((old & mask) >> shift);
        pcmem::write_byte(at, uint8_t((old & ~mask) | ((combine(field, colour, op) << shift) & mask)));
        break;
    }
    case VgaLayout::planar:
        planar_write_bits(vga_state, planar_offset(t, x, y, page), uint8_t(0x80 >> (x & 7)), colour, op);
        break;
    case VgaLayout::text: break;
    }
}

uint8_t read_pixel_locked(const VgaModeTable& t, int x, int y, int page) {
    switch (t.layout) {
    case VgaLayout::linear256:
        return pcmem::read_byte(graphics_base + uint32_t(y * t.width + x));
    case VgaLayout::cga2:
    case VgaLayout::cga4: {
        int shift;
        uint8_t mask;
        const uint32_t at = cga_address(t, x, y, shift, mask);
        return uint8_t((pcmem::read_byte(at) & mask) >> shift);
    }
    case VgaLayout::planar: {
        const uint32_t off = planar_offset(t, x, y, page);
        const int bit = 7 - (x & 7);
        uint8_t c = 0;
        for (int p = 0; p < 4; ++p) c = uint8_t(c | ((vga_load(vga_state.planes[p][off]) >> bit) & 1) << p);
        return reduce(t, c);
    }
    case VgaLayout::text: break;
    }
    return 0;
}

const VgaModeTable* current_table() { return vga_graphics_mode(vga_load(vga_state.mode)); }

// Microseconds on the clock the beam follows: the host's steady clock on a
// host that runs in real time; headless, the virtual clock plus the time
// the program's polls of the status register stood for.
int64_t beam_time_us(Machine& m) {
    if (m.host->waits_in_real_time())
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return m.host->clock_peek_ms() * 1000 + vga_state.polled_us;
}

// Input status register 1: bit 3 in the vertical retrace, bit 0 while the
// display is blank (either retrace). 70 Hz modes have 449 lines, 400 of
// them shown; 60 Hz modes 525 lines, 480 shown; the retrace starts 12 lines
// (10 at 60 Hz) after the last shown line and lasts two lines.
uint8_t input_status(Machine& m) {
    const VgaModeTable* t = current_table();
    const bool sixty = t && t->refresh_hz == 60;
    const int total = sixty ? 525 : 449, shown = sixty ? 480 : 400, retrace = shown + (sixty ? 10 : 12);
    const int64_t frame_us = 1000000 / (sixty ? 60 : 70);
    const int64_t now = beam_time_us(m);
    const int64_t in_frame = ((now % frame_us) + frame_us) % frame_us;
    const int64_t line_x1000 = in_frame * total * 1000 / frame_us;
    const int line = int(line_x1000 / 1000);
    const bool horizontal_blank = line_x1000 % 1000 >= 800;
    uint8_t status = 0;
    if (line >= retrace && line < retrace + 2) status |= 0x08;
    if (line >= shown || horizontal_blank) status |= 0x01;
    // Headless, each poll stands for a little time, so a wait for the
    // retrace ends on the virtual clock.
    if (!m.host->waits_in_real_time()) vga_state.polled_us += 20;
    return status;
}

}  // namespace

namespace {

// Each of the 128 mode numbers to its table, or null for a text mode: the
// mouse driver and the BIOS ask at every call.
struct ModeIndex {
    const VgaModeTable* of[128] = {};
    constexpr ModeIndex() {
        for (const VgaModeTable& t : mode_table) of[t.mode & 0x7F] = &t;
    }
};
constexpr ModeIndex mode_index;

}  // namespace

const VgaModeTable* vga_graphics_mode(uint8_t mode) { return mode_index.of[mode & 0x7F]; }

bool vga_in_graphics() { return current_table() != nullptr; }

void vga_boot(Machine& m) {
    std::lock_guard<PcLock> hold(pc_lock());
    vga_state.polled_us = 0;
    vga_mode_set(m, 3, false);
}

void vga_mode_set(Machine& m, uint8_t mode, bool keep_memory) {
    (void)m;
    VgaState& v = vga_state;
    const VgaModeTable* t = vga_graphics_mode(mode);
    vga_window_close();
    vga_store(v.mode, uint8_t(mode & 0x7F));
    std::memset(v.seq, 0, sizeof v.seq);
    std::memset(v.gc, 0, sizeof v.gc);
    v.seq[1] = t && t->width == 320 ? 0x09 : 0x01;  // clocking: dot clock halved in the 320-wide modes
    v.seq[2] = 0x0F;
    v.seq[4] = !t ? 0x02 : t->layout == VgaLayout::linear256 ? 0x0E : 0x06;
    v.gc[5] = t && t->layout == VgaLayout::linear256 ? 0x40 : t && t->layout != VgaLayout::planar ? 0x30 : 0x00;
    v.gc[6] = !t ? 0x0E : t->layout == VgaLayout::planar || t->layout == VgaLayout::linear256 ? 0x05 : 0x0F;
    v.gc[7] = 0x0F;
    v.gc[8] = 0xFF;
    std::memset(v.latch, 0, sizeof v.latch);
    v.attr_flip = false;
    v.attr_index = 0x20;
    v.dac_write = v.dac_read = v.dac_component = 0;
    v.dac_reading = false;
    vga_store(v.pel_mask, uint8_t(0xFF));
    std::memset(v.crtc, 0, sizeof v.crtc);
    v.crtc_index = 0;
    vga_store(v.start_address, uint16_t(0));
    load_default_dac(v);
    if (!t || t->layout != VgaLayout::linear256) load_ega_dac(v);
    for (int i = 0; i < 16; ++i)
        vga_store(v.attr[i], t && t->layout == VgaLayout::linear256 ? uint8_t(i) : ega_default_palette[i]);
    vga_store(v.attr[0x10], uint8_t(!t ? 0x0C : t->layout == VgaLayout::linear256 ? 0x41 : 0x01));
    vga_store(v.attr[0x11], uint8_t(0));
    vga_store(v.attr[0x12], uint8_t(t && t->colours == 2 && t->layout == VgaLayout::planar ? 0x01 : 0x0F));
    vga_store(v.attr[0x13], uint8_t(0));
    vga_store(v.attr[0x14], uint8_t(0));
    if (t && t->colours == 2 && t->layout == VgaLayout::planar) vga_store(v.attr[1], uint8_t(0x3F));
    if (t && (t->layout == VgaLayout::cga2 || t->layout == VgaLayout::cga4)) {
        // Modes 04h and 05h start with the bright palette 1; mode 06h white on black.
        v.cga_palette = 1;
        v.cga_colour = t->layout == VgaLayout::cga2 ? 0x0F : 0x10;
        apply_cga_colours(v);
    }
    if (!keep_memory && t) {
        switch (t->layout) {
        case VgaLayout::planar:
            for (auto& plane : v.planes)
                for (uint8_t& b : plane) vga_store(b, uint8_t(0));
            break;
        case VgaLayout::linear256: pcmem::fill(graphics_base, 0, 0x10000); break;
        default: pcmem::fill(cga_base, 0, 0x4000); break;
        }
    }
    if (t && t->layout == VgaLayout::planar) vga_window_open();
}

VgaModeInfo vga_mode_info() {
    std::lock_guard<PcLock> hold(pc_lock());
    VgaModeInfo info;
    info.mode = vga_load(vga_state.mode);
    if (const VgaModeTable* t = current_table()) {
        info.layout = t->layout;
        info.width = t->width;
        info.height = t->height;
        info.colours = t->colours;
        info.pages = t->pages;
    }
    return info;
}

void vga_write_pixel(int x, int y, uint8_t colour, int page, int op) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    const VgaModeTable* t = current_table();
    if (clipped(t, x, y, page)) return;
    write_pixel_locked(*t, x, y, colour, page, op);
}

uint8_t vga_read_pixel(int x, int y, int page) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    const VgaModeTable* t = current_table();
    if (clipped(t, x, y, page)) return 0;
    return read_pixel_locked(*t, x, y, page);
}

void vga_fill_span(int x0, int x1, int y, uint8_t colour, int page, int op) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    const VgaModeTable* t = current_table();
    if (x0 > x1) std::swap(x0, x1);
    if (!t || y < 0 || y >= t->height || page < 0 || page >= t->pages) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t->width - 1);
    if (x0 > x1) return;
    colour = reduce(*t, colour);
    switch (t->layout) {
    case VgaLayout::linear256: {
        const uint32_t at = graphics_base + uint32_t(y * t->width + x0);
        const size_t n = size_t(x1 - x0 + 1);
        if ((op & 3) == 0) {
            pcmem::fill(at, colour, n);
        } else {
            for (size_t i = 0; i < n; ++i) pcmem::write_byte(at + uint32_t(i), combine(pcmem::read_byte(at + uint32_t(i)), colour, op));
        }
        break;
    }
    case VgaLayout::planar: {
        // Partial bytes at either end, whole plane bytes between them a
        // plane at a time.
        const uint32_t first_byte = planar_offset(*t, x0, y, page), last_byte = planar_offset(*t, x1, y, page);
        const uint8_t first_mask = uint8_t(0xFF >> (x0 & 7)), last_mask = uint8_t(0xFF << (7 - (x1 & 7)));
        if (first_byte == last_byte) {
            planar_write_bits(vga_state, first_byte, uint8_t(first_mask & last_mask), colour, op);
            break;
        }
        planar_write_bits(vga_state, first_byte, first_mask, colour, op);
        planar_write_bits(vga_state, last_byte, last_mask, colour, op);
        for (int p = 0; p < 4; ++p) {
            uint8_t* plane = vga_state.planes[p];
            const uint8_t bits = (colour >> p) & 1 ? 0xFF : 0x00;
            if ((op & 3) == 0 || ((op & 3) == 1 && !bits)) {
                for (uint32_t o = first_byte + 1; o < last_byte; ++o) vga_store(plane[o], bits);
            } else if (((op & 3) == 2 || (op & 3) == 3) && bits) {
                for (uint32_t o = first_byte + 1; o < last_byte; ++o)
                    vga_store(plane[o], (op & 3) == 2 ? uint8_t(0xFF) : uint8_t(~vga_load(plane[o])));
            }
        }
        break;
    }
    default:
        for (int x = x0; x <= x1; ++x) write_pixel_locked(*t, x, y, colour, page, op);
        break;
    }
}

void vga_set_palette_register(uint8_t index, uint8_t value) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    vga_store(vga_state.attr[index & 0x0F], uint8_t(value & 0x3F));
}

uint8_t vga_get_palette_register(uint8_t index) { return vga_load(vga_state.attr[index & 0x0F]); }
void vga_set_overscan(uint8_t value) { vga_store(vga_state.attr[0x11], value); }
uint8_t vga_get_overscan() { return vga_load(vga_state.attr[0x11]); }

void vga_set_cga_background(uint8_t value) {
    vga_state.cga_colour = uint8_t(value & 0x1F);
    const VgaModeTable* t = current_table();
    if (t && (t->layout == VgaLayout::cga2 || t->layout == VgaLayout::cga4)) {
        apply_cga_colours(vga_state);
    } else if (t) {
        // The other modes take it as the background: palette register 0
        // (and the border), the intensity bit as the bright colours.
        const uint8_t c = ega_default_palette[value & 0x0F];
        vga_store(vga_state.attr[0], c);
        vga_store(vga_state.attr[0x11], c);
    }
}

void vga_set_cga_palette(uint8_t which) {
    vga_state.cga_palette = uint8_t(which & 1);
    const VgaModeTable* t = current_table();
    if (t && t->layout == VgaLayout::cga4) apply_cga_colours(vga_state);
}

void vga_set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    vga_store(vga_state.dac[index * 3], uint8_t(red & 0x3F));
    vga_store(vga_state.dac[index * 3 + 1], uint8_t(green & 0x3F));
    vga_store(vga_state.dac[index * 3 + 2], uint8_t(blue & 0x3F));
}

void vga_get_dac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    red = vga_load(vga_state.dac[index * 3]);
    green = vga_load(vga_state.dac[index * 3 + 1]);
    blue = vga_load(vga_state.dac[index * 3 + 2]);
}

void vga_set_visual_page(int page) {
    machine();
    std::lock_guard<PcLock> hold(pc_lock());
    const VgaModeTable* t = current_table();
    if (!t || page < 0 || page >= t->pages) return;
    const uint16_t start = uint16_t(page * t->page_bytes);
    vga_store(vga_state.start_address, start);
    vga_state.crtc[0x0C] = uint8_t(start >> 8);
    vga_state.crtc[0x0D] = uint8_t(start);
    pcmem::write_byte(FarPtr{bda::segment, bda::active_page}, uint8_t(page));
    pcmem::write_word(FarPtr{bda::segment, bda::video_page_start}, start);
}

bool vga_port_handles(uint16_t port) { return (port >= 0x3C0 && port <= 0x3CF) || port == 0x3D4 || port == 0x3D5 || port == 0x3DA; }

uint8_t vga_port_in(Machine& m, uint16_t port) {
    VgaState& v = vga_state;
    switch (port) {
    case 0x3C0: return v.attr_index;
    case 0x3C1: return v.attr_index < 0x15 ? vga_load(v.attr[v.attr_index & 0x1F]) : 0;
    case 0x3C4: return v.seq_index;
    case 0x3C5: return v.seq_index < 5 ? v.seq[v.seq_index] : 0;
    case 0x3C6: return vga_load(v.pel_mask);
    case 0x3C7: return v.dac_reading ? 0x03 : 0x00;
    case 0x3C8: return v.dac_write;
    case 0x3C9: {
        const uint8_t value = vga_load(v.dac[v.dac_read * 3 + v.dac_component]);
        if (++v.dac_component == 3) {
            v.dac_component = 0;
            ++v.dac_read;
        }
        return value;
    }
    case 0x3CC: return 0x63;  // miscellaneous output: colour, 25 MHz clock, RAM on
    case 0x3CE: return v.gc_index;
    case 0x3CF: return v.gc_index < 9 ? v.gc[v.gc_index] : 0;
    case 0x3D4: return v.crtc_index;
    case 0x3D5: return v.crtc_index < sizeof v.crtc ? v.crtc[v.crtc_index] : 0;
    case 0x3DA:
        v.attr_flip = false;  // the attribute controller's next write is an index
        return input_status(m);
    default: return 0xFF;
    }
}

void vga_port_out(Machine& m, uint16_t port, uint8_t value) {
    (void)m;
    VgaState& v = vga_state;
    switch (port) {
    case 0x3C0:
        if (!v.attr_flip) {
            v.attr_index = uint8_t(value & 0x3F);
        } else if ((v.attr_index & 0x1F) < 0x15) {
            const uint8_t i = v.attr_index & 0x1F;
            vga_store(v.attr[i], i < 16 ? uint8_t(value & 0x3F) : value);
        }
        v.attr_flip = !v.attr_flip;
        break;
    case 0x3C4: v.seq_index = uint8_t(value & 7); break;
    case 0x3C5:
        if (v.seq_index < 5) v.seq[v.seq_index] = value;
        break;
    case 0x3C6: vga_store(v.pel_mask, value); break;
    case 0x3C7:
        v.dac_read = value;
        v.dac_component = 0;
        v.dac_reading = true;
        break;
    case 0x3C8:
        v.dac_write = value;
        v.dac_component = 0;
        v.dac_reading = false;
        break;
    case 0x3C9:
        vga_store(v.dac[v.dac_write * 3 + v.dac_component], uint8_t(value & 0x3F));
        if (++v.dac_component == 3) {
            v.dac_component = 0;
            ++v.dac_write;
        }
        break;
    case 0x3CE: v.gc_index = uint8_t(value & 0x0F); break;
    case 0x3CF:
        if (v.gc_index < 9) v.gc[v.gc_index] = value;
        break;
    case 0x3D4: v.crtc_index = uint8_t(value & 0x1F); break;
    case 0x3D5:
        if (v.crtc_index < sizeof v.crtc) {
            v.crtc[v.crtc_index] = value;
            if (v.crtc_index == 0x0C || v.crtc_index == 0x0D)
                vga_store(v.start_address, uint16_t(v.crtc[0x0C] << 8 | v.crtc[0x0D]));
        }
        break;
    default: break;
    }
}

bool vga_graphics_pixels(GraphicsFrame& out);

namespace {

uint32_t dac_rgb(const VgaState& v, uint8_t index) {
    auto scale = [](uint8_t c) { return uint32_t((c << 2) | (c >> 4)); };
    return scale(vga_load(v.dac[index * 3])) << 16 | scale(vga_load(v.dac[index * 3 + 1])) << 8 |
           scale(vga_load(v.dac[index * 3 + 2]));
}

// The DAC entry colour index `c` of a 16-colour (or fewer) mode reaches:
// through its palette register, bits 4-5 from the colour select register
// when the mode control register asks, bits 6-7 from it always.
uint8_t dac_index_of(const VgaState& v, uint8_t c) {
    const uint8_t pal = vga_load(v.attr[c & 0x0F]);
    const uint8_t mode_control = vga_load(v.attr[0x10]);
    const uint8_t select = vga_load(v.attr[0x14]);
    uint8_t index = (mode_control & 0x80) ? uint8_t((pal & 0x0F) | (select & 0x03) << 4) : uint8_t(pal & 0x3F);
    return uint8_t(index | (select & 0x0C) << 4);
}

}  // namespace

void vga_set_graphics_pointer(bool shown, int x, int y, int hot_x, int hot_y, const uint16_t screen_mask[16],
                              const uint16_t cursor_mask[16]) {
    VgaState& v = vga_state;
    vga_store(v.pointer_shown, false);
    vga_store(v.pointer_x, int32_t(x - hot_x));
    vga_store(v.pointer_y, int32_t(y - hot_y));
    for (int i = 0; i < 16; ++i) {
        vga_store(v.pointer_screen[i], screen_mask[i]);
        vga_store(v.pointer_cursor[i], cursor_mask[i]);
    }
    vga_store(v.pointer_shown, shown);
}

namespace {

// The pointer over the picture: each of its pixels the colour index ANDed
// with the screen mask's bit (all ones or none of the mode's bits) and
// XORed with the cursor mask's.
void composite_pointer(const VgaState& v, const VgaModeTable& t, GraphicsFrame& out) {
    if (!vga_load(v.pointer_shown)) return;
    const int x0 = vga_load(v.pointer_x), y0 = vga_load(v.pointer_y);
    const uint8_t all = uint8_t(t.colours - 1);
    for (int r = 0; r < 16; ++r) {
        const int y = y0 + r;
        if (y < 0 || y >= t.height) continue;
        const uint16_t screen = vga_load(v.pointer_screen[r]), cursor = vga_load(v.pointer_cursor[r]);
        for (int c = 0; c < 16; ++c) {
            const int x = x0 + c;
            if (x < 0 || x >= t.width) continue;
            const uint16_t bit = uint16_t(0x8000 >> c);
            uint8_t& px = out.index[size_t(y) * size_t(t.width) + size_t(x)];
            px = uint8_t((px & ((screen & bit) ? all : 0)) ^ ((cursor & bit) ? all : 0));
        }
    }
}

}  // namespace

bool vga_graphics_snapshot(GraphicsFrame& out) {
    if (!vga_graphics_pixels(out)) return false;
    composite_pointer(vga_state, *vga_graphics_mode(out.mode), out);
    return true;
}

// The mode's pixels and colours without the mouse pointer.
bool vga_graphics_pixels(GraphicsFrame& out) {
    const VgaState& v = vga_state;
    const uint8_t mode = vga_load(v.mode);
    const VgaModeTable* t = vga_graphics_mode(mode);
    if (!t) return false;
    out.mode = mode;
    out.width = t->width;
    out.height = t->height;
    out.index.resize(size_t(t->width) * size_t(t->height));
    const uint8_t pel_mask = vga_load(v.pel_mask);
    uint8_t* px = out.index.data();
    switch (t->layout) {
    case VgaLayout::linear256: {
        if (!pcmem::snapshot(graphics_base, px, out.index.size())) return false;
        for (int i = 0; i < 256; ++i) out.rgb[i] = dac_rgb(v, uint8_t(i & pel_mask));
        return true;
    }
    case VgaLayout::cga2:
    case VgaLayout::cga4: {
        uint8_t mem[0x4000];
        if (!pcmem::snapshot(cga_base, mem, sizeof mem)) return false;
        const int bits = t->layout == VgaLayout::cga2 ? 1 : 2, per_byte = 8 / bits;
        for (int y = 0; y < t->height; ++y) {
            const uint8_t* row = mem + (y & 1) * 0x2000 + (y >> 1) * 80;
            for (int x = 0; x < t->width; ++x) {
                const int shift = (per_byte - 1 - x % per_byte) * bits;
                *px++ = uint8_t((row[x / per_byte] >> shift) & ((1 << bits) - 1));
            }
        }
        break;
    }
    case VgaLayout::planar: {
        const uint32_t start = vga_load(v.start_address);
        const uint8_t enabled = vga_load(v.attr[0x12]) & 0x0F;
        const int bytes_per_row = t->width / 8;
        // Each plane byte spread to eight bytes, bit 7 first, one bit in each.
        static const auto spread = [] {
            std::array<uint64_t, 256> table{};
            for (int b = 0; b < 256; ++b)
                for (int bit = 0; bit < 8; ++bit)
                    if (b & (0x80 >> bit)) table[size_t(b)] |= uint64_t(1) << (8 * bit);
            return table;
        }();
        uint64_t keep = 0;
        for (int i = 0; i < 8; ++i) keep |= uint64_t(enabled) << (8 * i);
        for (int y = 0; y < t->height; ++y) {
            for (int bx = 0; bx < bytes_per_row; ++bx) {
                const uint32_t off = (start + uint32_t(y * bytes_per_row + bx)) & 0xFFFF;
                const uint64_t eight = (spread[vga_load(v.planes[0][off])] | spread[vga_load(v.planes[1][off])] << 1 |
                                        spread[vga_load(v.planes[2][off])] << 2 |
                                        spread[vga_load(v.planes[3][off])] << 3) & keep;
                std::memcpy(px, &eight, 8);  // little-endian: the first byte is the leftmost pixel
                px += 8;
            }
        }
        break;
    }
    case VgaLayout::text: return false;
    }
    for (int i = 0; i < 256; ++i) out.rgb[i] = dac_rgb(v, uint8_t(dac_index_of(v, uint8_t(i)) & pel_mask));
    return true;
}

VgaPaging vga_colour_paging() {
    VgaPaging p;
    p.sixteen_pages = (vga_load(vga_state.attr[0x10]) & 0x80) != 0;
    const uint8_t select = vga_load(vga_state.attr[0x14]);
    p.page = p.sixteen_pages ? uint8_t(select & 0x0F) : uint8_t((select >> 2) & 3);
    return p;
}

const GraphicsFrame* vga_program_frame() {
    static GraphicsFrame* frame = new GraphicsFrame;  // outlives every exit handler
    return vga_graphics_snapshot(*frame) ? frame : nullptr;
}

void vga_copy_row(int x0, int x1, int to_y, int from_y, int page) {
    const VgaModeTable* t = current_table();
    if (!t || to_y == from_y) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t->width - 1);
    if (x0 > x1 || clipped(t, x0, to_y, page) || clipped(t, x0, from_y, page)) return;
    if (t->layout == VgaLayout::linear256) {
        pcmem::copy(graphics_base + uint32_t(to_y * t->width + x0), graphics_base + uint32_t(from_y * t->width + x0),
                    size_t(x1 - x0 + 1));
        return;
    }
    if (t->layout == VgaLayout::planar && x0 % 8 == 0 && (x1 + 1) % 8 == 0) {
        const uint32_t to = planar_offset(*t, x0, to_y, page), from = planar_offset(*t, x0, from_y, page);
        for (uint32_t i = 0; i < uint32_t(x1 - x0 + 1) / 8; ++i) {
            for (auto& plane : vga_state.planes) vga_store(plane[to + i], vga_load(plane[from + i]));
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) write_pixel_locked(*t, x, to_y, read_pixel_locked(*t, x, from_y, page), page, 0);
}
