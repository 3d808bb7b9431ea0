// The host: what connects the emulated PC to the outside world. The PC calls
// it; it never calls the library. platform/README.md says what each function
// must guarantee.
#pragma once

#ifndef __cplusplus
#error "this header is C++ only; a C program needs only quorvex.h (the PC boots from the QUORVEX_* settings)"
#endif

#include <cstdint>
#include <string>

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
    int16_t col = 0;      // mouse: 0-based text column
    int16_t row = 0;      // mouse: 0-based text row
    uint8_t buttons = 0;  // mouse: bit 0 left, bit 1 right, bit 2 middle
};

// The text screen as the host should show it.
struct VideoFrame {
    const uint8_t* cells = nullptr;  // character, attribute; 80 cells per row
    int cols = 80;             // columns shown (at most 80)
    int rows = 25;             // rows shown
    int cursor_col = 0;       // 0-based; outside cols x rows means not visible
    int cursor_row = 0;        // 0-based
    uint8_t cursor_start = 6;  // scan lines; start with bit 5 set (20h) or start above 0Fh hides it
    uint8_t cursor_end = 7;    // the last scan line of the cursor
    bool mono = false;         // mode 7: attribute bits select underline/intensity
};

// Where the PC keeps what its screen shows, for a host that looks at video
// memory on its own clock, as a display adapter does, rather than only when
// the PC presents a frame.
struct ScreenSource {
    const uint8_t* memory = nullptr;  // the PC's 1 MiB: video memory and the BIOS data area
    int cols = 80;                    // the adapter's text geometry, fixed at boot: columns
    int rows = 25;                    // and rows (25, 43 or 50)
    bool mono = false;                // mode 7 at B000h
    // Called on the host's drawing thread before each look at the screen
    // (null: nothing). It must be safe to call from any thread.
    void (*before_frame)() = nullptr;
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
};
