// The one way into the PC's 1 MiB memory, for the PC itself and the library.
// Not part of the installed interface.
//
// Linear addresses wrap at 1 MiB; writes to the BIOS ROM (F0000h and up) are
// ignored. A host may copy video memory from a thread of its own with
// snapshot() while the program writes it: the copy can mix older and newer
// bytes (a torn frame). Single bytes and words are relaxed atomic accesses
// (on x86 the same plain move an ordinary access compiles to). Runs of
// bytes are one memcpy each, as the program's own stores through a far
// pointer are plain ones too: on x86 a reader beside them sees each byte
// either old or new, never anything else. Under ThreadSanitizer, which
// counts that as a race, runs go as relaxed atomic words instead.
//
// The memory of the running machine is reached through one pointer, so the
// access inlines to a mask and a move; only before the first boot does it
// take the out-of-line path that boots the machine from the environment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pc.h"

namespace pcmem {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool atomic_runs = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool atomic_runs = true;
#else
inline constexpr bool atomic_runs = false;
#endif
#else
inline constexpr bool atomic_runs = false;
#endif

inline constexpr uint32_t size = 0x100000;       // 1 MiB
inline constexpr uint32_t address_mask = size - 1;
inline constexpr uint32_t rom_start = 0xF0000;   // BIOS ROM: writes are ignored

// The running machine's memory; null until a machine's memory is ready and
// while one machine is replaced by the next. Written only by the program's
// thread (under the snapshot lock), read by it without one.
extern uint8_t* memory_base;

// Boots the machine from the environment when none runs yet and returns the
// base of its memory. The cold path of base().
uint8_t* boot_for_access();

// The base of the running machine's memory, booting it on first use.
inline uint8_t* base() {
    uint8_t* b = memory_base;
    if (b != nullptr) [[likely]] return b;
    return boot_for_access();
}

// memcpy, always the C library's: inlined, GCC makes a run of a size it
// knows to be small a string instruction, slower than the call.
void plain_copy(void* to, const void* from, size_t n);

// --- Relaxed atomic moves on host addresses inside the memory. ---

inline uint8_t load_byte(const uint8_t* p) { return __atomic_load_n(p, __ATOMIC_RELAXED); }
inline void store_byte(uint8_t* p, uint8_t v) { __atomic_store_n(p, v, __ATOMIC_RELAXED); }

// A run outside ThreadSanitizer (see above): a few bytes one by one, more
// through the C library's memcpy.
inline void plain_run(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 8) return plain_copy(to, from, n);
    for (; n != 0; --n) store_byte(to++, load_byte(from++));
}

// One relaxed atomic load or store of a T at p, which must be aligned to
// sizeof(T); the host side is any byte address.
template <typename T>
inline void load_one(const uint8_t* p, uint8_t* dst) {
    const T v = __atomic_load_n(reinterpret_cast<const T*>(p), __ATOMIC_RELAXED);
    std::memcpy(dst, &v, sizeof(T));
}

template <typename T>
inline void store_one(uint8_t* p, const uint8_t* src) {
    T v;
    std::memcpy(&v, src, sizeof(T));
    __atomic_store_n(reinterpret_cast<T*>(p), v, __ATOMIC_RELAXED);
}

// n bytes from PC memory at p into the host buffer dst, in the widest
// aligned pieces: up to 1, 2 and 4 bytes to reach an 8-byte boundary, 8-byte
// words, then 4, 2 and 1 for the rest. The run must not pass the end of the
// memory.
[[gnu::always_inline]] inline void load_run(const uint8_t* p, uint8_t* dst, size_t n) {
    if constexpr (!atomic_runs) return plain_run(dst, p, n);
    if (n < 8) {
        for (; n != 0; --n) *dst++ = load_byte(p++);
        return;
    }
    if (reinterpret_cast<uintptr_t>(p) & 1) { load_one<uint8_t>(p, dst); p += 1; dst += 1; n -= 1; }
    if (reinterpret_cast<uintptr_t>(p) & 2) { load_one<uint16_t>(p, dst); p += 2; dst += 2; n -= 2; }
    if (reinterpret_cast<uintptr_t>(p) & 4) { load_one<uint32_t>(p, dst); p += 4; dst += 4; n -= 4; }
    for (; n >= 8; n -= 8, p += 8, dst += 8) load_one<uint64_t>(p, dst);
    if (n & 4) { load_one<uint32_t>(p, dst); p += 4; dst += 4; }
    if (n & 2) { load_one<uint16_t>(p, dst); p += 2; dst += 2; }
    if (n & 1) load_one<uint8_t>(p, dst);
}

