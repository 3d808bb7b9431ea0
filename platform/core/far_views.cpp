// The segment views and the copy of the BIOS data area (see far_views.h).
#include "far_views.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "memory_access.h"
#include "memory_map.h"

namespace {

constexpr uint32_t view_size = 0x10000;
constexpr uint32_t bda_linear = 0x400;
constexpr uintptr_t bda_host = uintptr_t(0x0040) << 16;
constexpr uint32_t bda_copy_size = 0x1000;
// The bytes kept in step at every entry and exit: the BIOS data area itself
// (0040:0000-00FF). The rest of the page (0050:0000 on, which nothing on
// this PC uses) is copied once at the boot.
constexpr uint32_t bda_step_size = 0x100;

std::bitset<256> mapped;    // by segment / 100h
uint8_t* bda_copy = nullptr;       // at host 400000h, or null
uint8_t bda_shadow[bda_copy_size];  // what the copy held when the PC last left it
uint8_t* pc_base = nullptr;

// The segments that get views. On a 32-bit host the address space is
// 4 GiB in all, and 255 views 16 MiB apart would leave no free range larger
// than 16 MiB: there only the video memory (A000h-BF00h) is viewed.
bool wanted(unsigned k) {
    if (k == 0) return false;  // segment 0000h: the host's null page
    if (sizeof(void*) < 8) return k >= 0xA0 && k <= 0xBF;
    return true;
}

void* map_exact(uintptr_t at, size_t n, int prot, int flags, int fd, off_t offset) {
    void* want = reinterpret_cast<void*>(at);
    void* p = mmap(want, n, prot, flags | MAP_FIXED_NOREPLACE, fd, offset);
    if (p == MAP_FAILED) return nullptr;
    if (p != want) {
        munmap(p, n);
        return nullptr;
    }
    return p;
}

}  // namespace

void far_views_map(int fd, uint8_t* base) {
    far_views_unmap();
    pc_base = base;
    for (unsigned k = 1; k < 256; ++k) {
        if (!wanted(k)) continue;
        const uintptr_t at = uintptr_t(k) << 24;
        const uint32_t linear = k << 12;
        // Segments above F000h run past 1 MiB: the rest wraps to 00000h. The
        // view is reserved whole first, so no part lands on someone else's.
        if (!map_exact(at, view_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) continue;
        const uint32_t first = std::min<uint32_t>(view_size, MemoryMap::size - linear);
        bool ok = mmap(reinterpret_cast<void*>(at), first, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd,
                       off_t(linear)) != MAP_FAILED;
        if (ok && first < view_size)
            ok = mmap(reinterpret_cast<void*>(at + first), view_size - first, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
        if (!ok) {
            munmap(reinterpret_cast<void*>(at), view_size);
            continue;
        }
        mapped.set(k);
    }
    void* copy = map_exact(bda_host, bda_copy_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bda_copy = static_cast<uint8_t*>(copy);
    if (bda_copy) {
        pcmem::load_run(base + bda_linear, bda_shadow, bda_copy_size);
        std::memcpy(bda_copy, bda_shadow, bda_copy_size);
    }
}

void far_views_unmap() {
    for (unsigned k = 1; k < 256; ++k)
        if (mapped.test(k)) munmap(reinterpret_cast<void*>(uintptr_t(k) << 24), view_size);
    mapped.reset();
    if (bda_copy) munmap(bda_copy, bda_copy_size);
    bda_copy = nullptr;
    pc_base = nullptr;
}

bool far_view_mapped(uint16_t seg) {
    if (seg == 0x0040) return bda_copy != nullptr;
    return (seg & 0xFF) == 0 && mapped.test(seg >> 8);
}

void far_views_enter() {
    if (!bda_copy || std::memcmp(bda_copy, bda_shadow, bda_step_size) == 0) return;
    uint8_t* pc = pc_base + bda_linear;
    for (uint32_t i = 0; i < bda_step_size; ++i)
        if (bda_copy[i] != bda_shadow[i]) pcmem::store_byte(pc + i, bda_copy[i]);
}

void far_views_leave() {
    if (!bda_copy) return;
    pcmem::load_run(pc_base + bda_linear, bda_shadow, bda_step_size);
    std::memcpy(bda_copy, bda_shadow, bda_step_size);
}

void far_views_timer_tick() {
    if (!bda_copy) return;
    constexpr uint32_t first = 0x6C, count = 5;  // the tick count and the midnight flag
    pcmem::load_run(pc_base + bda_linear + first, bda_shadow + first, count);
    // The program's thread may read the copy at this moment, as it would
    // read the BIOS data area while the timer interrupt writes it.
    for (uint32_t i = first; i < first + count; ++i) __atomic_store_n(&bda_copy[i], bda_shadow[i], __ATOMIC_RELAXED);
}

size_t far_fault_explain(uintptr_t addr, char* out, size_t n) {
    if (addr > 0xFFFFFFFFu) return 0;
    const uint16_t seg = uint16_t(addr >> 16), off = uint16_t(addr & 0xFFFF);
    if (seg == 0x0040 && off < bda_copy_size && bda_copy) return 0;
    if (seg != 0x0040 && far_view_mapped(seg)) return 0;
    if (addr >= MemoryMap::fixed_base && addr < MemoryMap::fixed_base + MemoryMap::size + MemoryMap::mirror_size)
        return 0;
    const char* why = seg == 0 ? "segment 0000h lies in the host's null page (or it is a null pointer)"
                      : seg == 0x0040 ? "only offsets 0000h-0FFFh of segment 0040h are reachable so"
                      : (seg & 0xFF) != 0 ? "only segments that are multiples of 100h (and 0040h) are reachable so"
                                          : "that host address range is not available here (a sanitizer's shadow, "
                                            "a 32-bit host, or memory in use)";
    int len = std::snprintf(out, n,
                            "quorvex: memory fault at the far address %04X:%04X (a far pointer written as the "
                            "constant 0x%04X%04XL), but %s; write MK_FP(0x%04X, 0x%04X) to reach the PC's "
                            "memory there\n",
                            seg, off, seg, off, why, seg, off);
    if (len < 0) return 0;
    return std::min(size_t(len), n - 1);
}
