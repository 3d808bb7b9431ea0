// The resident mouse driver in text mode, as a Microsoft-compatible driver
// of version 6 and later behaves: positions in units of 8 per text cell (16
// across in the 40-column modes, so the virtual screen stays 640 wide), a
// hide counter, the software pointer drawn in video memory, one event
// routine, press and release counters, motion counters in mickeys, and its
// state saved into and restored from the program's memory. In the graphics
// modes positions are pixels (across 0-639 also in the 320-wide modes, as
// the driver doubled them) and the pointer is the graphics pointer of
// function 09h, which the VGA shows over the picture.
#include "mouse_driver.h"

#include <algorithm>
#include <utility>

#include "bios_data_area.h"
#include "memory_access.h"
#include "machine.h"
#include "mouse_text_pointer.h"
#include "vga.h"
#include "vga_device.h"
#include "vector_table.h"

namespace {

inline constexpr int units_per_cell = 8;  // down, and across in 80-column modes

inline constexpr uint16_t default_screen_mask = 0x77FF;
inline constexpr uint16_t default_cursor_mask = 0x7700;

// Event bits of the event mask and of the condition word passed in AX.
inline constexpr uint16_t event_moved = 0x01;
// Button b (0 left, 1 right, 2 middle; bit b of the button word) presses with
// bit 1 + 2b and releases with bit 2 + 2b: left 02h/04h, right 08h/10h,
// middle 20h/40h.
inline constexpr uint16_t event_pressed(int b) { return uint16_t(1u << (1 + 2 * b)); }
inline constexpr uint16_t event_released(int b) { return uint16_t(1u << (2 + 2 * b)); }

inline constexpr uint8_t button_bits = 0x07;

// Defaults a reset restores.
inline constexpr int default_mickeys_x = 8;    // mickeys per 8 pixels across
inline constexpr int default_mickeys_y = 16;   // and down
inline constexpr int default_double_speed = 64;  // mickeys per second
inline constexpr int default_sensitivity = 50;   // of 1-100

// The reset reply's button-count code in BX.
uint16_t button_code(MouseKind kind) {
    switch (kind) {
    case MouseKind::two: return 0xFFFF;
    case MouseKind::three: return 0x0003;
    case MouseKind::counted: return 0x0002;
    default: return 0x0000;
    }
}

// The text screen as the BIOS data area describes it. A BIOS that leaves
// the row count at 0 means the classic 25 rows.
bool forty_columns() { return pc_peekb(bda::segment, bda::video_mode) <= 1; }
int screen_cols() {
    int cols = pc_peekw(bda::segment, bda::video_cols);
    return cols == 0 ? 80 : std::min(cols, forty_columns() ? 40 : 80);
}
int screen_rows() {
    int rows_minus_1 = pc_peekb(bda::segment, bda::video_rows_minus_1);
    return rows_minus_1 == 0 ? 25 : rows_minus_1 + 1;
}
// Cells from one row to the next in video memory.
int cell_stride() { return forty_columns() ? 40 : 80; }
// Units across one cell: the virtual screen is 640 wide in either width.
int units_across() { return forty_columns() ? 2 * units_per_cell : units_per_cell; }

// Units to cells. Positions are never negative: ranges start at unit 0 or
// later.
inline int col_of(int units) { return units / units_across(); }
inline constexpr int row_of(int units) { return units >> 3; }

// The graphics pointer a reset gives: an arrow with its tip at the hot spot
// (0, 0), black around white.
inline constexpr uint16_t arrow_screen_mask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                                    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
inline constexpr uint16_t arrow_cursor_mask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                                    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

// The current graphics mode, or one with width 0 in a text mode.
VgaModeInfo graphics_mode() { return vga_mode_info(); }
bool in_graphics() { return graphics_mode().layout != VgaLayout::text; }

// The driver's 16-bit registers carry signed positions.
inline constexpr int as_signed(uint16_t w) { return int16_t(w); }

}  // namespace