// n bytes from the host buffer src into PC memory at p, in pieces as
// load_run takes them. The run must not pass the end of the memory.
[[gnu::always_inline]] inline void store_run(uint8_t* p, const uint8_t* src, size_t n) {
    if constexpr (!atomic_runs) return plain_run(p, src, n);
    if (n < 8) {
        for (; n != 0; --n) store_byte(p++, *src++);
        return;
    }
    if (reinterpret_cast<uintptr_t>(p) & 1) { store_one<uint8_t>(p, src); p += 1; src += 1; n -= 1; }
    if (reinterpret_cast<uintptr_t>(p) & 2) { store_one<uint16_t>(p, src); p += 2; src += 2; n -= 2; }
    if (reinterpret_cast<uintptr_t>(p) & 4) { store_one<uint32_t>(p, src); p += 4; src += 4; n -= 4; }
    for (; n >= 32; n -= 32, p += 32, src += 32) {
        store_one<uint64_t>(p, src);
        store_one<uint64_t>(p + 8, src + 8);
        store_one<uint64_t>(p + 16, src + 16);
        store_one<uint64_t>(p + 24, src + 24);
    }
    for (; n >= 8; n -= 8, p += 8, src += 8) store_one<uint64_t>(p, src);
    if (n & 4) { store_one<uint32_t>(p, src); p += 4; src += 4; }
    if (n & 2) { store_one<uint16_t>(p, src); p += 2; src += 2; }
    if (n & 1) store_one<uint8_t>(p, src);
}

// One halfword inside PC memory; both addresses even.
inline void move_half(uint8_t* to, const uint8_t* from) {
    __atomic_store_n(reinterpret_cast<uint16_t*>(to),
                     __atomic_load_n(reinterpret_cast<const uint16_t*>(from), __ATOMIC_RELAXED),
                     __ATOMIC_RELAXED);
}

