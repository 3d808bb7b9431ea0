// The PC's 1 MiB of memory as host memory: one mapping of the bytes at a
// fixed host address, with the first 64 KiB mapped a second time right
// behind the end, so a host pointer made from a far address (what a C
// program's MK_FP gives) that runs on past FFFFFh reaches 00000h, as the 20
// address lines of an 8086 wrap. The address is fixed so that MK_FP of
// constants is a constant (dos.h spells the same number). The same bytes are
// also seen at segment << 16 (far_views.h).
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryMap {
public:
    static constexpr uint32_t size = 0x100000;        // 1 MiB
    static constexpr uint32_t mirror_size = 0x10000;  // the wrap-around after the end
    // Where linear address 00000h lies in the host. Between two segment views
    // (they lie at multiples of 16 MiB), below every sanitizer's shadow, and
    // free in a position-independent program on x86-64 and i386. dos.h's
    // QUORVEX_DOS_MEMORY_AT is the same number.
    static constexpr uintptr_t fixed_base = 0x70100000u;

    MemoryMap() = default;
    ~MemoryMap();
    MemoryMap(const MemoryMap&) = delete;
    MemoryMap& operator=(const MemoryMap&) = delete;

    // Maps fresh memory at fixed_base, all bytes 0 (any earlier mapping goes),
    // and the segment views over it. Where the host cannot map the same bytes
    // twice, the 64 KiB behind the end are plain spare bytes instead (a
    // pointer past the end stays in the mapping but does not wrap) and there
    // are no segment views. Stops the program with a message when the fixed
    // address is taken or no memory can be had at all.
    void reset();

    uint8_t* data() { return bytes_; }

private:
    void release();
    uint8_t* bytes_ = nullptr;
    size_t mapped_ = 0;
    int fd_ = -1;
};
