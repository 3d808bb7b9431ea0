// x_window: what the window tests ask of the X server that xdotool does not.
//   x_window compare WINDOW_ID REFERENCE.png [SHOT.png]
//     the window's pixels as the X server has them (XGetImage) compared with
//     a PNG, pixel for pixel: prints "same WxH", or the first pixel that
//     differs (status 1); with SHOT.png the window's pixels are written there.
//   x_window close WINDOW_ID
//     asks the window to close as a window manager's close button does
//     (WM_DELETE_WINDOW).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int close_window(Display* display, Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool compare = argc >= 4 && std::strcmp(argv[1], "compare") == 0;
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    if (!compare && !close) {
        std::fprintf(stderr, "usage: x_window compare WINDOW_ID REFERENCE.png [SHOT.png] | close WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_window: no display\n");
        return 2;
    }
    const Window window = Window(std::strtoul(argv[2], nullptr, 0));
    if (close) return close_window(display, window);
    argv += 1;
    argc -= 1;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "x_window: no window %s\n", argv[1]);
        return 2;
    }
    const int w = attributes.width, h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x_window: the window's pixels cannot be read\n");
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
            std::fprintf(stderr, "x_window: cannot write %s: %s\n", argv[3], out.message);
            return 2;
        }
    }

    png_image ref{};
    ref.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&ref, argv[2])) {
        std::fprintf(stderr, "x_window: cannot read %s: %s\n", argv[2], ref.message);
        return 2;
    }
    ref.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> want(PNG_IMAGE_SIZE(ref));
    if (!png_image_finish_read(&ref, nullptr, want.data(), 0, nullptr)) {
        std::fprintf(stderr, "x_window: cannot read %s: %s\n", argv[2], ref.message);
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
