// The host: what connects the emulated PC to the outside world. The PC calls
// it; it never calls the library. platform/README.md says what each function
// must guarantee.
#pragma once

#ifndef __cplusplus
#error "this header is C++ only; a C program needs only quorvex.h (the PC boots from the QUORVEX_* settings)"
#endif

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One piece of input that has arrived at the PC.
struct InputEvent {
    enum class Kind : uint8_t {  // what arrived
        key,    // a key stroke: scan code and character as the keyboard BIOS stores them
        mouse,  // the mouse is now at (col, row) with these buttons held
        shift,  // the modifier and lock keys are now as shift, shift2, shift3 say
    };
    Kind kind = Kind::key;  // key or mouse
    uint8_t scan = 0;     // key: scan code
    uint8_t ch = 0;       // key: character (0 for an extended key, E0h for grey keys)
    uint8_t shift = 0;    // key: BIOS shift-state bits held with it (byte 17h layout);
                          // shift: byte 17h bits 0-3 (Shift, Ctrl, Alt) and 5-6 (Num, Caps Lock)
    uint8_t shift2 = 0;   // shift: byte 18h bits 0-1 (left Ctrl, left Alt) and 5-6 (Num, Caps Lock held)
    uint8_t shift3 = 0;   // shift: byte 96h bits 2-3 (right Ctrl, right Alt)
    // shift: the bits of bytes 17h and 18h this event sets; the others stay
    // as the BIOS keeps them (a terminal cannot know Scroll Lock and Insert;
    // the window host knows every key).
    uint8_t shift_known = 0x6F;
    uint8_t shift2_known = 0x63;
    int16_t col = 0;      // mouse: 0-based text column
    int16_t row = 0;      // mouse: 0-based text row
    // mouse: the pixel of the screen's picture (vga_text_renderer) the mouse
    // is on, where the host shows that picture (the window); else -1.
    int16_t picture_x = -1, picture_y = -1;  // mouse: picture_y the row of that pixel, else -1
    uint8_t buttons = 0;  // mouse: bit 0 left, bit 1 right, bit 2 middle
};

// The text geometry of the adapter's current mode, as a host shows it. It
// changes when the program sets a mode (int 10h 00h) or loads a font
// (int 10h 11h): read it with every frame.
struct TextGeometry {
    int cols = 80;      // columns shown (1-80)
    int rows = 25;      // rows shown (1-50): 25, or 28, 43 or 50 after a font load
    int stride = 80;    // cells from one row to the next in video memory:
                        // 40 in the 40-column modes 0 and 1, else 80
    bool wide = false;  // 40-column mode: every cell as wide as two cells of
                        // an 80-column mode (the 40 cells span the screen)
    bool mono = false;  // mode 7 at B000h: attribute bits select underline/intensity

    // One word for an atomic store: cols, rows and stride in bytes 0-2,
    // wide and mono in bits 24 and 25.
    uint32_t packed() const {
        return uint32_t(cols & 0xFF) | uint32_t(rows & 0xFF) << 8 | uint32_t(stride & 0xFF) << 16 |
               (wide ? 1u << 24 : 0u) | (mono ? 1u << 25 : 0u);
    }
    // The geometry a packed() word holds.
    static TextGeometry unpacked(uint32_t w) {
        TextGeometry g;
        g.cols = int(w & 0xFF);
        g.rows = int(w >> 8 & 0xFF);
        g.stride = int(w >> 16 & 0xFF);
        g.wide = (w >> 24 & 1) != 0;
        g.mono = (w >> 25 & 1) != 0;
        return g;
    }
};

// A graphics mode's screen as pixels: the colour index of each pixel and
// the colour the DAC gives each index.
struct GraphicsFrame {
    uint8_t mode = 0x13;           // the BIOS mode number
    // The mode's pixels across (width) and down (height).
    int width = 0, height = 0;     // pixels of the mode (320 x 200 in mode 13h)
    std::vector<uint8_t> index;    // width x height colour indices, row by row
    uint32_t rgb[256] = {};        // 0xRRGGBB of each index (the DAC's 6 bits scaled to 8)
    // Pixels the display shows each pixel as: 2 x 2 in the 320-wide modes
    // (the VGA doubles them to 640 x 400), 1 x 1 in the others.
    int scale_x() const { return width <= 320 ? 2 : 1; }
    // Display pixels down for each pixel: 2 in the 200-line modes, else 1.
    int scale_y() const { return height <= 200 ? 2 : 1; }
    // The same mode, size, pixels and colours.
    bool operator==(const GraphicsFrame& o) const {
        if (mode != o.mode || width != o.width || height != o.height || index != o.index) return false;
        for (int i = 0; i < 256; ++i)
            if (rgb[i] != o.rgb[i]) return false;
        return true;
    }
};

// The text screen as the host should show it.
struct VideoFrame {
    const uint8_t* cells = nullptr;  // character, attribute; `stride` cells per row
    int cols = 80;             // columns shown (at most 80)
    int rows = 25;             // rows shown
    int stride = 80;           // cells per row in `cells`: 40 in a 40-column mode, else 80
    bool wide = false;         // 40-column mode: each cell twice as wide (see TextGeometry)
    int cursor_col = 0;       // 0-based; outside cols x rows means not visible
    int cursor_row = 0;        // 0-based
    uint8_t cursor_start = 6;  // scan lines; start with bit 5 set (20h) or start above 0Fh hides it
    uint8_t cursor_end = 7;    // the last scan line of the cursor
    bool mono = false;         // mode 7: attribute bits select underline/intensity
    bool blink = true;         // attribute bit 7 blinks; false: it brightens the background
    // A graphics mode's pixels, or null in a text mode (the cells then show).
    // Valid as long as the frame.
    const GraphicsFrame* graphics = nullptr;
};

