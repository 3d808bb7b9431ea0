// The PC's memory, mapped twice at the wrap-around (see memory_map.h).
#include "memory_map.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

MemoryMap::~MemoryMap() { release(); }

void MemoryMap::release() {
    if (bytes_) munmap(bytes_, mapped_);
    if (fd_ >= 0) close(fd_);
    bytes_ = nullptr;
    mapped_ = 0;
    fd_ = -1;
}

void MemoryMap::reset() {
    release();
    mapped_ = size + mirror_size;
    // One reservation for the whole range, then the bytes and their mirror
    // placed into it from one memory file.
    void* area = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        std::perror("quorvex: the PC's memory cannot be mapped");
        std::abort();
    }
    bytes_ = static_cast<uint8_t*>(area);
    fd_ = memfd_create("quorvex-pc-memory", MFD_CLOEXEC);
    if (fd_ < 0) return;  // spare bytes behind the end, no wrap
    if (ftruncate(fd_, size) != 0 ||
        mmap(bytes_, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_, 0) == MAP_FAILED ||
        mmap(bytes_ + size, mirror_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_, 0) ==
            MAP_FAILED) {
        // The reservation may be half replaced: start again with plain memory.
        munmap(bytes_, mapped_);
        close(fd_);
        fd_ = -1;
        area = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED) {
            std::perror("quorvex: the PC's memory cannot be mapped");
            std::abort();
        }
        bytes_ = static_cast<uint8_t*>(area);
    }
}
