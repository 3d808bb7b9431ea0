// Far calls: the program's routines get stable addresses in its code
// segment, and FFFF:0000 is the BIOS restart entry.
#include <vector>

#include "dos_console_output.h"
#include "machine.h"
#include "printer_command.h"
#include "vector_table.h"

namespace {

// Kept for the whole process, so a routine keeps its address across reboots.
std::vector<PcRoutine>& routines() {
    static std::vector<PcRoutine> table;
    return table;
}

constexpr size_t max_routines =
    (0x10000 - layout::code_first_offset) / layout::code_slot_size;

FarPtr address_of(size_t index) {
    return FarPtr{layout::code_segment,
                  uint16_t(layout::code_first_offset + index * layout::code_slot_size)};
}

// Each routine's slot holds a far return (CBh), so the code segment reads
// like code to a program that looks.
void write_slot(Machine&, size_t index) {
    pcmem::write_byte(address_of(index), 0xCB);
}

}  // namespace

void code_boot(Machine& m) {
    for (size_t i = 0; i < routines().size(); ++i) write_slot(m, i);
}

FarPtr pc_code_address(PcRoutine routine) {
    if (!routine) return FarPtr{0, 0};
    Machine& m = machine();
    auto& table = routines();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == routine) return address_of(i);
    if (table.size() >= max_routines) return FarPtr{0, 0};  // the code segment is full
    table.push_back(routine);
    write_slot(m, table.size() - 1);
    return address_of(table.size() - 1);
}

void pc_far_call(FarPtr target) {
    Machine& m = machine();
    PcEntry entry;  // what the program printed is on the screen a restart leaves
    uint32_t at = pc_linear(target);
    if (at == layout::restart_entry) {
        console_output_end_beep(m);
        // A printer keeps what it took: each command gets the end of its
        // input and its bounded wait, as at the program's end, before the
        // process image goes.
        printers_close(m);
        m.host->restart();
    }
    uint32_t first = pc_linear(address_of(0));
    if (at < first || (at - first) % layout::code_slot_size != 0) return;
    size_t index = (at - first) / layout::code_slot_size;
    if (index < routines().size()) routines()[index]();
}

PcRoutine code_routine_at(FarPtr target) {
    const uint32_t at = pc_linear(target);
    const uint32_t first = pc_linear(address_of(0));
    if (at < first || (at - first) % layout::code_slot_size != 0) return nullptr;
    const size_t index = (at - first) / layout::code_slot_size;
    return index < routines().size() ? routines()[index] : nullptr;
}