// Where the PC keeps what its screen shows, for a host that looks at video
// memory on its own clock, as a display adapter does, rather than only when
// the PC presents a frame.
struct ScreenSource {
    const uint8_t* memory = nullptr;  // the PC's 1 MiB: video memory and the BIOS data area
    // The adapter's current geometry (TextGeometry::packed), stored by the
    // video BIOS at every mode set and font load; load it before each look.
    // Null: 80 x 25 on the colour adapter.
    const std::atomic<uint32_t>* geometry = nullptr;
    // The geometry as it is now (80 x 25 colour when there is none).
    TextGeometry geometry_now() const {
        return geometry ? TextGeometry::unpacked(geometry->load(std::memory_order_acquire)) : TextGeometry{};
    }
    // Called on the host's drawing thread before each look at the screen
    // (null: nothing). It must be safe to call from any thread.
    void (*before_frame)() = nullptr;
    // In a graphics mode fills the frame and returns true; false in a text
    // mode (or null: the PC has no graphics). Safe on any thread.
    bool (*graphics_now)(GraphicsFrame& out) = nullptr;
};

// The outside world of the PC: screen, input, clock, speaker and the
// end of the program.
class Host {
public:
    virtual ~Host() = default;

    // Screen size the PC boots with (at most 80 columns).
    virtual int boot_cols() = 0;
    virtual int boot_rows() = 0;

    // Takes the next input event that has arrived. Returns false, without
    // blocking, when nothing is waiting.
    virtual bool next_event(InputEvent& event) = 0;

    // The program waits for input (`what` names the wait, e.g. "int 16h
    // function 00h (wait for key)"). Blocks until an event may be waiting or
    // the clock reaches deadline_ms (-1: no deadline). The frame has been
    // presented with flush = true before this is called.
    virtual void wait_for_input(const char* what, int64_t deadline_ms) = 0;

    // Whether wait_for_input blocks in real time (a person types), so that
    // the PC lets other threads in meanwhile. Then wait_for_input and
    // next_event must be safe to call from two threads at once. The default,
    // false, keeps every call under the PC lock (a scripted host, whose
    // waits only move its clock).
    virtual bool waits_in_real_time() const { return false; }

    // A poll found nothing (DOS console poll, BIOS status). The host may give
    // the processor back for a moment; it must not hold up input.
    virtual void idle(const char* what) = 0;

    // Milliseconds since 1 January 1970 UTC.
    virtual int64_t clock_ms() = 0;
    // The same clock, looked at without the reading counting as one or
    // moving a virtual clock (the timer's interrupt asks it often, the VGA's
    // beam follows it at every poll of its status register): what clock_ms
    // would give, less any cost a reading has on a scripted clock.
    virtual int64_t clock_peek_ms() { return clock_ms(); }

    // The program computed for `ms` milliseconds of processor time without
    // calling the PC. A host on the real clock has seen that time pass; a
    // scripted clock moves on by it.
    virtual void program_computed(int64_t ms) { (void)ms; }

    // Microseconds since 1970, for waits finer than a millisecond; a host on
    // a whole-millisecond clock need not say more than clock_ms does.
    virtual int64_t clock_us() { return clock_ms() * 1000; }

    // The screen may have changed. flush = true: the program is about to wait,
    // so what it drew must be visible now.
    virtual void present(const VideoFrame& frame, bool flush) = 0;

    // The PC's memory exists from now on (source.memory set) or is about to
    // go (source.memory null). A host that reads the screen on a thread of
    // its own starts or stops doing so here; after a call with null memory
    // returns, the host no longer touches the old memory. The default does
    // nothing: such a host sees the screen only through present().
    virtual void watch_screen(const ScreenSource& source) { (void)source; }

    // The speaker: on at hz (timer channel 2 frequency), or off.
    virtual void speaker(bool on, double hz) = 0;

    // The machine restarts through FFFF:0000: release the outside world and end
    // the process with pc_restart_status. Does not return.
    [[noreturn]] virtual void restart() = 0;

    // The program ends normally (exit or return from main).
    virtual void shutdown(const VideoFrame& last_frame) = 0;

    // After shutdown: 0, or the exit status the program must end with
    // because the host could not finish its work (a file it had to write).
    virtual int shutdown_status() const { return 0; }

    // True when nobody watches the screen as the program runs (the headless
    // host): what the program writes to standard output is then also
    // copied to the real standard output, so a run's log shows it.
    virtual bool unwatched() const { return false; }

    // A byte was sent to printer `port` (0-2). Returns the status a test
    // scripted for this byte, or nothing when the port answers for itself
    // (the default; the headless host records the byte and may script one).
    virtual std::optional<uint8_t> printer_sent(int port, uint8_t byte) {
        (void)port;
        (void)byte;
        return std::nullopt;
    }

    // The status printer `port` would answer now (initialise and status
    // functions) when a test scripted one, taking nothing from the script;
    // the default: nothing.
    virtual std::optional<uint8_t> printer_status(int port) {
        (void)port;
        return std::nullopt;
    }
};
