// Finding the mouse driver and classifying the mouse from its reset reply.
#include "mouse.h"
#include "screen.h"
#include "screen/internal/video_memory.h"

namespace {

// Class of the button-count code of the reset reply.
uint8_t class_of_reply(int16_t code) {
    switch (uint16_t(code)) {
    case 0x0000: return 1;  // other than two buttons
    case 0xFFFF: return 2;  // two buttons
    case 0x0003: return 3;  // Mouse Systems / Logitech, three buttons
    default: return 0;      // not classified
    }
}

}  // namespace

int16_t mou_detect() {
    const int16_t reply = mou_reset();
    if constexpr (earlier_release) {
        // Release 1.00 takes a zero result as "no driver", so a driver that
        // answers with button-count code 0000h counts as absent there.
        if (reply == 0) return 0;
    } else {
        if (mouse_present == 0) return 0;
    }
    mou_class = class_of_reply(reply);

    regs.x.ax = 0x24;  // version, type and interrupt line
    pc_int86(0x33, &regs, &regs);
    mou_ver_major = regs.h.bh;
    mou_ver_minor = regs.h.bl;
    mou_type = regs.h.ch;
    mou_irq = regs.h.cl;

    mou_show(1);
    return 1;
}
