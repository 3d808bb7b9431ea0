// The graphics controller between the CPU and the four planes: what a CPU
// read and write of the planar modes' A000h window do, as the VGA's
// registers say (write modes 0-3, read modes 0-1, the latches).
#include "vga_state.h"

namespace {

uint8_t rotate_right(uint8_t v, int n) {
    n &= 7;
    return n ? uint8_t((v >> n) | (v << (8 - n))) : v;
}

// The data rotate register's function: replace, AND, OR or XOR with the latch.
uint8_t logic(uint8_t value, uint8_t latch, int function) {
    switch (function & 3) {
    case 1: return uint8_t(value & latch);
    case 2: return uint8_t(value | latch);
    case 3: return uint8_t(value ^ latch);
    default: return value;
    }
}

// Read mode 1: a bit is set where every plane the colour don't care
// register takes has the colour compare register's bit.
uint8_t colour_compare(const VgaState& v, const uint8_t planes[4]) {
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
        if (!((v.gc[7] >> p) & 1)) continue;
        const uint8_t want = (v.gc[2] >> p) & 1 ? 0xFF : 0x00;
        result = uint8_t(result & ~(planes[p] ^ want));
    }
    return result;
}

}  // namespace

uint8_t vga_cpu_peek(uint32_t offset) {
    const VgaState& v = vga_state;
    offset &= 0xFFFF;
    uint8_t bytes[4];
    for (int p = 0; p < 4; ++p) bytes[p] = vga_load(v.planes[p][offset]);
    if (v.gc[5] & 0x08) return colour_compare(v, bytes);
    return bytes[v.gc[4] & 3];
}

uint8_t vga_cpu_read(uint32_t offset) {
    VgaState& v = vga_state;
    offset &= 0xFFFF;
    for (int p = 0; p < 4; ++p) v.latch[p] = vga_load(v.planes[p][offset]);
    if (v.gc[5] & 0x08) return colour_compare(v, v.latch);
    return v.latch[v.gc[4] & 3];
}

void vga_cpu_write(uint32_t offset, uint8_t data) {
    VgaState& v = vga_state;
    offset &= 0xFFFF;
    const int write_mode = v.gc[5] & 3;
    const int function = (v.gc[3] >> 3) & 3;
    const uint8_t rotated = rotate_right(data, v.gc[3] & 7);
    const uint8_t map_mask = v.seq[2] & 0x0F;
    uint8_t bit_mask = v.gc[8];
    if (write_mode == 3) bit_mask = uint8_t(rotated & bit_mask);
    for (int p = 0; p < 4; ++p) {
        if (!((map_mask >> p) & 1)) continue;
        const uint8_t latch = v.latch[p];
        uint8_t value;
        switch (write_mode) {
        case 1: value = latch; break;  // the latches as they are
        case 2: value = (data >> p) & 1 ? 0xFF : 0x00; break;
        case 3: value = (v.gc[0] >> p) & 1 ? 0xFF : 0x00; break;
        default:
            value = (v.gc[1] >> p) & 1 ? ((v.gc[0] >> p) & 1 ? 0xFF : 0x00) : rotated;
            break;
        }
        if (write_mode != 1) {
            value = logic(value, latch, function);
            value = uint8_t((value & bit_mask) | (latch & ~bit_mask));
        }
        vga_store(v.planes[p][offset], value);
    }
}