struct MouseDriver::State {
    MouseKind kind;
    uint8_t version_major, version_minor, type, irq;

    int x = 0, y = 0;  // position in units; read back in whole cells
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    uint8_t buttons = 0;  // as the host last reported them

    int hide_count = 1;  // 0: the pointer is visible
    bool hardware_cursor = false;
    uint16_t screen_mask = default_screen_mask;
    uint16_t cursor_mask = default_cursor_mask;
    uint16_t hardware_start = 0, hardware_end = 0;  // scan lines of function 0Ah BX = 1
    int16_t hot_x = 0, hot_y = 0;  // the graphics pointer's hot spot (function 09h)

    uint16_t event_mask = 0;
    FarPtr routine{0, 0};
    bool routine_running = false;
    bool ended = false;  // the program has ended: the pointer stays as it is, no routine runs
    bool disabled = false;  // function 1Fh: no tracking, no pointer, no routine

    // Per button: presses and releases since the last 05h/06h for it, and
    // the position (units, as read back) of the last of each.
    uint16_t presses[3] = {}, releases[3] = {};
    uint16_t press_x[3] = {}, press_y[3] = {}, release_x[3] = {}, release_y[3] = {};

    // Motion since the last 0Bh, in mickeys, and what they are made of:
    // mickeys per 8 pixels of pointer motion (function 0Fh).
    int mickeys_x = 0, mickeys_y = 0;
    int ratio_x = default_mickeys_x, ratio_y = default_mickeys_y;
    int double_speed = default_double_speed;
    int sens_x = default_sensitivity, sens_y = default_sensitivity, sens_double = default_sensitivity;
    uint16_t page = 0;  // the display page the pointer is drawn on

    // The region of function 10h (units, inclusive): while set, the
    // pointer entering it counts as a hide; function 01h clears it.
    bool region_set = false;
    int region_x1 = 0, region_y1 = 0, region_x2 = 0, region_y2 = 0;

    TextPointer pointer;
    uint16_t graphics_screen[16], graphics_cursor[16];  // function 09h's masks
    uint8_t mode_seen = 0xFF;  // the video mode the ranges were made for

    explicit State(const PcSettings& s)
        : kind(s.mouse),
          version_major(s.mouse_version_major),
          version_minor(s.mouse_version_minor),
          type(s.mouse_type),
          irq(s.mouse_irq) {
        // Loaded after the BIOS has set up its data area: starts as a reset leaves it.
        set_default_arrow();
        set_whole_screen(screen_cols(), screen_rows());
    }

    void set_default_arrow() {
        std::copy(std::begin(arrow_screen_mask), std::end(arrow_screen_mask), graphics_screen);
        std::copy(std::begin(arrow_cursor_mask), std::end(arrow_cursor_mask), graphics_cursor);
    }

    // Units across a pixel of the graphics mode: 2 in the 320-wide modes.
    static int units_per_pixel(const VgaModeInfo& g) { return g.width <= 320 ? 2 : 1; }

    // After a mode set: the whole of the new screen, the pointer centred.
    void follow_mode() {
        const uint8_t mode = pc_peekb(bda::segment, bda::video_mode);
        if (mode == mode_seen) return;
        mode_seen = mode;
        if (mode_seen != 0xFF) {
            pointer.forget();
            set_whole_screen(screen_cols(), screen_rows());
        }
    }

    void set_whole_screen(int cols, int rows) {
        mode_seen = pc_peekb(bda::segment, bda::video_mode);
        const VgaModeInfo g = graphics_mode();
        if (g.layout != VgaLayout::text) {
            min_x = min_y = 0;
            max_x = g.width * units_per_pixel(g) - 1;
            max_y = g.height - 1;
            x = (max_x + 1) / 2;
            y = (max_y + 1) / 2;
            return;
        }
        const int across = units_across();
        min_x = 0;
        max_x = cols * across - 1;
        min_y = 0;
        max_y = rows * units_per_cell - 1;
        x = cols * across / 2;
        y = rows * units_per_cell / 2;
    }

