// The planar modes' A000h window. Not yet connected: a program's own reads
// and writes of A0000h-AFFFFh in a planar mode reach the PC's plain memory,
// not the planes (the pixel calls of vga.h and int 10h reach the planes).
#include "vga_state.h"

void vga_window_open() {}
void vga_window_close() {}
void vga_window_changed(uint32_t offset) { (void)offset; }
void vga_window_read_setup_changed() {}
