// DOS's memory blocks in paragraphs (allocmem, freemem) and the far heap's
// resize (farrealloc), on the PC's conventional memory: the same heap
// farmalloc hands out.
#include <algorithm>
#include <cstring>

#include "machine.h"
#include "pc.h"
#include "weak.h"

#include "alloc.h"
#include "dos.h"

namespace {

// The largest free block in paragraphs.
unsigned largest_free(Machine& m) {
    uint32_t best = 0;
    for (const auto& [seg, paras] : m.heap_free) best = std::max(best, paras);
    return unsigned(best);
}

}  // namespace

QUORVEX_DOS_WEAK int allocmem(unsigned size, unsigned* segp) {
    Machine& m = machine();
    if (size == 0 || !segp) return int(largest_free(m));
    const FarPtr block = pc_alloc(uint32_t(size) << 4);
    if (block.seg == 0 && block.off == 0) return int(largest_free(m));
    *segp = block.seg;
    return -1;
}

QUORVEX_DOS_WEAK int freemem(unsigned segx) {
    Machine& m = machine();
    if (m.heap_used.find(segx) == m.heap_used.end()) return -1;  // not a block of allocmem: DOS's error 9
    pc_free(FarPtr{uint16_t(segx), 0});
    return 0;
}

QUORVEX_DOS_WEAK void* farrealloc(void* oldblock, unsigned long nbytes) {
    if (!oldblock) return farmalloc(nbytes);
    Machine& m = machine();
    const uint8_t* base = pc_memory_base();
    const uint8_t* at = static_cast<const uint8_t*>(oldblock);
    if (at < base || at >= base + layout::conventional_end || (at - base) % 16 != 0) return nullptr;
    const auto used = m.heap_used.find(uint32_t(at - base) >> 4);
    if (used == m.heap_used.end()) return nullptr;
    const unsigned long old_bytes = (unsigned long)used->second << 4;
    void* fresh = farmalloc(nbytes);
    if (!fresh) return nullptr;
    std::memmove(fresh, oldblock, std::min(old_bytes, nbytes));
    farfree(oldblock);
    return fresh;
}
