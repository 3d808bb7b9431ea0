// Windows: the window stack, window text and the smallest dialogs.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "pc.h"
#include "release.h"

// One open window: its saved area and what it changed when it opened.
typedef struct WindowRecord {
    int16_t area_left, area_top, area_right, area_bottom;  // saved area, inclusive
    int16_t prev_col, prev_row;                             // cursor at open
    int16_t prev_fg, prev_bg;                               // colours at open
    int16_t prev_left, prev_top, prev_right, prev_bottom;   // interior bounds at open
} WindowRecord;

// At most this many windows are open at once: 50 (500 in release 1.00).
#if defined(QUORVEX_DOXYGEN)
enum { win_max = 50 };
#elif defined(__cplusplus)
inline constexpr int win_max = earlier_release ? 500 : 50;
#else
enum { win_max = QUORVEX_RELEASE == 100 ? 500 : 50 };
#endif

extern int16_t win_count;                 // open windows; the handle of the top one (0: none)
extern WindowRecord win_table[win_max];   // entry k - 1: window k
extern FarPtr win_save[win_max];          // entry k - 1: save buffer of window k

// The interior of the top window, in screen columns and rows (1-based):
// window text, prompts and key waits stay inside it. win_open sets them to
// the cells inside the frame, win_close puts back those of the window
// below, win_set_interior sets them directly. They start at 0 and stay so
// until a window opens (or win_set_interior is called).
extern int16_t win_left;
extern int16_t win_top;     // see win_left
extern int16_t win_right;   // see win_left
extern int16_t win_bottom;  // see win_left

// Opens a framed window with corners (x1, y1), (x2, y2), the title on its top
// line, interior colours fg on bg, a shadow when the low byte of shadow is 1.
// The new window is the top one (handle win_count) and its interior the
// window text's area. Returns 0, or a code with its message written on the
// bottom line in red on light grey (screen and windows otherwise unchanged):
// 1 "Window Size Error : X-End less or equal X-Start" (x2 <= x1),
// 2 "Window Size Error : Y-End less or equal Y-Start" (y2 <= y1),
// 3 "Window Definition Error : Text to big" (the title is longer than x2 - x1),
// 4 "Window Allocation Error : To many Windows defined" (win_max are open),
// 5 "Window Memory Error : Not enough free Memory" (no PC memory for the save buffer).
int16_t win_open(const char* title, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg,
                 int16_t bg, int16_t shadow) QUORVEX_C_ENTRY(win_open);

// Closes the top window (handle = win_count) and restores what it covered,
// the cursor, the colours and the previous interior. Returns 0, or a code
// with its message written on the bottom line (nothing closed):
// 6 "Window Error : Close not possible - Window not defined" (no window
// has that handle), 7 "Window Error : Close not possible - Not the last
// Window" (handle is not win_count: only the top window closes).
int16_t win_close(int16_t handle) QUORVEX_C_ENTRY(win_close);

// win_left = x1 + 1, win_top = y1 + 1, win_right = x2 - 1, win_bottom = y2 - 1.
void win_set_interior(int16_t x1, int16_t y1, int16_t x2, int16_t y2) QUORVEX_C_ENTRY(win_set_interior);

// Blanks the interior (columns win_left..win_right - 1) in the current colours.
void win_clear(void) QUORVEX_C_ENTRY(win_clear);

// Writes the message at column 1 of the bottom line in fg on bg; the cursor
// stays at the start of that line and the colours are put back.
void scr_status_error(const char* message, int16_t fg, int16_t bg) QUORVEX_C_ENTRY(scr_status_error);

// --- Window text, at positions relative to the top window's interior ---

// Moves the cursor to the relative position (col, row): (1, 1) is
// (win_left, win_top), and the position is clamped to win_left..win_right
// and win_top..win_bottom, as it is for every call below that takes one.
// Writes nothing.
void win_goto(int16_t col, int16_t row) QUORVEX_C_ENTRY(win_goto);
// Writes the text wrapped inside the interior from the cursor on; every row
// of it starts in the first row's column, never in column win_right.
void win_puts(const char* text) QUORVEX_C_ENTRY(win_puts);
// win_puts, then the cursor goes to column 1 of the next row.
void win_println(const char* text) QUORVEX_C_ENTRY(win_println);
// Waits for a key at the relative position and echoes it; returns its code.
int8_t win_echo_key_at(int16_t col, int16_t row) QUORVEX_C_ENTRY(win_echo_key_at);
// Waits for a key at the relative position; returns its code.
int8_t win_getkey_at(int16_t col, int16_t row) QUORVEX_C_ENTRY(win_getkey_at);
// Writes "Bitte beliebige Taste betätigen .." at the cursor and waits for a
// key with the cursor parked; returns its code.
int8_t wait_any_key(void) QUORVEX_C_ENTRY(wait_any_key);
// Shows the message in a centred box titled " ! " (" Warnung " in 1.00),
// waits for a key and removes the box.
void msg_box(const char* message) QUORVEX_C_ENTRY(msg_box);