// n bytes from PC memory at `from` to PC memory at `to`, the two runs apart
// (no byte in both), neither passing the end of the memory: aligned 8-byte
// words on both sides, the source words shifted into place when the runs
// lie differently against an 8-byte boundary. A source word may take in a
// few bytes beyond the run; they are only read.
[[gnu::always_inline]] inline void move_run(uint8_t* to, const uint8_t* from, size_t n) {
    if constexpr (!atomic_runs) return plain_run(to, from, n);
    if (n < 16) {
        for (; n != 0; --n) store_byte(to++, load_byte(from++));
        return;
    }
    // Up to an 8-byte boundary of `to`: by halfwords when the runs share their
    // parity (cells are halfword-aligned on both sides), else by bytes.
    const bool halves = ((reinterpret_cast<uintptr_t>(to) ^ reinterpret_cast<uintptr_t>(from)) & 1) == 0;
    if (halves) {
        if (reinterpret_cast<uintptr_t>(to) & 1) {
            store_byte(to++, load_byte(from++));
            --n;
        }
        for (; (reinterpret_cast<uintptr_t>(to) & 7) != 0; n -= 2, to += 2, from += 2)
            move_half(to, from);
    } else {
        for (; (reinterpret_cast<uintptr_t>(to) & 7) != 0; --n) store_byte(to++, load_byte(from++));
    }
    const unsigned misalign = unsigned(reinterpret_cast<uintptr_t>(from) & 7);
    auto* out = reinterpret_cast<uint64_t*>(to);
    if (misalign == 0) {
        const auto* in = reinterpret_cast<const uint64_t*>(from);
        // Four words a round: a screen row is 20 of them.
        for (; n >= 32; n -= 32, from += 32, in += 4, out += 4) {
            const uint64_t a = __atomic_load_n(in, __ATOMIC_RELAXED), b = __atomic_load_n(in + 1, __ATOMIC_RELAXED);
            const uint64_t c = __atomic_load_n(in + 2, __ATOMIC_RELAXED), d = __atomic_load_n(in + 3, __ATOMIC_RELAXED);
            __atomic_store_n(out, a, __ATOMIC_RELAXED);
            __atomic_store_n(out + 1, b, __ATOMIC_RELAXED);
            __atomic_store_n(out + 2, c, __ATOMIC_RELAXED);
            __atomic_store_n(out + 3, d, __ATOMIC_RELAXED);
        }
        for (; n >= 8; n -= 8, from += 8)
            __atomic_store_n(out++, __atomic_load_n(in++, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    } else {
        const unsigned shift = misalign * 8;
        const auto* in = reinterpret_cast<const uint64_t*>(from - misalign);
        uint64_t low = __atomic_load_n(in++, __ATOMIC_RELAXED);
        for (; n >= 8; n -= 8, from += 8) {
            const uint64_t high = __atomic_load_n(in++, __ATOMIC_RELAXED);
            __atomic_store_n(out++, (low >> shift) | (high << (64 - shift)), __ATOMIC_RELAXED);
            low = high;
        }
    }
    to = reinterpret_cast<uint8_t*>(out);
    if (halves)
        for (; n >= 2; n -= 2, to += 2, from += 2) move_half(to, from);
    for (; n != 0; --n) store_byte(to++, load_byte(from++));
}

// --- Bytes and words at linear addresses. ---

// The byte at a linear address (wrapped at 1 MiB).
inline uint8_t read_byte(uint32_t linear) { return load_byte(base() + (linear & address_mask)); }

// Writes the byte at a linear address (wrapped at 1 MiB); nothing in the ROM.
inline void write_byte(uint32_t linear, uint8_t value) {
    linear &= address_mask;
    if (linear >= rom_start) return;
    store_byte(base() + linear, value);
}

// The byte at a far pointer.
inline uint8_t read_byte(FarPtr p) { return read_byte(pc_linear(p)); }
inline void write_byte(FarPtr p, uint8_t value) { write_byte(pc_linear(p), value); }

// A word is two bytes, at seg:off and seg:off+1: as on an 8086 the offset of
// the high byte wraps within the segment (seg:FFFFh is followed by seg:0000h)
// and each linear address wraps at 1 MiB.
// At an even address neither wrap can come between the two bytes, so the
// word is one aligned load (the host is little-endian, as the 8086 was).
inline uint16_t read_word(FarPtr p) {
    const uint32_t linear = pc_linear(p) & address_mask;
    if ((linear & 1) == 0) [[likely]]
        return __atomic_load_n(reinterpret_cast<const uint16_t*>(base() + linear), __ATOMIC_RELAXED);
    const uint8_t lo = read_byte(p);
    const uint8_t hi = read_byte(FarPtr{p.seg, uint16_t(p.off + 1)});
    return uint16_t(lo | (hi << 8));
}

// Writes a word as read_word reads it; each byte in the ROM is left alone.
inline void write_word(FarPtr p, uint16_t value) {
    const uint32_t linear = pc_linear(p) & address_mask;
    if ((linear & 1) == 0 && linear < rom_start) [[likely]] {
        __atomic_store_n(reinterpret_cast<uint16_t*>(base() + linear), value, __ATOMIC_RELAXED);
        return;
    }
    write_byte(p, uint8_t(value));
    write_byte(FarPtr{p.seg, uint16_t(p.off + 1)}, uint8_t(value >> 8));
}

// --- Bulk moves. Linear addresses run on past FFFFFh into 00000h. ---

// Copies n bytes of the memory at mem from `linear` on into the host buffer
// dst, wrapping at 1 MiB.
inline void copy_out_of(const uint8_t* mem, uint32_t linear, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    linear &= address_mask;
    if (n <= size - linear) [[likely]] {
        load_run(mem + linear, out, n);
        return;
    }
    while (n != 0) {
        const size_t run = n < size - linear ? n : size - linear;
        load_run(mem + linear, out, run);
        out += run;
        n -= run;
        linear = 0;
    }
}

// Copies n bytes of PC memory from `linear` on into the host buffer dst.
inline void copy_out(uint32_t linear, void* dst, size_t n) { copy_out_of(base(), linear, dst, n); }

// Copies n bytes of the host buffer src into PC memory from `linear` on; the
// bytes that fall into the ROM are dropped.
inline void copy_in(uint32_t linear, const void* src, size_t n) {
    uint8_t* const mem = base();
    const auto* in = static_cast<const uint8_t*>(src);
    linear &= address_mask;
    if (linear < rom_start && n <= rom_start - linear) [[likely]] {
        store_run(mem + linear, in, n);
        return;
    }
    while (n != 0) {
        const size_t run = n < size - linear ? n : size - linear;
        if (linear < rom_start) {
            const size_t writable = run < rom_start - linear ? run : rom_start - linear;
            store_run(mem + linear, in, writable);
        }
        in += run;
        n -= run;
        linear = 0;
    }
}

// copy for runs that overlap, wrap or reach the ROM: through a buffer on
// the side, a chunk at a time, from the end when `to` lies above `from`.
[[gnu::noinline]] inline void copy_through_buffer(uint32_t to, uint32_t from, size_t n) {
    constexpr size_t chunk = 512;
    uint8_t bounce[chunk];
    const bool backwards = (to & address_mask) > (from & address_mask);
    for (size_t done = 0; done < n;) {
        const size_t step = n - done < chunk ? n - done : chunk;
        const size_t at = backwards ? n - done - step : done;
        copy_out(from + uint32_t(at), bounce, step);
        copy_in(to + uint32_t(at), bounce, step);
        done += step;
    }
}

// Copies n bytes inside PC memory from `from` to `to`, as memmove does when
// neither range wraps past FFFFFh; bytes that fall into the ROM are dropped.
inline void copy(uint32_t to, uint32_t from, size_t n) {
    to &= address_mask;
    from &= address_mask;
    // Two runs apart, below the ROM and short of the end: straight across.
    if (n <= size - from && to < rom_start && n <= rom_start - to && (to + n <= from || from + n <= to))
        [[likely]] {
        uint8_t* const mem = base();
        move_run(mem + to, mem + from, n);
        return;
    }
    copy_through_buffer(to, from, n);
}

// `rows` runs of n bytes: run k from `from` + k * from_stride to `to` + k *
// to_stride, each as copy() moves it, one after the other. When all of them
// lie apart, below the ROM and short of the end, they go straight across.
inline void copy_rows(uint32_t to, uint32_t to_stride, uint32_t from, uint32_t from_stride, size_t n,
                      uint32_t rows) {
    if (rows == 0) return;
    to &= address_mask;
    from &= address_mask;
    const uint64_t to_end = uint64_t(to) + uint64_t(rows - 1) * to_stride + n;
    const uint64_t from_end = uint64_t(from) + uint64_t(rows - 1) * from_stride + n;
    if (to_end <= rom_start && from_end <= size && (to_end <= from || from_end <= to)) [[likely]] {
        uint8_t* const mem = base();
        if (to_stride == n && from_stride == n) return move_run(mem + to, mem + from, n * rows);  // one run
        for (uint32_t k = 0; k < rows; ++k, to += to_stride, from += from_stride) move_run(mem + to, mem + from, n);
        return;
    }
    for (uint32_t k = 0; k < rows; ++k) copy(to + k * to_stride, from + k * from_stride, n);
}

// Writes n copies of the byte from `linear` on; nothing in the ROM.
inline void fill(uint32_t linear, uint8_t value, size_t n) {
    constexpr size_t chunk = 512;
    uint8_t same[chunk];
    std::memset(same, value, n < chunk ? n : chunk);
    for (size_t done = 0; done < n;) {
        const size_t step = n - done < chunk ? n - done : chunk;
        copy_in(linear + uint32_t(done), same, step);
        done += step;
    }
}

// Writes n bytes from `linear` on, the ROM included: only for putting the
// BIOS's own bytes there at boot.
inline void load_rom(uint32_t linear, const void* src, size_t n) {
    uint8_t* const mem = base();
    const auto* in = static_cast<const uint8_t*>(src);
    for (size_t i = 0; i < n; ++i) store_byte(mem + ((linear + i) & address_mask), in[i]);
}

// --- For a host thread other than the program's. ---

// Copies n bytes of the running machine's memory from `linear` on into dst
// (wrapping at 1 MiB) and returns true; returns false and leaves dst alone
// when no machine's memory is ready. Never boots a machine. Safe on any
// thread while the program runs: a machine cannot be torn down during the
// copy. The bytes are those of one moment per byte, not of one moment for
// the whole copy.
bool snapshot(uint32_t linear, void* dst, size_t n);

// Makes `memory` (size bytes, 8-byte aligned) the running machine's memory,
// or none for nullptr. Waits for a snapshot in progress to end, so after a
// call no other thread reads the memory that was there before.
void set_memory(uint8_t* memory);

}  // namespace pcmem
