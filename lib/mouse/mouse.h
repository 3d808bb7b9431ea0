// Mouse layer: the library's connection to the mouse driver (interrupt 33h).
// Cells are 1-based; the driver counts 8 units per cell in both directions.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "pc.h"
#include "release.h"

// --- State of the last mou_status and of detection (all 0 at start). ---
extern int16_t mou_col;        // pointer column, 1-based
extern int16_t mou_row;        // pointer row, 1-based
extern uint8_t mou_left;       // 1 when the left button was down
extern uint8_t mou_middle;     // 4 when the middle button was down
extern uint8_t mou_right;      // 2 when the right button was down
extern uint8_t mou_class;      // 1 not two buttons, 2 two buttons, 3 Mouse Systems/Logitech, 0 other
extern int16_t mou_ver_major;  // driver version
extern int16_t mou_ver_minor;  // driver version, minor part
extern int16_t mou_type;       // 1 bus, 2 serial, 3 InPort, 4 PS/2, 5 HP
extern int16_t mou_irq;        // interrupt line

// A mouse event routine: called by the driver with a far call.
typedef PcRoutine MouseRoutine;

// Resets the driver (pointer hidden, event routine removed). Returns the
// button-count code of the reply, or 0 when no driver answered; in 2.10 also
// sets mouse_present.
int16_t mou_reset(void) QUORVEX_C_ENTRY(mou_reset);

// on != 0: show the pointer (driver function 01h); 0: hide it (02h). The
// driver counts hides.
void mou_show(int16_t on) QUORVEX_C_ENTRY(mou_show);

// Confines the pointer to columns min_col..max_col / rows min_row..max_row.
void mou_hrange(int16_t min_col, int16_t max_col) QUORVEX_C_ENTRY(mou_hrange);
void mou_vrange(int16_t min_row, int16_t max_row) QUORVEX_C_ENTRY(mou_vrange);

// Reads position and buttons into mou_col, mou_row, mou_left, mou_middle, mou_right.
void mou_status(void) QUORVEX_C_ENTRY(mou_status);

#if QUORVEX_RELEASE >= 210
// Moves the pointer to the cell (col, row).
void mou_goto(int16_t col, int16_t row) QUORVEX_C_ENTRY(mou_goto);
#else
// Moves the pointer to the cell (mou_col, mou_row).
void mou_goto(void) QUORVEX_C_ENTRY(mou_goto);
#endif

// Installs `routine` for the events whose flag has the low byte 1: f1 moved,
// f2/f3 left pressed/released, f4/f5 right, f6/f7 middle, f8 bit 7.
void mou_set_handler(int16_t f1, int16_t f2, int16_t f3, int16_t f4, int16_t f5, int16_t f6,
                     int16_t f7, int16_t f8, MouseRoutine routine) QUORVEX_C_ENTRY(mou_set_handler);

// The character byte of cell (col, row), read straight from video memory.
uint8_t scr_char_at(int16_t col, int16_t row) QUORVEX_C_ENTRY(scr_char_at);

// mou_status, then the character under the pointer.
uint8_t mou_char_under(void) QUORVEX_C_ENTRY(mou_char_under);

// software != 0: software text pointer with screen mask and cursor mask;
// else the hardware cursor with scan lines start..end.
void mou_text_cursor(int16_t screen_or_start, int16_t cursor_or_end, int16_t software) QUORVEX_C_ENTRY(mou_text_cursor);

// Resets the driver, classifies the mouse, reads version, type and interrupt
// line and shows the pointer. Returns 1 when a driver answered, else 0 (and
// then leaves mou_class and the version data alone).
int16_t mou_detect(void) QUORVEX_C_ENTRY(mou_detect);

#if QUORVEX_RELEASE >= 210
// Event routine that only calls mou_status, keeping the mouse globals current.
void mou_status_handler(void) QUORVEX_C_ENTRY(mou_status_handler);
#else
// Event routine offering a " DEFAULT " window; waits for a key, then resets the driver.
void mou_default_handler(void) QUORVEX_C_ENTRY(mou_default_handler);
#endif
