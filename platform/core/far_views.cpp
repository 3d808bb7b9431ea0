// The segment views and the copy of the BIOS data area (see far_views.h).
#include "far_views.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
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
// this PC uses) is copied once, when the copy is made.
constexpr uint32_t bda_step_size = 0x100;

// Views are made when the program first touches them (far_view_touch, from
// the fault handler, on any thread): one bit a segment / 100h, set once the
// view is there; the claim bit keeps two threads from mapping one view.
std::atomic<uint64_t> mapped[4];
std::atomic<uint64_t> claimed[4];
std::atomic<int> memory_fd{-1};
std::atomic<uint8_t*> pc_base{nullptr};
// The copy of the BIOS data area at host 400000h, or null until the program
// first touches it; published (release) after it and its shadow are filled.
std::atomic<uint8_t*> bda_copy{nullptr};
std::atomic<bool> bda_claimed{false};
uint8_t bda_shadow[bda_copy_size];  // what the copy held when the PC last left it

bool bit(const std::atomic<uint64_t>* bits, unsigned k) {
    return (bits[k / 64].load(std::memory_order_acquire) >> (k % 64)) & 1;
}

// The segments that get views. On a 32-bit host the address space is
// 4 GiB in all, and 255 views 16 MiB apart would leave no free range larger
// than 16 MiB: there only the video memory (A000h-BF00h) is viewed.
bool wanted(unsigned k) {
    if (k == 0) return false;  // segment 0000h: the host's null page
    if (sizeof(void*) < 8) return k >= 0xA0 && k <= 0xBF;
    return k < 256;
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

// Maps the view of segment k * 100h; false when its range is someone else's.
bool map_view(unsigned k, int fd) {
    const uintptr_t at = uintptr_t(k) << 24;
    const uint32_t linear = k << 12;
    const uint32_t first = std::min<uint32_t>(view_size, MemoryMap::size - linear);
    if (first == view_size)
        return map_exact(at, view_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, off_t(linear)) != nullptr;
    // Segments above F000h run past 1 MiB: the rest wraps to 00000h. The
    // view is reserved whole first, so no part lands on someone else's.
    if (!map_exact(at, view_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) return false;
    bool ok = mmap(reinterpret_cast<void*>(at), first, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd,
                   off_t(linear)) != MAP_FAILED;
    if (ok)
        ok = mmap(reinterpret_cast<void*>(at + first), view_size - first, PROT_READ | PROT_WRITE,
                  MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
    if (!ok) munmap(reinterpret_cast<void*>(at), view_size);
    return ok;
}

bool touch_view(unsigned k) {
    const int fd = memory_fd.load(std::memory_order_acquire);
    if (fd < 0 || !wanted(k)) return false;
    const uint64_t mask = uint64_t(1) << (k % 64);
    if (claimed[k / 64].fetch_or(mask, std::memory_order_acq_rel) & mask) {
        // Another thread maps it (or found it taken): wait for its answer.
        for (int i = 0; i < 100000 && !bit(mapped, k); ++i) sched_yield();
        return bit(mapped, k);
    }
    if (!map_view(k, fd)) return false;  // the claim stays: taken for good
    mapped[k / 64].fetch_or(mask, std::memory_order_release);
    return true;
}

bool touch_bda_copy() {
    if (bda_copy.load(std::memory_order_acquire)) return true;
    uint8_t* base = pc_base.load(std::memory_order_acquire);
    if (!base) return false;
    if (bda_claimed.exchange(true, std::memory_order_acq_rel)) {
        for (int i = 0; i < 100000 && !bda_copy.load(std::memory_order_acquire); ++i) sched_yield();
        return bda_copy.load(std::memory_order_acquire) != nullptr;
    }
    void* page = map_exact(bda_host, bda_copy_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (!page) return false;  // the claim stays: the range is someone else's
    auto* copy = static_cast<uint8_t*>(page);
    pcmem::load_run(base + bda_linear, bda_shadow, bda_copy_size);
    std::memcpy(copy, bda_shadow, bda_copy_size);
    bda_copy.store(copy, std::memory_order_release);
    return true;
}

}  // namespace

void far_views_map(int fd, uint8_t* base) {
    far_views_unmap();
    pc_base.store(base, std::memory_order_release);
    memory_fd.store(fd, std::memory_order_release);
    if (sizeof(void*) < 8)
        for (unsigned k = 0xA0; k <= 0xBF; ++k) touch_view(k);
}

void far_views_unmap() {
    memory_fd.store(-1, std::memory_order_release);
    for (unsigned k = 1; k < 256; ++k)
        if (bit(mapped, k)) munmap(reinterpret_cast<void*>(uintptr_t(k) << 24), view_size);
    for (unsigned i = 0; i < 4; ++i) {
        mapped[i].store(0, std::memory_order_release);
        claimed[i].store(0, std::memory_order_release);
    }
    if (uint8_t* copy = bda_copy.exchange(nullptr, std::memory_order_acq_rel)) munmap(copy, bda_copy_size);
    bda_claimed.store(false, std::memory_order_release);
    pc_base.store(nullptr, std::memory_order_release);
}

bool far_view_mapped(uint16_t seg) {
    if (seg == 0x0040) return bda_copy.load(std::memory_order_acquire) != nullptr;
    return (seg & 0xFF) == 0 && bit(mapped, seg >> 8);
}

bool far_view_touch(uintptr_t addr) {
    if (addr > 0xFFFFFFFFu) return false;
    if (addr >= bda_host && addr < bda_host + bda_copy_size) return touch_bda_copy();
    if ((addr & 0xFFFFFF) >= view_size) return false;
    return touch_view(unsigned(addr >> 24));
}

void far_views_enter() {
    uint8_t* copy = bda_copy.load(std::memory_order_acquire);
    if (!copy || std::memcmp(copy, bda_shadow, bda_step_size) == 0) return;
    uint8_t* pc = pc_base.load(std::memory_order_relaxed) + bda_linear;
    for (uint32_t i = 0; i < bda_step_size; ++i)
        if (copy[i] != bda_shadow[i]) pcmem::store_byte(pc + i, copy[i]);
}

void far_views_leave() {
    uint8_t* copy = bda_copy.load(std::memory_order_acquire);
    if (!copy) return;
    pcmem::load_run(pc_base.load(std::memory_order_relaxed) + bda_linear, bda_shadow, bda_step_size);
    std::memcpy(copy, bda_shadow, bda_step_size);
}

void far_views_timer_tick() {
    uint8_t* copy = bda_copy.load(std::memory_order_acquire);
    if (!copy) return;
    constexpr uint32_t first = 0x6C, count = 5;  // the tick count and the midnight flag
    pcmem::load_run(pc_base.load(std::memory_order_relaxed) + bda_linear + first, bda_shadow + first, count);
    // The program's thread may read the copy at this moment, as it would
    // read the BIOS data area while the timer interrupt writes it.
    for (uint32_t i = first; i < first + count; ++i) __atomic_store_n(&copy[i], bda_shadow[i], __ATOMIC_RELAXED);
}

size_t far_fault_explain(uintptr_t addr, char* out, size_t n) {
    if (addr > 0xFFFFFFFFu) return 0;
    const uint16_t seg = uint16_t(addr >> 16), off = uint16_t(addr & 0xFFFF);
    if (seg == 0x0040 && off < bda_copy_size && far_view_mapped(seg)) return 0;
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
