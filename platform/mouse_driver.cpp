// The resident mouse driver in text mode, as a Microsoft-compatible driver
// behaves: positions in units of 8 per text cell, a hide counter, the
// software pointer drawn in video memory, and one event routine.
#include "mouse_driver.h"

#include <algorithm>
#include <utility>

#include "bios_data_area.h"
#include "mouse_text_pointer.h"

namespace {

inline constexpr int units_per_cell = 8;
inline constexpr int cell_stride = 80;  // video memory holds 80 cells per row whatever the width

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
int screen_cols() {
    int cols = pc_peekw(bda::segment, bda::video_cols);
    return cols == 0 ? 80 : std::min(cols, cell_stride);
}
int screen_rows() {
    int rows_minus_1 = pc_peekb(bda::segment, bda::video_rows_minus_1);
    return rows_minus_1 == 0 ? 25 : rows_minus_1 + 1;
}

// Units to cells. Positions are never negative: ranges start at unit 0 or
// later.
inline constexpr int cell_of(int units) { return units >> 3; }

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

    uint16_t event_mask = 0;
    FarPtr routine{0, 0};
    bool routine_running = false;
    bool ended = false;  // the program has ended: the pointer stays as it is, no routine runs

    TextPointer pointer;

    explicit State(const PcSettings& s)
        : kind(s.mouse),
          version_major(s.mouse_version_major),
          version_minor(s.mouse_version_minor),
          type(s.mouse_type),
          irq(s.mouse_irq) {
        // Loaded after the BIOS has set up its data area: starts as a reset leaves it.
        set_whole_screen(screen_cols(), screen_rows());
    }

    void set_whole_screen(int cols, int rows) {
        min_x = 0;
        max_x = cols * units_per_cell - 1;
        min_y = 0;
        max_y = rows * units_per_cell - 1;
        x = cols * units_per_cell / 2;
        y = rows * units_per_cell / 2;
    }

    bool visible() const { return hide_count == 0; }

    // Takes the pointer off and, while it is visible, draws it again at the
    // current position (after a move, a show or new masks).
    void redraw() {
        pointer.erase();
        if (!visible()) return;
        int col = cell_of(x), row = cell_of(y);
        // Ranges may reach beyond the screen; off the screen nothing is drawn.
        if (col < 0 || row < 0 || col >= screen_cols() || row >= screen_rows()) return;
        bool mono = pc_peekb(bda::segment, bda::video_mode) == 7;
        uint16_t seg = mono ? 0xB000 : 0xB800;
        uint16_t off = uint16_t(pc_peekw(bda::segment, bda::video_page_start) +
                                (row * cell_stride + col) * 2);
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

    void reset() {
        pointer.erase();
        set_whole_screen(screen_cols(), screen_rows());
        hide_count = 1;
        hardware_cursor = false;
        screen_mask = default_screen_mask;
        cursor_mask = default_cursor_mask;
        event_mask = 0;
        routine = FarPtr{0, 0};
    }

    void clamp_position() {
        x = std::clamp(x, min_x, max_x);
        y = std::clamp(y, min_y, max_y);
    }

    // Position read back in text mode: the first unit of the cell.
    uint16_t read_x() const { return uint16_t(cell_of(x) * units_per_cell); }
    uint16_t read_y() const { return uint16_t(cell_of(y) * units_per_cell); }
};

MouseDriver::MouseDriver(const PcSettings& settings) : state_(new State(settings)) {}

MouseDriver::~MouseDriver() { delete state_; }

void MouseDriver::service(Regs& r, SegRegs& s) {
    State& st = *state_;
    // Without a driver nothing has hooked the interrupt: it returns at once.
    if (st.kind == MouseKind::none) return;

    switch (r.x.ax) {
    case 0x00:  // reset and status
        st.reset();
        r.x.ax = 0xFFFF;
        r.x.bx = button_code(st.kind);
        break;
    case 0x01:  // show the pointer: one step towards visible, never past it
        if (st.hide_count > 0 && --st.hide_count == 0) st.redraw();
        break;
    case 0x02:  // hide the pointer; every hide needs its own show
        if (st.hide_count < 0xFFFF) ++st.hide_count;
        st.pointer.erase();
        break;
    case 0x03:  // position and buttons
        r.x.bx = st.buttons;
        r.x.cx = st.read_x();
        r.x.dx = st.read_y();
        break;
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
    case 0x0C:  // event mask and routine
        st.event_mask = r.x.cx;
        st.routine = FarPtr{s.es, r.x.dx};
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

bool MouseDriver::host_update(int col, int row, uint8_t buttons) {
    State& st = *state_;
    if (st.kind == MouseKind::none || st.ended) return false;

    // 64-bit products: a wild host coordinate cannot overflow before clamping.
    int nx = int(std::clamp<long long>(static_cast<long long>(col) * units_per_cell, st.min_x, st.max_x));
    int ny = int(std::clamp<long long>(static_cast<long long>(row) * units_per_cell, st.min_y, st.max_y));
    buttons &= button_bits;

    uint16_t events = 0;
    if (nx != st.x || ny != st.y) events |= event_moved;
    for (int b = 0; b < 3; ++b) {
        bool was = st.buttons & (1u << b), is = buttons & (1u << b);
        if (is && !was) events |= event_pressed(b);
        if (was && !is) events |= event_released(b);
    }

    st.buttons = buttons;
    if (events & event_moved) {
        st.x = nx;
        st.y = ny;
        st.redraw();
    }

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

void MouseDriver::shutdown() {
    State& st = *state_;
    st.ended = true;
}