    bool visible() const { return hide_count == 0 && !disabled; }

    // The conditional hide region takes effect when the pointer lies in it.
    void check_region() {
        if (!region_set || hide_count != 0) return;
        if (col_of(x) >= col_of(region_x1) && col_of(x) <= col_of(region_x2) &&
            row_of(y) >= row_of(region_y1) && row_of(y) <= row_of(region_y2)) {
            region_set = false;
            ++hide_count;
        }
    }

    // Takes the pointer off and, while it is visible, draws it again at the
    // current position (after a move, a show or new masks).
    void redraw() {
        pointer.erase();
        check_region();
        const VgaModeInfo g = graphics_mode();
        if (g.layout != VgaLayout::text) {
            vga_set_graphics_pointer(visible(), x / units_per_pixel(g), y, hot_x, hot_y, graphics_screen,
                                     graphics_cursor);
            return;
        }
        if (!visible()) return;
        int col = col_of(x), row = row_of(y);
        // Ranges may reach beyond the screen; off the screen nothing is drawn.
        if (col < 0 || row < 0 || col >= screen_cols() || row >= screen_rows()) return;
        bool mono = pc_peekb(bda::segment, bda::video_mode) == 7;
        uint16_t seg = mono ? 0xB000 : 0xB800;
        // Page 0 starts where the BIOS says the shown page starts; page n
        // (function 1Dh) n page sizes in.
        uint16_t page_start = page == 0 ? pc_peekw(bda::segment, bda::video_page_start)
                                        : uint16_t(page * pc_peekw(bda::segment, bda::video_page_size));
        uint16_t off = uint16_t(page_start + (row * cell_stride() + col) * 2);
        // The PC's one hardware cursor is the BIOS text cursor, which the
        // program uses as its output position; moving it to the mouse would
        // move the program's cursor. So a pointer set to the hardware cursor
        // (function 0Ah, BX = 1) keeps its scan lines for the record and is
        // shown as a block in inverted colours, drawn like the default
        // software pointer.
        if (hardware_cursor)
            pointer.draw(seg, off, default_screen_mask, default_cursor_mask);
        else
            pointer.draw(seg, off, screen_mask, cursor_mask);
    }

    // The pointer leaves the screen (text or graphics).
    void take_off() {
        pointer.erase();
        if (in_graphics()) vga_set_graphics_pointer(false, 0, 0, 0, 0, graphics_screen, graphics_cursor);
    }

    void reset() {
        take_off();
        set_default_arrow();
        set_whole_screen(screen_cols(), screen_rows());
        hide_count = 1;
        hardware_cursor = false;
        screen_mask = default_screen_mask;
        cursor_mask = default_cursor_mask;
        hot_x = hot_y = 0;
        event_mask = 0;
        routine = FarPtr{0, 0};
        for (int b = 0; b < 3; ++b) presses[b] = releases[b] = press_x[b] = press_y[b] = release_x[b] = release_y[b] = 0;
        mickeys_x = mickeys_y = 0;
        ratio_x = default_mickeys_x;
        ratio_y = default_mickeys_y;
        double_speed = default_double_speed;
        sens_x = sens_y = sens_double = default_sensitivity;
        page = 0;
        region_set = false;
        disabled = false;
    }

    void clamp_position() {
        x = std::clamp(x, min_x, max_x);
        y = std::clamp(y, min_y, max_y);
    }

    // Position read back in text mode: the first unit of the cell; in a
    // graphics mode the unit itself.
    uint16_t read_x() const { return in_graphics() ? uint16_t(x) : uint16_t(col_of(x) * units_across()); }
    uint16_t read_y() const { return in_graphics() ? uint16_t(y) : uint16_t(row_of(y) * units_per_cell); }

    // The saved state (functions 15h-17h): the words below, in this order.
    static constexpr int saved_words = 40;
    void save(uint16_t* w) const;
    void restore(const uint16_t* w);
};

