#include "terminal_colours.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void param(std::string& params, unsigned n) {
    if (!params.empty()) params.push_back(';');
    append_number(params, n);
}

void rgb_params(std::string& params, unsigned selector, uint32_t rgb) {
    param(params, selector);
    param(params, 2);
    param(params, (rgb >> 16) & 0xFF);
    param(params, (rgb >> 8) & 0xFF);
    param(params, rgb & 0xFF);
}

bool bold_for(const CellStyle& s, const TerminalCaps& caps) {
    return !caps.truecolour && caps.linux_console && s.fg >= 8;
}

void fg_params(std::string& params, const CellStyle& s, const TerminalCaps& caps) {
    if (caps.truecolour) {
        rgb_params(params, 38, pc_palette_rgb(s.fg));
    } else if (caps.linux_console) {
        param(params, 30 + unsigned(pc_to_ansi(s.fg & 7)));
    } else {
        param(params, (s.fg >= 8 ? 90 : 30) + unsigned(pc_to_ansi(s.fg & 7)));
    }
}

void bg_params(std::string& params, const CellStyle& s, const TerminalCaps& caps) {
    if (caps.truecolour) {
        rgb_params(params, 48, pc_palette_rgb(s.bg));
    } else {
        param(params, (s.bg >= 8 && !caps.linux_console ? 100 : 40) + unsigned(pc_to_ansi(s.bg & 7)));
    }
}

}  // namespace

TerminalCaps caps_from_environment(const char* term, const char* colorterm) {
    TerminalCaps caps;
    std::string_view ct = colorterm ? colorterm : "";
    caps.truecolour = ct == "truecolor" || ct == "24bit";
    std::string_view t = term ? term : "";
    caps.linux_console = t == "linux" || t.starts_with("linux-");
    return caps;
}

uint32_t pc_palette_rgb(int colour) { return vga_palette[colour & 15]; }

int pc_to_ansi(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

CellStyle style_for_attribute(uint8_t attr, bool mono) {
    CellStyle s;
    s.blink = attr & 0x80;
    if (!mono) {
        s.fg = attr & 0x0F;
        s.bg = (attr >> 4) & 0x07;
        return s;
    }
    // The monochrome adapter knows only a few looks.
    int fg = attr & 0x07;
    int bg = (attr >> 4) & 0x07;
    bool intense = attr & 0x08;
    if (fg == 0 && bg == 7) {
        s.fg = 0;  // reverse video
        s.bg = 7;
    } else if (fg == 0 && bg == 0) {
        s.fg = 0;  // invisible
        s.bg = 0;
    } else {
        s.fg = intense ? 15 : 7;
        s.bg = 0;
        s.underline = fg == 1 && bg == 0;
    }
    return s;
}

void append_sgr(std::string& out, const CellStyle& from, bool from_known, const CellStyle& to,
                const TerminalCaps& caps) {
    if (from_known && from == to) return;
    std::string params;
    if (!from_known) {
        param(params, 0);
        if (bold_for(to, caps)) param(params, 1);
        if (to.blink) param(params, 5);
        if (to.underline) param(params, 4);
        fg_params(params, to, caps);
        bg_params(params, to, caps);
    } else {
        bool bold_from = bold_for(from, caps), bold_to = bold_for(to, caps);
        if (bold_from != bold_to) param(params, bold_to ? 1 : 22);
        if (from.blink != to.blink) param(params, to.blink ? 5 : 25);
        if (from.underline != to.underline) param(params, to.underline ? 4 : 24);
        if (from.fg != to.fg) fg_params(params, to, caps);
        if (from.bg != to.bg) bg_params(params, to, caps);
    }
    out += "\x1b[";
    out += params;
    out.push_back('m');
}

void append_number(std::string& out, unsigned n) {
    char buf[12];
    int len = 0;
    do {
        buf[len++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    while (len) out.push_back(buf[--len]);
}
