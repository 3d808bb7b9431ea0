// The PC's 1 MiB of memory as host memory: one mapping of the bytes, with
// the first 64 KiB mapped a second time right behind the end, so a host
// pointer made from a far address (what a C program's MK_FP gives) that runs
// on past FFFFFh reaches 00000h, as the 20 address lines of an 8086 wrap.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryMap {
public:
    static constexpr uint32_t size = 0x100000;        // 1 MiB
    static constexpr uint32_t mirror_size = 0x10000;  // the wrap-around after the end

    MemoryMap() = default;
    ~MemoryMap();
    MemoryMap(const MemoryMap&) = delete;
    MemoryMap& operator=(const MemoryMap&) = delete;

    // Maps fresh memory, all bytes 0 (any earlier mapping goes). Where the
    // host cannot map the same bytes twice, the 64 KiB behind the end are
    // plain spare bytes instead (a pointer past the end stays in the mapping
    // but does not wrap). Aborts when no memory can be had at all.
    void reset();

    uint8_t* data() { return bytes_; }

private:
    void release();
    uint8_t* bytes_ = nullptr;
    size_t mapped_ = 0;
    int fd_ = -1;
};
