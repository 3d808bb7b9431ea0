// The conventional-memory heap: first fit over the free paragraphs from the
// end of the program up to 9FFFFh. The block lists live outside the PC's
// memory, so a program that overwrites its blocks cannot corrupt them, and
// pc_free of anything pc_alloc did not hand out is ignored.
#include "machine.h"

void heap_boot(Machine& m) {
    m.heap_used.clear();
    m.heap_free.clear();
    m.heap_free[layout::heap_first_segment] =
        (layout::conventional_end >> 4) - layout::heap_first_segment;
}

FarPtr pc_alloc(uint32_t bytes) {
    Machine& m = machine();
    if (bytes == 0 || bytes > layout::conventional_end) return FarPtr{0, 0};
    uint32_t paras = (bytes + 15) / 16;
    for (auto it = m.heap_free.begin(); it != m.heap_free.end(); ++it) {
        if (it->second < paras) continue;
        uint32_t start = it->first, left = it->second - paras;
        // The list entry moves on (the rest stays free, or the whole block is
        // handed out) rather than being freed and allocated anew.
        auto entry = m.heap_free.extract(it);
        if (left) {
            entry.key() = start + paras;
            entry.mapped() = left;
            m.heap_free.insert(std::move(entry));
            if (m.heap_spare.empty()) {
                m.heap_used[start] = paras;
            } else {
                m.heap_spare.key() = start;
                m.heap_spare.mapped() = paras;
                m.heap_used.insert(std::move(m.heap_spare));
            }
        } else {
            m.heap_used.insert(std::move(entry));
        }
        return FarPtr{uint16_t(start), 0};
    }
    return FarPtr{0, 0};
}

void pc_free(FarPtr block) {
    Machine& m = machine();
    if (block.off != 0) return;
    auto used = m.heap_used.find(block.seg);
    if (used == m.heap_used.end()) return;
    uint32_t start = used->first, paras = used->second;
    auto entry = m.heap_used.extract(used);
    // Join the free neighbours on both sides.
    auto next = m.heap_free.find(start + paras);
    if (next != m.heap_free.end()) {
        paras += next->second;
        m.heap_spare = m.heap_free.extract(next);
    }
    auto prev = m.heap_free.lower_bound(start);
    if (prev != m.heap_free.begin()) {
        --prev;
        if (prev->first + prev->second == start) {
            prev->second += paras;
            return;
        }
    }
    entry.mapped() = paras;
    m.heap_free.insert(std::move(entry));
}