void MouseDriver::State::save(uint16_t* w) const {
    int i = 0;
    auto put = [&](int v) { w[i++] = uint16_t(v); };
    put(x); put(y); put(min_x); put(max_x); put(min_y); put(max_y);
    put(hide_count); put(hardware_cursor); put(screen_mask); put(cursor_mask);
    put(hardware_start); put(hardware_end); put(hot_x); put(hot_y);
    put(event_mask); put(routine.off); put(routine.seg);
    put(ratio_x); put(ratio_y); put(double_speed); put(sens_x); put(sens_y); put(sens_double);
    put(page); put(region_set); put(region_x1); put(region_y1); put(region_x2); put(region_y2);
    put(mickeys_x); put(mickeys_y); put(disabled);
    while (i < saved_words) put(0);
}

void MouseDriver::State::restore(const uint16_t* w) {
    int i = 0;
    // The buffer is the program's: every value is taken as a word and
    // brought into the range the driver itself keeps.
    auto get = [&]() { return w[i++]; };
    auto get_signed = [&]() { return int(int16_t(w[i++])); };
    x = get_signed(); y = get_signed();
    min_x = std::max(0, get_signed()); max_x = std::max(min_x, get_signed());
    min_y = std::max(0, get_signed()); max_y = std::max(min_y, get_signed());
    hide_count = get(); hardware_cursor = get() != 0; screen_mask = get(); cursor_mask = get();
    hardware_start = get(); hardware_end = get(); hot_x = int16_t(get()); hot_y = int16_t(get());
    event_mask = get(); routine.off = get(); routine.seg = get();
    ratio_x = std::max<int>(1, get()); ratio_y = std::max<int>(1, get());
    double_speed = get(); sens_x = get(); sens_y = get(); sens_double = get();
    page = get() & 7; region_set = get() != 0;
    region_x1 = get_signed(); region_y1 = get_signed(); region_x2 = get_signed(); region_y2 = get_signed();
    mickeys_x = get_signed(); mickeys_y = get_signed(); disabled = get() != 0;
    clamp_position();
}

MouseDriver::MouseDriver(const PcSettings& settings) : state_(new State(settings)) {}

MouseDriver::~MouseDriver() { delete state_; }

