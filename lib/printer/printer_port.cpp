// The printer BIOS, interrupt 17h: initialise a port, send a character.
#include "pc.h"
#include "printer.h"
#include "printer_parts.h"

int16_t prn_init(int16_t printer) {
    regs.h.ah = 0x01;
    regs.x.dx = static_cast<uint16_t>(printer);
    pc_int86(0x17, &regs, &regs);
    return regs.h.ah;
}

uint8_t prn_send_char(uint8_t ch, int16_t printer) {
    regs.h.ah = 0x00;
    regs.h.al = ch;
    regs.x.dx = static_cast<uint16_t>(printer);
    pc_int86(0x17, &regs, &regs);
    return regs.h.ah;
}
