// A graphics mode as sixel graphics (see terminal_sixel.h): DCS q, the
// raster attributes, the colour registers in percent, then bands of six
// pixel rows, each colour of a band as a run-length coded row of sixels.
#include "terminal_sixel.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <vector>

namespace {

void append_run(std::string& out, char c, int n) {
    if (n <= 0) return;
    if (n > 3) {
        out += '!';
        out += std::to_string(n);
        out += c;
    } else {
        out.append(size_t(n), c);
    }
}

}  // namespace

void render_graphics_sixel(const GraphicsFrame& f, int width, int height, std::string& out) {
    if (f.width <= 0 || f.height <= 0 || f.index.size() < size_t(f.width) * size_t(f.height)) return;
    // The picture as the display shows it, then fitted, its shape kept.
    const int shown_w = f.width * f.scale_x(), shown_h = f.height * f.scale_y();
    width = std::max(width, 6);
    height = std::max(height, 6);
    int w = width, h = int(int64_t(width) * shown_h / shown_w);
    if (h > height) {
        h = height;
        w = int(int64_t(height) * shown_w / shown_h);
    }
    h = std::max(6, h / 6 * 6);
    w = std::max(1, w);
    std::vector<uint8_t> px(size_t(w) * size_t(h));
    std::bitset<256> used;
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(f.height - 1, int(int64_t(y) * f.height / h));
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(f.width - 1, int(int64_t(x) * f.width / w));
            const uint8_t v = f.index[size_t(sy) * size_t(f.width) + size_t(sx)];
            px[size_t(y) * size_t(w) + size_t(x)] = v;
            used.set(v);
        }
    }
    char buf[64];
    out += "\x1b[?25l\x1b[H\x1bP0;1;0q";
    std::snprintf(buf, sizeof buf, "\"1;1;%d;%d", w, h);
    out += buf;
    for (int i = 0; i < 256; ++i) {
        if (!used.test(size_t(i))) continue;
        auto percent = [](uint32_t c) { return int((c * 100 + 127) / 255); };
        std::snprintf(buf, sizeof buf, "#%d;2;%d;%d;%d", i, percent(f.rgb[i] >> 16 & 0xFF), percent(f.rgb[i] >> 8 & 0xFF),
                      percent(f.rgb[i] & 0xFF));
        out += buf;
    }
    std::vector<uint8_t> bits(static_cast<size_t>(w));
    for (int band = 0; band < h; band += 6) {
        std::bitset<256> here;
        for (int k = 0; k < 6; ++k)
            for (int x = 0; x < w; ++x) here.set(px[size_t(band + k) * size_t(w) + size_t(x)]);
        bool first = true;
        for (int c = 0; c < 256; ++c) {
            if (!here.test(size_t(c))) continue;
            std::fill(bits.begin(), bits.end(), uint8_t(0));
            for (int k = 0; k < 6; ++k) {
                const uint8_t* row = &px[size_t(band + k) * size_t(w)];
                for (int x = 0; x < w; ++x)
                    if (row[x] == c) bits[size_t(x)] = uint8_t(bits[size_t(x)] | (1 << k));
            }
            if (!first) out += '$';  // back to the band's start for the next colour
            first = false;
            out += '#';
            out += std::to_string(c);
            // Runs of one sixel; trailing empty sixels are left out.
            int end = w;
            while (end > 0 && bits[size_t(end - 1)] == 0) --end;
            for (int x = 0; x < end;) {
                int n = 1;
                while (x + n < end && bits[size_t(x + n)] == bits[size_t(x)]) ++n;
                append_run(out, char(63 + bits[size_t(x)]), n);
                x += n;
            }
        }
        out += '-';  // the next band
    }
    out += "\x1b\\";
}
