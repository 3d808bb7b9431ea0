// The PC's 1 MiB address space: far pointer access, the read-only BIOS ROM
// and the parts of the BIOS data area that no single device owns.
#include <cstring>

#include "bios_data_area.h"
#include "machine.h"

namespace {

uint32_t linear(uint16_t seg, uint16_t off) { return pc_linear(FarPtr{seg, off}); }

void store(Machine& m, uint32_t at, uint8_t value) {
    at &= 0xFFFFFu;
    if (at >= layout::rom_start) return;  // ROM
    m.memory[at] = value;
}

void rom_bytes(Machine& m, uint32_t at, const void* bytes, size_t n) {
    std::memcpy(&m.memory[at], bytes, n);
}

}  // namespace

uint8_t pc_peekb(uint16_t seg, uint16_t off) {
    Machine& m = machine();
    return pc_byte(m, linear(seg, off));
}

void pc_pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    Machine& m = machine();
    store(m, linear(seg, off), value);
}

// A word is two bytes, at seg:off and seg:off+1; as on an 8086 the offset of
// the high byte wraps within the segment (seg:FFFFh is followed by seg:0000h)
// and each linear address wraps at 1 MiB.
uint16_t pc_peekw(uint16_t seg, uint16_t off) {
    Machine& m = machine();
    uint8_t lo = pc_byte(m, linear(seg, off));
    uint8_t hi = pc_byte(m, linear(seg, uint16_t(off + 1)));
    return uint16_t(lo | (hi << 8));
}

void pc_pokew(uint16_t seg, uint16_t off, uint16_t value) {
    Machine& m = machine();
    store(m, linear(seg, off), uint8_t(value));
    store(m, linear(seg, uint16_t(off + 1)), uint8_t(value >> 8));
}

uint8_t* pc_memory_base() { return machine().memory.data(); }

void memory_boot(Machine& m) {
    m.memory.reset();
    auto bda_word = [&](uint16_t off, uint16_t v) {
        m.memory[0x400 + off] = uint8_t(v);
        m.memory[0x400 + off + 1] = uint8_t(v >> 8);
    };

    // Printer ports of the attached LPTs, and the equipment word.
    static constexpr uint16_t lpt_base[3] = {0x378, 0x278, 0x3BC};
    int printers = 0;
    for (int i = 0; i < 3; ++i) {
        bool attached = m.settings.printers[i].kind != PrinterSetting::Kind::none;
        bda_word(bda::printer_ports + 2 * i, attached ? lpt_base[i] : 0);
        printers += attached;
    }
    int diskettes = 0;
    for (const auto& [letter, drive] : m.settings.drives)
        if (!drive.folder.empty() && letter <= 'B') ++diskettes;
    uint16_t equipment = uint16_t(printers << 14);
    if (diskettes > 0) equipment |= uint16_t(1 | ((diskettes - 1) << 6));
    equipment |= m.settings.display == DisplayKind::mono ? 0x30 : 0x20;  // initial video mode
    if (m.settings.mouse != MouseKind::none) equipment |= 0x04;  // pointing device
    bda_word(bda::equipment, equipment);
    bda_word(bda::memory_kb, uint16_t(layout::conventional_end / 1024));

    // The ROM: the restart entry jumps to the power-on code at F000:E05B; the
    // BIOS date and the machine model byte (FCh: AT) follow it.
    static constexpr uint8_t reset_jump[] = {0xEA, 0x5B, 0xE0, 0x00, 0xF0};
    rom_bytes(m, layout::restart_entry, reset_jump, sizeof reset_jump);
    rom_bytes(m, 0xFFFF5, "01/10/92", 8);
    m.memory[0xFFFFE] = 0xFC;
    m.memory[0xFE05B] = 0xF4;  // HLT: the power-on code is the host's business
}
