// bioskey, biosprint and Microsoft C's _bios_keybrd and _bios_printer:
// interrupts 16h and 17h.
#include "pc.h"
#include "weak.h"

#include "bios.h"

namespace {

// Keyboard function `service` (00h-02h, 10h-12h). The status functions give
// 0 when no key waits (the BIOS sets the zero flag), else the key.
unsigned keyboard(unsigned service) {
    Regs r{};
    r.h.ah = uint8_t(service);
    pc_int86(0x16, &r, &r);
    switch (service) {
    case 0x01:
    case 0x11:
        return (r.x.flags & PC_FLAG_ZERO) ? 0 : r.x.ax;
    case 0x02:
        return r.h.al;
    case 0x12:
        return r.x.ax;
    default:
        return r.x.ax;
    }
}

// Printer function `service` on port `printer` with the character `data`: AX as it comes back.
unsigned printer(unsigned service, unsigned port, unsigned data) {
    Regs r{};
    r.h.ah = uint8_t(service);
    r.h.al = uint8_t(data);
    r.x.dx = uint16_t(port);
    pc_int86(0x17, &r, &r);
    return r.x.ax;
}

}  // namespace

QUORVEX_DOS_WEAK int bioskey(int cmd) { return int(keyboard(unsigned(cmd))); }

QUORVEX_DOS_WEAK int biosprint(int cmd, int abyte, int port) {
    return int(printer(unsigned(cmd), unsigned(port), unsigned(abyte)) >> 8);
}

QUORVEX_DOS_WEAK unsigned _bios_keybrd(unsigned service) { return keyboard(service); }

QUORVEX_DOS_WEAK unsigned _bios_printer(unsigned service, unsigned printer_port, unsigned data) {
    return printer(service, printer_port, data);
}