void MouseDriver::service(Regs& r, SegRegs& s) {
    State& st = *state_;
    // Without a driver nothing has hooked the interrupt: it returns at once.
    if (st.kind == MouseKind::none) return;
    st.follow_mode();

    switch (r.x.ax) {
    case 0x00:  // reset and status
        st.reset();
        r.x.ax = 0xFFFF;
        r.x.bx = button_code(st.kind);
        break;
    case 0x01:  // show the pointer: one step towards visible, never past it; ends a region of 10h
        st.region_set = false;
        if (st.hide_count > 0 && --st.hide_count == 0) st.redraw();
        break;
    case 0x02:  // hide the pointer; every hide needs its own show
        if (st.hide_count < 0xFFFF) ++st.hide_count;
        st.take_off();
        break;
    case 0x03:  // position and buttons
        r.x.bx = st.buttons;
        r.x.cx = st.read_x();
        r.x.dx = st.read_y();
        break;
    case 0x05:    // presses of button BX since the last call, and where the last was
    case 0x06: {  // releases, the same registers
        const bool press = r.x.ax == 0x05;
        const int b = r.x.bx;
        r.x.ax = st.buttons;
        if (b > 2) {  // no such button: nothing counted
            r.x.bx = r.x.cx = r.x.dx = 0;
            break;
        }
        uint16_t& count = press ? st.presses[b] : st.releases[b];
        r.x.bx = count;
        r.x.cx = press ? st.press_x[b] : st.release_x[b];
        r.x.dx = press ? st.press_y[b] : st.release_y[b];
        count = 0;
        break;
    }
    case 0x04:  // set position
        st.x = as_signed(r.x.cx);
        st.y = as_signed(r.x.dx);
        st.clamp_position();
        st.redraw();
        break;
    case 0x07:  // horizontal range
    case 0x08: {  // vertical range
        // No position lies left of or above the screen's first unit: a
        // bound below 0 (a negative or a wrapped 16-bit value) is taken as
        // 0, so the pointer never reads back as a huge unsigned unit.
        int lo = std::max(0, as_signed(r.x.cx)), hi = std::max(0, as_signed(r.x.dx));
        if (lo > hi) std::swap(lo, hi);
        if (r.x.ax == 0x07) {
            st.min_x = lo;
            st.max_x = hi;
        } else {
            st.min_y = lo;
            st.max_y = hi;
        }
        st.clamp_position();
        st.redraw();
        break;
    }
    case 0x0A:  // text pointer: software masks or hardware cursor scan lines
        if (r.x.bx == 0) {
            st.hardware_cursor = false;
            st.screen_mask = r.x.cx;
            st.cursor_mask = r.x.dx;
        } else if (r.x.bx == 1) {
            st.hardware_cursor = true;
            st.hardware_start = r.x.cx;
            st.hardware_end = r.x.dx;
        } else {
            break;  // no such pointer kind: nothing changes
        }
        st.redraw();
        break;
    case 0x09: {  // graphics pointer: hot spot BX, CX; ES:DX 16 words screen mask, 16 cursor mask
        st.hot_x = int16_t(r.x.bx);
        st.hot_y = int16_t(r.x.cx);
        const uint32_t at = pc_linear(FarPtr{s.es, r.x.dx});
        for (int i = 0; i < 16; ++i) {
            st.graphics_screen[i] = uint16_t(pcmem::read_byte(at + uint32_t(2 * i)) |
                                             pcmem::read_byte(at + uint32_t(2 * i + 1)) << 8);
            st.graphics_cursor[i] = uint16_t(pcmem::read_byte(at + uint32_t(32 + 2 * i)) |
                                             pcmem::read_byte(at + uint32_t(33 + 2 * i)) << 8);
        }
        st.redraw();
        break;
    }
    case 0x0B:  // motion in mickeys since the last call (signed), then counted afresh
        r.x.cx = uint16_t(std::clamp(st.mickeys_x, -32768, 32767));
        r.x.dx = uint16_t(std::clamp(st.mickeys_y, -32768, 32767));
        st.mickeys_x = st.mickeys_y = 0;
        break;
    case 0x0C:  // event mask and routine
        st.event_mask = r.x.cx;
        st.routine = FarPtr{s.es, r.x.dx};
        break;
    case 0x0F:  // mickeys per 8 pixels: CX across, DX down (0 keeps the old ratio)
        if (r.x.cx != 0) st.ratio_x = r.x.cx;
        if (r.x.dx != 0) st.ratio_y = r.x.dx;
        break;
    case 0x10:  // hide the pointer while it lies in CX,DX - SI,DI, until the next show
        st.region_x1 = std::min(as_signed(r.x.cx), as_signed(r.x.si));
        st.region_x2 = std::max(as_signed(r.x.cx), as_signed(r.x.si));
        st.region_y1 = std::min(as_signed(r.x.dx), as_signed(r.x.di));
        st.region_y2 = std::max(as_signed(r.x.dx), as_signed(r.x.di));
        st.region_set = true;
        st.redraw();
        break;
    case 0x13:  // double-speed threshold in mickeys per second (0: the default)
        st.double_speed = r.x.dx == 0 ? default_double_speed : r.x.dx;
        break;
    case 0x14: {  // swap the event routine: CX, ES:DX in; the old ones out
        const uint16_t old_mask = st.event_mask;
        const FarPtr old_routine = st.routine;
        st.event_mask = r.x.cx;
        st.routine = FarPtr{s.es, r.x.dx};
        r.x.cx = old_mask;
        r.x.dx = old_routine.off;
        s.es = old_routine.seg;
        break;
    }
    case 0x15:  // size of the state buffer in BX
        r.x.bx = uint16_t(State::saved_words * 2);
        break;
    case 0x16:    // save the state into ES:DX
    case 0x17: {  // restore it from ES:DX
        uint16_t words[State::saved_words];
        const uint32_t at = pc_linear(FarPtr{s.es, r.x.dx});
        if (r.x.ax == 0x16) {
            st.save(words);
            for (int i = 0; i < State::saved_words; ++i) {
                pcmem::write_byte(at + uint32_t(2 * i), uint8_t(words[i]));
                pcmem::write_byte(at + uint32_t(2 * i + 1), uint8_t(words[i] >> 8));
            }
        } else {
            for (int i = 0; i < State::saved_words; ++i)
                words[i] = uint16_t(pcmem::read_byte(at + uint32_t(2 * i)) |
                                    pcmem::read_byte(at + uint32_t(2 * i + 1)) << 8);
            st.pointer.erase();
            st.restore(words);
            st.redraw();
        }
        break;
    }
    case 0x1A:  // sensitivity: BX across, CX down, DX double-speed threshold (1-100)
        st.sens_x = std::clamp<int>(r.x.bx, 1, 100);
        st.sens_y = std::clamp<int>(r.x.cx, 1, 100);
        st.sens_double = std::clamp<int>(r.x.dx, 1, 100);
        break;
    case 0x1B:  // read the sensitivity, the same registers
        r.x.bx = uint16_t(st.sens_x);
        r.x.cx = uint16_t(st.sens_y);
        r.x.dx = uint16_t(st.sens_double);
        break;
    case 0x1D:  // display page of the pointer: BX
        st.pointer.erase();
        st.page = r.x.bx & 7;
        st.redraw();
        break;
    case 0x1E:  // read the display page into BX
        r.x.bx = st.page;
        break;
    case 0x1F:  // disable the driver: the pointer goes, nothing is tracked or called
        st.disabled = true;
        st.take_off();
        r.x.ax = 0x001F;
        // The interrupt 33h vector before the driver: none was set.
        r.x.bx = 0;
        s.es = 0;
        break;
    case 0x20:  // enable the driver again
        st.disabled = false;
        st.redraw();
        break;
    case 0x21:  // software reset: as 00h without looking at the hardware
        st.reset();
        r.x.ax = 0xFFFF;
        r.x.bx = 2;  // a two-button mouse
        break;
    case 0x26: {  // disabled flag in BX, the greatest virtual X in CX and Y in DX
        r.x.bx = st.disabled ? 0xFFFF : 0;
        const VgaModeInfo g = graphics_mode();
        r.x.cx = uint16_t(g.width ? g.width * State::units_per_pixel(g) - 1 : screen_cols() * units_across() - 1);
        r.x.dx = uint16_t(g.width ? g.height - 1 : screen_rows() * units_per_cell - 1);
        break;
    }
    case 0x2A:  // AX the hide counter (0: shown), BX,CX the hot spot, DX the mouse type
        r.x.ax = uint16_t(st.hide_count);
        r.x.bx = uint16_t(st.hot_x);
        r.x.cx = uint16_t(st.hot_y);
        r.x.dx = st.type;
        break;
    case 0x24:  // version, type and interrupt line
        r.h.bh = st.version_major;
        r.h.bl = st.version_minor;
        r.h.ch = st.type;
        r.h.cl = st.irq;
        break;
    default:  // not emulated: the registers stay as they were
        break;
    }
}

