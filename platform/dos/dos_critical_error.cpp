// DOS's critical error (see dos_critical_error.h).
#include "dos_critical_error.h"

#include <cstdlib>
#include <cstring>

#include "machine.h"
#include "vector_table.h"

namespace {

// Where the failing device's header lies: DOS's own memory below the
// program (0070h, where DOS kept its device drivers).
constexpr FarPtr device_header{0x0070, 0x0000};

void write_header(const char* name) {
    // Next driver (none), attributes (8000h: a character device), strategy
    // and interrupt entries (none here), the name padded to 8.
    const uint8_t fixed[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) pcmem::write_byte(FarPtr{device_header.seg, uint16_t(i)}, fixed[i]);
    const size_t len = std::strlen(name);
    for (size_t i = 0; i < 8; ++i)
        pcmem::write_byte(FarPtr{device_header.seg, uint16_t(10 + i)}, uint8_t(i < len ? name[i] : ' '));
}

}  // namespace

CriticalAction dos_critical_error(uint8_t error, const char* name) {
    write_header(name);
    Regs r{};
    r.h.ah = 0x81;  // a character device, a write
    r.h.al = 0;
    r.x.di = error;
    r.x.si = device_header.off;
    SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
    vector_raise(0x24, r, s, device_header.seg);
    switch (r.h.al) {
    case 0: return CriticalAction::ignore;
    case 1: return CriticalAction::retry;
    case 2: std::exit(0);
    default: return CriticalAction::fail;
    }
}
