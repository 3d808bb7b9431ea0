// The PC's 1 MiB address space: far pointer access, the read-only BIOS ROM
// and the parts of the BIOS data area that no single device owns.
#include <mutex>

#include "bios_data_area.h"
#include "far_views.h"
#include "machine.h"
#include "memory_access.h"

uint8_t* pcmem::memory_base = nullptr;

namespace {

// Held by a snapshot while it copies and by set_memory while it changes
// the base, so no snapshot outlives the memory it reads.
std::mutex snapshot_lock;

}  // namespace

void pcmem::plain_copy(void* to, const void* from, size_t n) { std::memcpy(to, from, n); }

uint8_t* pcmem::boot_for_access() {
    // During a boot the machine exists before its memory is published.
    return machine().memory.data();
}

void pcmem::set_memory(uint8_t* memory) {
    std::lock_guard<std::mutex> hold(snapshot_lock);
    memory_base = memory;
}

bool pcmem::snapshot(uint32_t linear, void* dst, size_t n) {
    std::lock_guard<std::mutex> hold(snapshot_lock);
    uint8_t* const mem = memory_base;
    if (mem == nullptr) return false;
    copy_out_of(mem, linear, dst, n);
    return true;
}

uint8_t pc_peekb(uint16_t seg, uint16_t off) { return pcmem::read_byte(FarPtr{seg, off}); }

void pc_pokeb(uint16_t seg, uint16_t off, uint8_t value) { pcmem::write_byte(FarPtr{seg, off}, value); }

uint16_t pc_peekw(uint16_t seg, uint16_t off) { return pcmem::read_word(FarPtr{seg, off}); }

void pc_pokew(uint16_t seg, uint16_t off, uint16_t value) { pcmem::write_word(FarPtr{seg, off}, value); }

uint8_t* pc_memory_base() { return pcmem::base(); }

void memory_boot(Machine& m) {
    far_fault_watch();
    m.memory.reset();
    pcmem::set_memory(m.memory.data());
    auto bda_word = [](uint16_t off, uint16_t v) { pcmem::write_word(FarPtr{bda::segment, off}, v); };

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
    static constexpr uint8_t model = 0xFC;
    static constexpr uint8_t halt = 0xF4;  // HLT: the power-on code is the host's business
    pcmem::load_rom(layout::restart_entry, reset_jump, sizeof reset_jump);
    pcmem::load_rom(0xFFFF5, "01/10/92", 8);
    pcmem::load_rom(0xFFFFE, &model, 1);
    pcmem::load_rom(0xFE05B, &halt, 1);
}