namespace {

// Restores the program's register block and releases the routine guard when
// a routine returns, also when it leaves by an exception.
class RoutineCall {
public:
    explicit RoutineCall(bool& running) : running_(running), saved_(regs) { running_ = true; }
    ~RoutineCall() {
        regs = saved_;
        running_ = false;
    }
    RoutineCall(const RoutineCall&) = delete;
    RoutineCall& operator=(const RoutineCall&) = delete;

private:
    bool& running_;
    Regs saved_;
};

}  // namespace

bool MouseDriver::host_update(int col, int row, uint8_t buttons, int picture_x, int picture_y) {
    State& st = *state_;
    if (st.kind == MouseKind::none || st.ended || st.disabled) return false;
    st.follow_mode();

    // 64-bit products: a wild host coordinate cannot overflow before clamping.
    long long ux = static_cast<long long>(col) * units_across();
    long long uy = static_cast<long long>(row) * units_per_cell;
    const VgaModeInfo g = graphics_mode();
    if (g.layout != VgaLayout::text) {
        // The picture's pixel where the host knows it (mode 13h's picture is
        // 640 x 400: across one unit a pixel, down two pixels a line), else
        // the text cell's first pixel.
        const int across = g.width * State::units_per_pixel(g);
        const int scale_y = g.height <= 200 ? 2 : 1;
        const int cell_h = std::max(1, g.height / screen_rows());
        ux = picture_x >= 0 ? static_cast<long long>(picture_x) * across / (g.width * (g.width <= 320 ? 2 : 1))
                            : static_cast<long long>(col) * (across / std::max(1, screen_cols()));
        uy = picture_y >= 0 ? picture_y / scale_y : static_cast<long long>(row) * cell_h;
    }
    int nx = int(std::clamp<long long>(ux, st.min_x, st.max_x));
    int ny = int(std::clamp<long long>(uy, st.min_y, st.max_y));
    buttons &= button_bits;

    uint16_t events = 0;
    if (nx != st.x || ny != st.y) events |= event_moved;

    if (events & event_moved) {
        // The mouse moved as far as the pointer did: units are pixels, and
        // ratio mickeys make 8 of them.
        st.mickeys_x += (nx - st.x) * st.ratio_x / 8;
        st.mickeys_y += (ny - st.y) * st.ratio_y / 8;
        st.x = nx;
        st.y = ny;
        st.redraw();
    }
    for (int b = 0; b < 3; ++b) {
        bool was = st.buttons & (1u << b), is = buttons & (1u << b);
        if (is && !was) {
            events |= event_pressed(b);
            if (st.presses[b] < 0xFFFF) ++st.presses[b];
            st.press_x[b] = st.read_x();
            st.press_y[b] = st.read_y();
        }
        if (was && !is) {
            events |= event_released(b);
            if (st.releases[b] < 0xFFFF) ++st.releases[b];
            st.release_x[b] = st.read_x();
            st.release_y[b] = st.read_y();
        }
    }
    st.buttons = buttons;

    uint16_t selected = events & st.event_mask;
    bool installed = !(st.routine == FarPtr{0, 0});
    // A routine that waits for keys lets the machine report the mouse again
    // while it runs; those events move the pointer but start no routine.
    if (selected == 0 || !installed || st.routine_running || st.ended) return false;

    RoutineCall call(st.routine_running);
    // The CPU registers at the routine's entry: the events, the buttons and
    // the position as function 03h reports them.
    regs.x.ax = selected;
    regs.x.bx = st.buttons;
    regs.x.cx = st.read_x();
    regs.x.dx = st.read_y();
    pc_far_call(st.routine);
    return true;
}

uint8_t MouseDriver::buttons() const { return state_->buttons; }

bool MouseDriver::routine_running() const { return state_->routine_running; }

void MouseDriver::shutdown() {
    State& st = *state_;
    st.ended = true;
}

namespace {

// Interrupt 33h. A function that reports the mouse's state first takes the
// input that has arrived, as the driver's own interrupt took it on the PC:
// a program that polls sees each button go down and up and the pointer move.
void mouse_interrupt(Regs& r, SegRegs& s) {
    Machine& m = machine();
    if (!m.mouse) return;  // the driver ended with its machine
    switch (r.x.ax) {
    case 0x03:  // position and buttons
    case 0x05:  // presses
    case 0x06:  // releases
    case 0x0B:  // motion
        mouse_input_point();
        break;
    default:
        break;
    }
    m.mouse->service(r, s);
}

}  // namespace

void install_mouse_driver() {
    if (machine().mouse) vector_install(0x33, mouse_interrupt);
}
