// Screen pictures: the VGA screen (vga_text_renderer) written with libpng.
#include "screen_png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "vga_text_renderer.h"

#if QUORVEX_HAVE_SCREEN_PNG
#include <png.h>
#include "png_library.h"


bool screen_png_supported() { return true; }

std::vector<uint8_t> screen_pixels(const VideoFrame& f) {
    // Pictures show blinking cells in their visible phase and the cursor on.
    std::vector<uint32_t> drawn;
    render_vga_text(f, VgaBlinkPhase{}, drawn);
    std::vector<uint8_t> px(drawn.size() * 3);
    uint8_t* p = px.data();
    for (uint32_t rgb : drawn) {
        *p++ = uint8_t(rgb >> 16);
        *p++ = uint8_t(rgb >> 8);
        *p++ = uint8_t(rgb);
    }
    return px;
}

std::string write_screen_png(const VideoFrame& f, const std::string& path) {
    const int width = vga_picture_width(f), height = vga_picture_height(f);
    if (width == 0 || height == 0) return "the screen has no cells";
    std::string missing;
    if (!png_library_load(missing)) return "cannot write " + path + ": " + missing;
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
