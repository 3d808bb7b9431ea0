// The printer BIOS as the platform tests call it.
#pragma once

#include <cstdint>

#include "pc.h"

// Calls interrupt 17h function ah for printer port (DX), with AL = al;
// returns the status in AH.
inline uint8_t printer(uint8_t ah, uint16_t port, uint8_t al = 0) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.dx = port;
    pc_int86(0x17, &r, &r);
    return r.h.ah;
}
