// The PC's memory, mapped twice at the wrap-around (see memory_map.h).
#include "memory_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "far_views.h"

namespace {

[[noreturn]] void cannot_map(const char* why) {
    std::fprintf(stderr, "quorvex: the PC's memory cannot be mapped at host address %#lx: %s\n",
                 (unsigned long)MemoryMap::fixed_base, why);
    std::abort();
}

// A mapping at exactly `at`, never over one that is there.
void* map_at(void* at, size_t n, int prot, int flags, int fd) {
    void* p = mmap(at, n, prot, flags | MAP_FIXED_NOREPLACE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    if (p != at) {  // a kernel without MAP_FIXED_NOREPLACE took it as a hint
        munmap(p, n);
        errno = EEXIST;
        return nullptr;
    }
    return p;
}

}  // namespace

MemoryMap::~MemoryMap() { release(); }

void MemoryMap::release() {
    far_views_unmap();
    if (bytes_) munmap(bytes_, mapped_);
    if (fd_ >= 0) close(fd_);
    bytes_ = nullptr;
    mapped_ = 0;
    fd_ = -1;
}

void MemoryMap::reset() {
    release();
    mapped_ = size + mirror_size;
    void* const at = reinterpret_cast<void*>(fixed_base);
    // One reservation for the whole range, then the bytes and their mirror
    // placed into it from one memory file.
    void* area = map_at(at, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1);
    if (area == nullptr) cannot_map(std::strerror(errno));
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
        area = map_at(at, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1);
        if (area == nullptr) cannot_map(std::strerror(errno));
        bytes_ = static_cast<uint8_t*>(area);
        return;
    }
    far_views_map(fd_, bytes_);
}
