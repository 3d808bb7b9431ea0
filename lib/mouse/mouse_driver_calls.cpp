// The mouse layer's calls into the resident mouse driver (interrupt 33h).
// Each call puts the function number as a word into AX of regs. The driver
// counts 8 units per text cell; a unit u lies in cell u / 8 + 1, and the
// pointer is placed on the last unit of a cell, 8 * cell - 1.
#include <algorithm>

#include "bios_data_area.h"
#include "mouse.h"
#include "screen.h"
#include "screen/internal/video_memory.h"

int16_t mou_col = 0;
int16_t mou_row = 0;
uint8_t mou_left = 0;
uint8_t mou_middle = 0;
uint8_t mou_right = 0;
uint8_t mou_class = 0;
int16_t mou_ver_major = 0;
int16_t mou_ver_minor = 0;
int16_t mou_type = 0;
int16_t mou_irq = 0;

namespace {

constexpr int mouse_driver = 0x33;

void call_driver(uint16_t function) {
    regs.x.ax = function;
    pc_int86(mouse_driver, &regs, &regs);
}

// A call that hands segment registers to the driver: ES as given (the event
// routine's segment for function 0Ch; function 04h reads no segment and gets
// 0). The reply goes to a scratch block, so regs keeps the values that were
// sent.
void call_driver_with_segments(uint16_t function, uint16_t es) {
    regs.x.ax = function;
    Regs reply = regs;
    SegRegs segments{};
    segments.es = es;
    pc_int86x(mouse_driver, &regs, &reply, &segments);
}

// A range runs from the first unit of its first cell to the last unit of
// its last, so the pointer stays inside the named cells. Bounds are taken
// onto the screen's cells (1 to `cells`) first: a cell off the screen holds
// no visible pointer, and a bound such as column 5000 or -100 would not fit
// the driver's 16-bit units.
uint16_t first_unit(int16_t cell, int cells) { return uint16_t((std::clamp<int>(cell, 1, cells) - 1) * 8); }
uint16_t last_unit(int16_t cell, int cells) { return uint16_t(std::clamp<int>(cell, 1, cells) * 8 - 1); }

}  // namespace

int16_t mou_reset() {
    call_driver(0x00);
    if (regs.x.ax == 0) {
        if constexpr (!earlier_release) mouse_present = 0;
        return 0;
    }
    if constexpr (!earlier_release) mouse_present = 1;
    return int16_t(regs.x.bx);  // button-count code
}

void mou_show(int16_t on) {
    call_driver(uint8_t(on) != 0 ? 0x01 : 0x02);
}

void mou_hrange(int16_t min_col, int16_t max_col) {
    // A BIOS that leaves the column count at 0 means 80 columns.
    const int cols = pc_peekw(bda::segment, bda::video_cols);
    regs.x.cx = first_unit(min_col, cols == 0 ? 80 : cols);
    regs.x.dx = last_unit(max_col, cols == 0 ? 80 : cols);
    call_driver(0x07);
}

void mou_vrange(int16_t min_row, int16_t max_row) {
    // A BIOS that leaves the row count at 0 means the classic 25 rows.
    const int rows_minus_1 = pc_peekb(bda::segment, bda::video_rows_minus_1);
    const int rows = rows_minus_1 == 0 ? 25 : rows_minus_1 + 1;
    regs.x.cx = first_unit(min_row, rows);
    regs.x.dx = last_unit(max_row, rows);
    call_driver(0x08);
}

void mou_status() {
    call_driver(0x03);
    mou_col = int16_t(regs.x.cx / 8 + 1);
    mou_row = int16_t(regs.x.dx / 8 + 1);
    mou_left = regs.h.bl & 1;
    mou_middle = regs.h.bl & 4;
    mou_right = regs.h.bl & 2;
}

#if QUORVEX_RELEASE >= 210
void mou_goto(int16_t col, int16_t row) {
    regs.x.cx = uint16_t(col * 8 - 1);
    regs.x.dx = uint16_t(row * 8 - 1);
    call_driver_with_segments(0x04, 0);
}
#else
void mou_goto() {
    // Release 1.00 moves the pointer to the cell of the last status.
    regs.x.cx = uint16_t(mou_col * 8 - 1);
    regs.x.dx = uint16_t(mou_row * 8 - 1);
    call_driver_with_segments(0x04, 0);
}
#endif

void mou_set_handler(int16_t f1, int16_t f2, int16_t f3, int16_t f4, int16_t f5, int16_t f6,
                     int16_t f7, int16_t f8, MouseRoutine routine) {
    // Flag k selects mask bit k - 1 only when its low byte is exactly 1.
    const int16_t flags[8] = {f1, f2, f3, f4, f5, f6, f7, f8};
    uint16_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        if (uint8_t(flags[k]) == 1) mask = uint16_t(mask | (1u << k));
    }
    const FarPtr address = pc_code_address(routine);
    regs.x.cx = mask;
    regs.x.dx = address.off;
    call_driver_with_segments(0x0C, address.seg);
}

void mou_text_cursor(int16_t screen_or_start, int16_t cursor_or_end, int16_t software) {
    regs.x.bx = uint8_t(software) != 0 ? 0 : 1;
    regs.x.cx = uint16_t(screen_or_start);
    regs.x.dx = uint16_t(cursor_or_end);
    call_driver(0x0A);
}
