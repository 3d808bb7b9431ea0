// Screen core: screen state, initialisation, the cursor, direct text output
// and colour painting. Coordinates are 1-based (column, row); the cell at
// (c, r) lies at video_off + ((r - 1) * 80 + (c - 1)) * 2 in video_seg,
// character byte first, attribute byte second.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

#include "pc.h"
#include "release.h"

// --- Screen state (all zero before scr_init, frame_style 1). ---
extern uint16_t video_seg;   // B800h, or B000h in video mode 7
extern uint16_t video_off;   // offset of the first cell; 0
extern FarPtr last_cell;     // the video byte a library routine last read or wrote
extern int16_t scr_cols;     // text columns (BIOS data area 4Ah)
extern int16_t scr_rows;     // text rows (BIOS data area 84h plus 1)
extern int16_t text_fg;      // current foreground 0-15
extern int16_t text_bg;      // current background 0-7; above 7 is reduced at the next write
extern uint8_t bright_ok;    // 1: attribute = bg * 16 + fg; 0: 8 is subtracted
extern uint8_t mono_display; // 1 when scr_init found a monochrome display
#if QUORVEX_RELEASE >= 210
extern uint8_t mouse_present; // 1 when a mouse driver answered; screen writers then hide the pointer
#endif
extern int16_t frame_style;  // frame of new windows: 1 single, 3 half blocks, else double
extern Regs regs;            // the register block of every BIOS, DOS and mouse-driver call

// Reads the geometry, picks the video segment and default colours and (in
// 2.10) detects the mouse and shows its pointer. Call once before anything
// else; neither clears the screen nor moves the cursor.
void scr_init(void) QUORVEX_C_ENTRY(scr_init);

// scr_cols = BIOS byte 40:4Ah; scr_rows = BIOS byte 40:84h + 1.
void scr_read_geometry(void) QUORVEX_C_ENTRY(scr_read_geometry);

// Blanks every cell with attribute 07h through the video BIOS. Leaves the
// cursor, the colours and the pointer alone.
void scr_clear(void) QUORVEX_C_ENTRY(scr_clear);

// Cursor shape: 0 hidden, 1 thin line, 2 full block, 3 two-line underline.
void cur_shape(int16_t shape) QUORVEX_C_ENTRY(cur_shape);

// The cursor row / column, 1-based, as the video BIOS reports it.
int16_t cur_row(void) QUORVEX_C_ENTRY(cur_row);
int16_t cur_col(void) QUORVEX_C_ENTRY(cur_col);

// Places the cursor; nothing is clamped: (0, 0) parks it off the screen.
void cur_goto(int16_t col, int16_t row) QUORVEX_C_ENTRY(cur_goto);

// Writes the string at the cursor in the current colours, straight into video
// memory; runs on into the next row past column 80. The cursor stays.
void scr_puts(const char* text) QUORVEX_C_ENTRY(scr_puts);

// scr_puts, then the cursor goes to the same column of the next row.
void scr_putline(const char* text) QUORVEX_C_ENTRY(scr_putline);

// --- Colour painting. Spans run linearly, 80 cells to a row; `relative`
// places the start cell inside the top window (clamped to its interior). ---

// Every cell of the screen gets the attribute built from fg and bg.
void scr_fill_colors(int16_t fg, int16_t bg) QUORVEX_C_ENTRY(scr_fill_colors);
// count cells from (col, row) get the attribute built from fg and bg;
// text_fg, text_bg and the cursor are left as they were.
void scr_paint_bar(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg, int16_t bg) QUORVEX_C_ENTRY(scr_paint_bar);
// Whole screen: only the background nibble (bg * 16, 8 bits) / foreground nibble changes.
void scr_set_bg_all(int16_t bg) QUORVEX_C_ENTRY(scr_set_bg_all);
void scr_set_fg_all(int16_t fg) QUORVEX_C_ENTRY(scr_set_fg_all);
// Span: only the background / foreground nibble changes.
void scr_paint_bg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t bg) QUORVEX_C_ENTRY(scr_paint_bg);
void scr_paint_fg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg) QUORVEX_C_ENTRY(scr_paint_fg);
