// A graphics mode's screen as text (see graphics_dump.h).
#include "graphics_dump.h"

#include <bitset>
#include <cstdio>

std::string graphics_dump_text(const GraphicsFrame& f) {
    const bool wide = f.mode == 0x13;
    const char* digits = "0123456789ABCDEF";
    std::string out;
    char line[96];
    std::snprintf(line, sizeof line, "mode %02Xh: %d x %d pixels, %d colours\n", unsigned(f.mode), f.width, f.height,
                  wide ? 256 : f.mode == 0x06 || f.mode == 0x11 ? 2 : f.mode <= 0x05 ? 4 : 16);
    out += line;
    std::bitset<256> used;
    for (uint8_t i : f.index) used.set(i);
    out += "palette:\n";
    for (int i = 0; i < 256; ++i) {
        if (!used.test(size_t(i))) continue;
        std::snprintf(line, sizeof line, "%02X %06X\n", unsigned(i), unsigned(f.rgb[i] & 0xFFFFFF));
        out += line;
    }
    out += "pixels:\n";
    out.reserve(out.size() + f.index.size() * (wide ? 2 : 1) + size_t(f.height));
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const uint8_t v = f.index[size_t(y) * size_t(f.width) + size_t(x)];
            if (wide) out += digits[v >> 4];
            out += digits[v & 15];
        }
        out += '\n';
    }
    return out;
}
