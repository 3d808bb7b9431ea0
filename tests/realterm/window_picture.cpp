// window_picture: a window's pixels as the X server has them (XGetImage)
// compared with a PNG, pixel for pixel. Prints "same WxH", or the first
// pixel that differs (status 1); with a third argument the window's pixels
// are also written there as a PNG.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_picture WINDOW_ID REFERENCE.png [SHOT.png]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_picture: no display\n");
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "window_picture: no window %s\n", argv[1]);
        return 2;
    }
    const int w = attributes.width, h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "window_picture: the window's pixels cannot be read\n");
        return 2;
    }
    std::vector<uint8_t> shot(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &shot[(size_t(y) * w + x) * 3];
            out[0] = uint8_t((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = uint8_t((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = uint8_t((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    XDestroyImage(image);
    XCloseDisplay(display);

    if (argc > 3) {
        png_image out{};
        out.version = PNG_IMAGE_VERSION;
        out.width = png_uint_32(w);
        out.height = png_uint_32(h);
        out.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&out, argv[3], 0, shot.data(), 0, nullptr)) {
            std::fprintf(stderr, "window_picture: cannot write %s: %s\n", argv[3], out.message);
            return 2;
        }
    }

    png_image ref{};
    ref.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&ref, argv[2])) {
        std::fprintf(stderr, "window_picture: cannot read %s: %s\n", argv[2], ref.message);
        return 2;
    }
    ref.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> want(PNG_IMAGE_SIZE(ref));
    if (!png_image_finish_read(&ref, nullptr, want.data(), 0, nullptr)) {
        std::fprintf(stderr, "window_picture: cannot read %s: %s\n", argv[2], ref.message);
        return 2;
    }
    if (int(ref.width) != w || int(ref.height) != h) {
        std::printf("the window is %dx%d, the picture %ux%u\n", w, h, ref.width, ref.height);
        return 1;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = &shot[(size_t(y) * w + x) * 3];
            const uint8_t* b = &want[(size_t(y) * w + x) * 3];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                std::printf("pixel %d,%d (cell %d,%d): window %02X%02X%02X, picture %02X%02X%02X\n", x, y, x / 9,
                            y / 16, a[0], a[1], a[2], b[0], b[1], b[2]);
                return 1;
            }
        }
    std::printf("same %dx%d\n", w, h);
    return 0;
}
