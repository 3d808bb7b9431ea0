// Images: getimage's block as Borland laid it out, two 16-bit words (width
// less one, height less one), then the rows in the mode's own pixel format:
// the planar modes a row of each plane in turn (plane 0 first, 8 pixels a
// byte, leftmost in bit 7), 2-colour modes one such plane, the CGA's
// 4-colour mode 2 bits a pixel, mode 13h a byte a pixel.
#include <algorithm>
#include <cstring>

#include "../weak.h"
#include "bgi_state.h"

namespace {

// How one row of an image is packed in the mode in use.
struct RowFormat {
    int planes;  // bit planes a row holds
    int bits;    // bits a pixel in each plane
};

RowFormat row_format() {
    const int colours = bgi.mode ? bgi.mode->colours : 16;
    const VgaLayout layout = vga_mode_info().layout;
    if (layout == VgaLayout::linear256) return {1, 8};
    if (layout == VgaLayout::cga4) return {1, 2};
    if (colours == 2) return {1, 1};
    return {4, 1};
}

size_t row_bytes(const RowFormat& f, int width) { return size_t(f.planes) * size_t((width * f.bits + 7) / 8); }

}  // namespace

size_t bgi_image_bytes(int w, int h) { return 4 + row_bytes(row_format(), w) * size_t(h); }

QUORVEX_DOS_WEAK unsigned imagesize(int left, int top, int right, int bottom) {
    const size_t size = bgi_image_bytes(std::abs(right - left) + 1, std::abs(bottom - top) + 1);
    // As the DOS library: a block of 64 KiB or more cannot be given.
    return size >= 0xFFFF ? 0xFFFFu : unsigned(size);
}

void bgi_getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!bgi_ready() || !bitmap) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int w = right - left + 1, h = bottom - top + 1;
    const RowFormat f = row_format();
    uint8_t* out = static_cast<uint8_t*>(bitmap);
    const uint16_t header[2] = {uint16_t(w - 1), uint16_t(h - 1)};
    std::memcpy(out, header, sizeof header);
    out += 4;
    const size_t plane_bytes = size_t((w * f.bits + 7) / 8);
    for (int y = 0; y < h; ++y) {
        std::memset(out, 0, row_bytes(f, w));
        for (int x = 0; x < w; ++x) {
            const int c = bgi_read(left + x, top + y);
            if (f.bits == 8) {
                out[x] = uint8_t(c);
            } else if (f.bits == 2) {
                out[x / 4] = uint8_t(out[x / 4] | (c & 3) << (6 - 2 * (x % 4)));
            } else {
                for (int p = 0; p < f.planes; ++p)
                    if ((c >> p) & 1) out[size_t(p) * plane_bytes + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            }
        }
        out += row_bytes(f, w);
    }
}

QUORVEX_DOS_WEAK void getimage(int left, int top, int right, int bottom, void* bitmap) { bgi_getimage(left, top, right, bottom, bitmap); }

void bgi_putimage(int left, int top, const void* bitmap, int op) {
    if (!bgi_ready() || !bitmap) return;
    const uint8_t* in = static_cast<const uint8_t*>(bitmap);
    uint16_t header[2];
    std::memcpy(header, in, sizeof header);
    in += 4;
    const int w = header[0] + 1, h = header[1] + 1;
    const RowFormat f = row_format();
    const size_t plane_bytes = size_t((w * f.bits + 7) / 8);
    // COPY_PUT, XOR_PUT, OR_PUT, AND_PUT as the VGA's replace, XOR, OR and
    // AND; NOT_PUT copies the inverted colours.
    const int vga_op = op == XOR_PUT ? 3 : op == OR_PUT ? 2 : op == AND_PUT ? 1 : 0;
    const int mask = bgi.mode->colours - 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int c = 0;
            if (f.bits == 8) {
                c = in[x];
            } else if (f.bits == 2) {
                c = (in[x / 4] >> (6 - 2 * (x % 4))) & 3;
            } else {
                for (int p = 0; p < f.planes; ++p)
                    c |= ((in[size_t(p) * plane_bytes + size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
            }
            if (op == NOT_PUT) c = ~c & mask;
            bgi_plot(left + x, top + y, c, vga_op);
        }
        in += row_bytes(f, w);
    }
}

QUORVEX_DOS_WEAK void putimage(int left, int top, const void* bitmap, int op) { bgi_putimage(left, top, bitmap, op); }
