// libFuzzer target for the PC's 8086: the input is code (and the bytes of a
// bound C variable) run from the PC's memory and as an inline-assembly
// block. Whatever the bytes, a run ends (HLT, a fault, the budget or the
// block's end) with every access inside the 1 MiB or the variable, and the
// flag word keeps the bits an 8086 always reads as 1. The harness gives the
// CPU a memory and ports of its own, and counts its interrupts instead of
// running the PC's services.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpu8086.h"
#include "cpu_interrupt.h"
#include "memory_access.h"

namespace {
std::vector<uint8_t>& memory() {
    static std::vector<uint8_t> m(pcmem::size + 0x10000);
    return m;
}
unsigned interrupts = 0;
}  // namespace

uint8_t* pcmem::memory_base = nullptr;
uint8_t* pcmem::boot_for_access() { return memory_base = memory().data(); }
uint8_t pc_inportb(uint16_t port) { return uint8_t(port); }
void pc_outportb(uint16_t, uint8_t) {}
void cpu_raise_interrupt(uint8_t, CpuRegs& regs) {
    ++interrupts;
    regs.ax ^= 1;
}
void cpu_time_passes() {}
void cpu_halt() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint8_t* mem = pcmem::base();
    std::memset(mem, 0, pcmem::size);
    const size_t code_size = size > 0x8000 ? 0x8000 : size;
    std::memcpy(mem + 0x30000, data, code_size);
    CpuRegs r{};
    r.cs = 0x3000;
    r.ds = uint16_t(data[0] << 8);
    r.es = 0xB800;
    r.ss = 0x5000;
    r.sp = uint16_t(data[1] | (data[2] << 8));
    r.flags = CPU_FLAGS_FIXED;
    const CpuResult m = cpu_run_memory(r, 20000);
    if ((r.flags & CPU_FLAGS_FIXED) != CPU_FLAGS_FIXED) std::abort();
    if (m.stop == CpuStop::fault && m.fault == nullptr) std::abort();

    // The same bytes as a block with a bound variable. A block has no
    // budget, so one whose last instruction jumps back is cut: the block
    // is run only when it has no backward jumps or loops at all.
    for (size_t i = 0; i < code_size; ++i) {
        const uint8_t b = data[i];
        if ((b >= 0x70 && b <= 0x7F) || (b >= 0xE0 && b <= 0xE3) || b == 0xE8 || b == 0xE9 || b == 0xEB ||
            b == 0xFF || b == 0xC2 || b == 0xC3 || b == 0xF2 || b == 0xF3 || b == 0xF4)
            return 0;
    }
    uint8_t variable[6] = {1, 2, 3, 4, 5, 6};
    CpuBinding binding{variable, sizeof variable};
    std::vector<uint8_t> code(data, data + code_size);
    code.resize(code_size + 8, 0);
    CpuRegs b{};
    b.ss = 0x5000;
    b.sp = 0x100;
    const CpuResult br = cpu_run_block(b, CpuBlock{code.data(), uint32_t(code_size), &binding, 1});
    if (br.stop == CpuStop::budget || br.stop == CpuStop::halt) std::abort();
    return 0;
}
