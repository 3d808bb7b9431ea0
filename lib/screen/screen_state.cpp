// The screen state that every part of the library reads. All of it is zero
// until scr_init runs, apart from frame_style.
#include "screen.h"
#include "screen/internal/video_memory.h"

uint16_t video_seg = 0;
uint16_t video_off = 0;
FarPtr last_cell = {0, 0};
int16_t scr_cols = 0;
int16_t scr_rows = 0;
int16_t text_fg = 0;
int16_t text_bg = 0;
uint8_t bright_ok = 0;
uint8_t mono_display = 0;
// Release 1.00 keeps the flag but never sets or reads it.
uint8_t mouse_present = 0;
int16_t frame_style = 1;
