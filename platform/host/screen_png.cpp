// Screen pictures: the VGA text mode drawn into RGB pixels and written with libpng.
#include "screen_png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "terminal_colours.h"

#if QUORVEX_HAVE_SCREEN_PNG
#include <png.h>

#include "cp437_font.h"

namespace {

constexpr int cell_w = 8, cell_h = 16;

// The scan lines (of 16) the cursor covers, or false when it is hidden. The
// BIOS counts them in the adapter's own cell: 8 lines on the colour adapter,
// 14 on the monochrome one.
bool cursor_lines(const VideoFrame& f, int& first, int& last) {
    const int height = f.mono ? 14 : 8;
    int start = f.cursor_start & 0x1F;
    int end = f.cursor_end & 0x1F;
    if ((f.cursor_start & 0x20) || start >= height || start > end) return false;
    end = std::min(end, height - 1);
    first = start * cell_h / height;
    last = (end + 1) * cell_h / height - 1;
    return true;
}

}  // namespace

bool screen_png_supported() { return true; }

std::vector<uint8_t> screen_pixels(const VideoFrame& f) {
    const int cols = std::clamp(f.cols, 0, 80), rows = std::max(f.rows, 0);
    const int width = cols * cell_w;
    std::vector<uint8_t> px(size_t(width) * rows * cell_h * 3);
    int cur_first = 0, cur_last = -1;
    bool cursor = f.cursor_col >= 0 && f.cursor_col < cols && f.cursor_row >= 0 &&
                  f.cursor_row < rows && cursor_lines(f, cur_first, cur_last);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = f.cells ? f.cells[(r * 80 + c) * 2] : 0x20;
            uint8_t attr = f.cells ? f.cells[(r * 80 + c) * 2 + 1] : 0x07;
            CellStyle s = style_for_attribute(attr, f.mono);
            uint32_t fg = pc_palette_rgb(s.fg), bg = pc_palette_rgb(s.bg);
            bool here = cursor && r == f.cursor_row && c == f.cursor_col;
            for (int y = 0; y < cell_h; ++y) {
                uint8_t bits = cp437_font_8x16[ch][y];
                if (s.underline && y == cell_h - 2) bits = 0xFF;
                if (here && y >= cur_first && y <= cur_last) bits = 0xFF;
                uint8_t* p = &px[((size_t(r) * cell_h + y) * width + size_t(c) * cell_w) * 3];
                for (int x = 0; x < cell_w; ++x) {
                    uint32_t rgb = (bits & (0x80 >> x)) ? fg : bg;
                    *p++ = uint8_t(rgb >> 16);
                    *p++ = uint8_t(rgb >> 8);
                    *p++ = uint8_t(rgb);
                }
            }
        }
    }
    return px;
}

std::string write_screen_png(const VideoFrame& f, const std::string& path) {
    const int width = std::clamp(f.cols, 0, 80) * cell_w, height = std::max(f.rows, 0) * cell_h;
    if (width == 0 || height == 0) return "the screen has no cells";
    std::vector<uint8_t> px = screen_pixels(f);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    // libpng's own messages go into the problem returned (which the caller
    // reports on standard error), never to the program's standard streams.
    static thread_local char png_message[256];
    png_message[0] = 0;
    auto on_error = [](png_structp p, png_const_charp text) {
        std::snprintf(png_message, sizeof png_message, "%s", text ? text : "");
        png_longjmp(p, 1);
    };
    auto on_warning = [](png_structp, png_const_charp) {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return "cannot write " + path + ": out of memory";
    }
    // libpng reports its errors by longjmp; nothing here has a destructor to skip.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "cannot write " + path + ": libpng failed" + (png_message[0] ? std::string(": ") + png_message : "");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &px[size_t(y) * width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) return "cannot write " + path + ": " + std::strerror(errno);
    return "";
}

#else

bool screen_png_supported() { return false; }

std::vector<uint8_t> screen_pixels(const VideoFrame&) { return {}; }

std::string write_screen_png(const VideoFrame&, const std::string&) {
    return "this build draws no screen pictures (libpng or the code page 437 console font was missing)";
}

#endif
