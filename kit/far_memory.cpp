// Far memory: pointers into the PC's memory, peek and poke, the far heap and
// copies between far addresses.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include <dlfcn.h>
#include <unistd.h>

#include "machine.h"
#include "pc.h"
#include "weak.h"

#include "alloc.h"
#include "dos.h"
#include "mem.h"

static_assert(QUORVEX_DOS_MEMORY_AT == MemoryMap::fixed_base, "MK_FP and the memory map agree on where the PC lies");

namespace {

// The far address of a pointer into the PC's memory (normalised), or
// 0000:0000 for one outside it.
FarPtr far_address(const void* p) {
    const uint8_t* base = pc_memory_base();
    const uint8_t* at = static_cast<const uint8_t*>(p);
    if (at < base || at >= base + MemoryMap::size + MemoryMap::mirror_size) return FarPtr{0, 0};
    uint32_t linear = uint32_t(at - base) & 0xFFFFFu;
    return FarPtr{uint16_t(linear >> 4), uint16_t(linear & 15)};
}

}  // namespace

QUORVEX_DOS_WEAK unsigned char* quorvex_dos_memory(void) { return pc_memory_base(); }

QUORVEX_DOS_WEAK int peek(unsigned seg, unsigned off) { return pc_peekw(uint16_t(seg), uint16_t(off)); }
QUORVEX_DOS_WEAK char peekb(unsigned seg, unsigned off) { return char(pc_peekb(uint16_t(seg), uint16_t(off))); }
QUORVEX_DOS_WEAK void poke(unsigned seg, unsigned off, int value) {
    pc_pokew(uint16_t(seg), uint16_t(off), uint16_t(value));
}
QUORVEX_DOS_WEAK void pokeb(unsigned seg, unsigned off, char value) {
    pc_pokeb(uint16_t(seg), uint16_t(off), uint8_t(value));
}

QUORVEX_DOS_WEAK void* farmalloc(unsigned long nbytes) {
    if (nbytes == 0 || nbytes > layout::conventional_end) return nullptr;
    FarPtr block = pc_alloc(uint32_t(nbytes));
    if (block.seg == 0 && block.off == 0) return nullptr;
    return pc_memory_base() + pc_linear(block);
}

QUORVEX_DOS_WEAK void* farcalloc(unsigned long nunits, unsigned long unitsz) {
    if (unitsz != 0 && nunits > layout::conventional_end / unitsz) return nullptr;
    void* block = farmalloc(nunits * unitsz);
    if (block) std::memset(block, 0, nunits * unitsz);
    return block;
}

namespace {

// farfree of a block the far heap does not hold (given back already, or
// never handed out): ignored, as Turbo C's far heap went on, and said once
// at the end with where it happened first.
std::atomic<unsigned long> far_faults{0};
std::atomic<void*> far_fault_first{nullptr};

__attribute__((destructor(101))) void report_far_faults() {
    const unsigned long n = far_faults.load();
    if (n == 0) return;
    char line[300];
    Dl_info info{};
    void* at = far_fault_first.load();
    if (dladdr(at, &info) && info.dli_fname) {
        const char* name = std::strrchr(info.dli_fname, '/');
        std::snprintf(line, sizeof line,
                      "quorvex: farfree of a block the far heap did not hold (%lu %s): the heap went on, as the DOS "
                      "heap did; first at %s+0x%lx\n",
                      n, n == 1 ? "time" : "times", name ? name + 1 : info.dli_fname,
                      (unsigned long)(uintptr_t(at) - 1 - uintptr_t(info.dli_fbase)));
    } else {
        std::snprintf(line, sizeof line,
                      "quorvex: farfree of a block the far heap did not hold (%lu %s): the heap went on; first at %p\n",
                      n, n == 1 ? "time" : "times", at);
    }
    const ssize_t ignored = ::write(2, line, std::strlen(line));
    (void)ignored;
}

}  // namespace

QUORVEX_DOS_WEAK void farfree(void* block) {
    if (!block) return;
    FarPtr at = far_address(block);
    Machine& m = machine();
    // pc_alloc hands out blocks at offset 0 of their segment.
    if (at.off == 0 && at.seg != 0 && m.heap_used.count(at.seg)) {
        pc_free(at);
        return;
    }
    void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
    void* none = nullptr;
    far_fault_first.compare_exchange_strong(none, caller);
    far_faults.fetch_add(1);
}

QUORVEX_DOS_WEAK unsigned long farcoreleft(void) {
    Machine& m = machine();
    const uint32_t end = layout::conventional_end >> 4;
    if (m.heap_free.empty()) return 0;
    auto last = std::prev(m.heap_free.end());
    if (last->first + last->second != end) return 0;
    return (unsigned long)last->second << 4;
}

QUORVEX_DOS_WEAK void movedata(unsigned srcseg, unsigned srcoff, unsigned dstseg, unsigned dstoff, size_t n) {
    for (size_t i = 0; i < n; ++i)
        pc_pokeb(uint16_t(dstseg), uint16_t(dstoff + i), pc_peekb(uint16_t(srcseg), uint16_t(srcoff + i)));
}

QUORVEX_DOS_WEAK void movmem(const void* src, void* dest, unsigned length) { std::memmove(dest, src, length); }

QUORVEX_DOS_WEAK void setmem(void* dest, unsigned length, char value) { std::memset(dest, value, length); }

QUORVEX_DOS_WEAK unsigned long quorvex_coreleft_far(void) { return farcoreleft(); }

QUORVEX_DOS_WEAK unsigned quorvex_coreleft_near(void) {
    const unsigned long left = farcoreleft();
    return left > 0xFFFFu ? 0xFFFFu : unsigned(left);
}

QUORVEX_DOS_WEAK int farheapcheck(void) {
    Machine& m = machine();
    // Free and used blocks together must tile the heap without overlap.
    std::map<uint32_t, uint32_t> all(m.heap_free.begin(), m.heap_free.end());
    for (const auto& [seg, paras] : m.heap_used)
        if (!all.emplace(seg, paras).second) return _HEAPCORRUPT;
    uint32_t at = layout::heap_first_segment;
    const uint32_t end = layout::conventional_end >> 4;
    for (const auto& [seg, paras] : all) {
        if (seg < at || paras == 0 || seg + paras > end) return _HEAPCORRUPT;
        at = seg + paras;
    }
    return m.heap_used.empty() ? _HEAPEMPTY : _HEAPOK;
}
