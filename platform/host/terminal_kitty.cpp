// A graphics mode in kitty's graphics protocol (see terminal_kitty.h).
#include "terminal_kitty.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void base64(const uint8_t* in, size_t n, std::string& out) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += digits[v >> 6 & 63];
        out += digits[v & 63];
    }
    if (i < n) {
        const uint32_t v = uint32_t(in[i]) << 16 | (i + 1 < n ? uint32_t(in[i + 1]) << 8 : 0);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < n ? digits[v >> 6 & 63] : '=';
        out += '=';
    }
}

}  // namespace

void render_graphics_kitty(const GraphicsFrame& f, int cols, int rows, std::string& out) {
    if (f.width <= 0 || f.height <= 0 || f.index.size() < size_t(f.width) * size_t(f.height)) return;
    std::vector<uint8_t> rgb(f.index.size() * 3);
    for (size_t i = 0; i < f.index.size(); ++i) {
        const uint32_t c = f.rgb[f.index[i]];
        rgb[3 * i] = uint8_t(c >> 16);
        rgb[3 * i + 1] = uint8_t(c >> 8);
        rgb[3 * i + 2] = uint8_t(c);
    }
    std::string data;
    data.reserve(rgb.size() / 3 * 4 + 4);
    base64(rgb.data(), rgb.size(), data);
    char head[128];
    std::snprintf(head, sizeof head, "\x1b_Ga=T,f=24,s=%d,v=%d,i=1,p=1,c=%d,r=%d,C=1,q=2,", f.width, f.height,
                  std::max(cols, 1), std::max(rows, 1));
    out += "\x1b[?25l\x1b[H";
    constexpr size_t chunk = 4096;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const bool last = at + chunk >= data.size();
        if (at == 0) out += head;
        else out += "\x1b_G";
        out += last ? "m=0;" : "m=1;";
        out.append(data, at, chunk);
        out += "\x1b\\";
    }
}
