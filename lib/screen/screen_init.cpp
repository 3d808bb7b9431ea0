// Start-up of the screen core: geometry, video segment, default colours,
// monochrome detection and (release 2.10) mouse detection; clearing the
// screen and shaping the cursor through the video BIOS.
#include "bios_data_area.h"
#include "mouse.h"
#include "screen.h"
#include "screen/internal/video_memory.h"

namespace {
constexpr int video_bios = 0x10;
}  // namespace

void scr_read_geometry() {
    scr_cols = pc_peekb(bda::segment, bda::video_cols);
    scr_rows = int16_t(pc_peekb(bda::segment, bda::video_rows_minus_1) + 1);
}

void scr_init() {
    scr_read_geometry();

    regs.h.ah = 0x0F;  // read video mode
    pc_int86(video_bios, &regs, &regs);
    const uint8_t mode = regs.h.al;

    video_off = 0;
    if (mode == 7) {
        video_seg = 0xB000;
        text_fg = 15;
        text_bg = 0;
        mono_display = 1;
        bright_ok = 0;
    } else {
        video_seg = 0xB800;
        // EGA information. BH is left as the mode call returned it (the
        // active page); the BIOS answers BH = 0 for a colour display.
        regs.h.ah = 0x12;
        regs.h.bl = 0x10;
        pc_int86(video_bios, &regs, &regs);
        if (regs.h.bh != 0) {
            text_fg = 15;
            text_bg = 0;
            mono_display = 1;
        } else {
            text_fg = 14;
            text_bg = 1;
            mono_display = 0;
        }
        bright_ok = 1;
    }
    last_cell = FarPtr{video_seg, video_off};

    if constexpr (!earlier_release) {
        // Release 1.00 does not look for a mouse here.
        mouse_present = mou_detect() != 0 ? 1 : 0;
    }
}

void scr_clear() {
    regs.h.ah = 0x06;  // scroll up; AL = 0 blanks the whole rectangle
    regs.h.al = 0;
    regs.h.ch = 0;
    regs.h.cl = 0;
    regs.h.dh = uint8_t(scr_rows - 1);
    regs.h.dl = uint8_t(scr_cols - 1);
    regs.h.bh = 0x07;
    pc_int86(video_bios, &regs, &regs);
}

void cur_shape(int16_t shape) {
    // Start and end scan line per shape; another number keeps whatever CH
    // and CL hold from the previous call.
    switch (shape) {
    case 0: regs.h.ch = 0x10; regs.h.cl = 0x00; break;  // start below the cell: hidden
    case 1: regs.h.ch = 0x07; regs.h.cl = 0x07; break;  // one line at the bottom
    case 2: regs.h.ch = 0x00; regs.h.cl = 0x07; break;  // full block
    case 3: regs.h.ch = 0x06; regs.h.cl = 0x07; break;  // two lines at the bottom
    default: break;
    }
    regs.h.ah = 0x01;
    pc_int86(video_bios, &regs, &regs);
}
