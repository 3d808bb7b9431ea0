// The heap of a program built with the kit is as tolerant as the DOS
// compilers' heap was: a block freed a second time, and `delete` of a block
// that `new[]` gave (or `delete[]` of one from `new`), leave the heap as it
// was instead of ending the program (glibc stops at "double free
// detected"). The program goes on, and at its end standard error says once
// what happened and where it happened first (the caller's address in the
// program, for addr2line).
//
// Every block is handed out by glibc (__libc_malloc and its family); this
// file keeps the set of blocks in use beside them, in memory of its own
// (mmap), so that a free can tell a block in use from one already given
// back. A pointer it never handed out (an uninitialised pointer given to
// delete) is left alone as well, and reported.
//
// Under AddressSanitizer and ThreadSanitizer the sanitizer owns malloc and
// reports such faults itself: there the file defines the kit's marker alone.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVEX_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUORVEX_HEAP_SANITIZED 1
#endif
#endif

extern "C" {
#ifdef QUORVEX_HEAP_SANITIZED
// 0: the sanitizer's heap is the program's (the kit's link options ask for this name).
int quorvex_dos_heap = 0;
#else
// 1: the tolerant heap below is the program's (the kit's link options ask for this name).
int quorvex_dos_heap = 1;
#endif
}

#ifndef QUORVEX_HEAP_SANITIZED

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// How a block was handed out: what may take it back without a report.
enum class Kind : uint8_t { none = 0, plain = 1, object = 2, array = 3 };

// The faults the heap survives, in the order of the report.
enum Fault { freed_twice, never_given, delete_of_array, array_delete_of_object, fault_count };

const char* const fault_text[fault_count] = {
    "a block was freed a second time (free or delete)",
    "free or delete of a pointer the heap never gave (an uninitialised pointer, say)",
    "delete of a block that new[] gave",
    "delete[] of a block that new gave",
};

// The blocks in use: open addressing with linear probing, keys the block
// addresses (0: an empty slot), the kind beside each.
struct Table {
    uintptr_t* keys = nullptr;
    Kind* kinds = nullptr;
    size_t capacity = 0;  // a power of two
    size_t used = 0;
};

// The blocks given back most recently: a free of one of them that is not
// in use again (the table is asked first) is the second free of that block.
constexpr size_t recent_size = 4096;

struct Heap {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    Table table;
    uintptr_t recent[recent_size] = {};
    size_t recent_next = 0;
    unsigned long count[fault_count] = {};
    void* first_at[fault_count] = {};
    bool broken = false;  // the table could not grow: every block goes to glibc unchecked
};

Heap heap;

size_t slot_of(uintptr_t key, size_t capacity) {
    uint64_t h = uint64_t(key) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 20) & (capacity - 1);
}

void* map_pages(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void insert_slot(Table& t, uintptr_t key, Kind kind) {
    size_t i = slot_of(key, t.capacity);
    while (t.keys[i] != 0 && t.keys[i] != key) i = (i + 1) & (t.capacity - 1);
    if (t.keys[i] == 0) ++t.used;
    t.keys[i] = key;
    t.kinds[i] = kind;
}

// Room for one more block at half load at most; false when no memory is left.
bool reserve(Table& t) {
    if (t.capacity != 0 && (t.used + 1) * 2 <= t.capacity) return true;
    const size_t capacity = t.capacity ? t.capacity * 2 : 4096;
    void* keys = map_pages(capacity * sizeof(uintptr_t));
    void* kinds = keys ? map_pages(capacity) : nullptr;
    if (!kinds) {
        if (keys) munmap(keys, capacity * sizeof(uintptr_t));
        return false;
    }
    Table grown;
    grown.keys = static_cast<uintptr_t*>(keys);
    grown.kinds = static_cast<Kind*>(kinds);
    grown.capacity = capacity;
    for (size_t i = 0; i < t.capacity; ++i)
        if (t.keys[i]) insert_slot(grown, t.keys[i], t.kinds[i]);
    if (t.capacity) {
        munmap(t.keys, t.capacity * sizeof(uintptr_t));
        munmap(t.kinds, t.capacity);
    }
    t = grown;
    return true;
}

Kind find(const Table& t, uintptr_t key) {
    if (t.capacity == 0) return Kind::none;
    for (size_t i = slot_of(key, t.capacity); t.keys[i] != 0; i = (i + 1) & (t.capacity - 1))
        if (t.keys[i] == key) return t.kinds[i];
    return Kind::none;
}

// Removes key (present); the entries after it move back so that no probe
// sequence is cut (deletion without tombstones).
void erase(Table& t, uintptr_t key) {
    const size_t mask = t.capacity - 1;
    size_t i = slot_of(key, t.capacity);
    while (t.keys[i] != key) i = (i + 1) & mask;
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (t.keys[j] == 0) break;
        const size_t home = slot_of(t.keys[j], t.capacity);
        // The entry at j may fill the hole at i when its home is not in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        t.keys[i] = t.keys[j];
        t.kinds[i] = t.kinds[j];
        i = j;
    }
    t.keys[i] = 0;
    --t.used;
}

struct Locked {
    Locked() { pthread_mutex_lock(&heap.lock); }
    ~Locked() { pthread_mutex_unlock(&heap.lock); }
};

void note(Fault f, void* caller) {
    if (heap.count[f]++ == 0) heap.first_at[f] = caller;
}

void track(void* block, Kind kind) {
    if (!block) return;
    Locked l;
    if (heap.broken) return;
    if (!reserve(heap.table)) {
        heap.broken = true;  // out of memory for the table: the checks end, the program goes on
        return;
    }
    insert_slot(heap.table, uintptr_t(block), kind);
}

bool recently_freed(uintptr_t key) {
    for (uintptr_t r : heap.recent)
        if (r == key) return true;
    return false;
}

// Gives block back as `how` asks. Returns the address glibc should take
// back, or nullptr when nothing may be given back.
void* untrack(void* block, Kind how, void* caller) {
    const uintptr_t key = uintptr_t(block);
    Locked l;
    Kind kind = find(heap.table, key);
    uintptr_t base = key;
    if (kind == Kind::none && how == Kind::object && !heap.broken) {
        // delete of new[] for a type with a destructor: the pointer lies
        // past the element count that new[] keeps in front of the elements.
        const uintptr_t cookies[2] = {sizeof(size_t), 2 * sizeof(size_t)};
        for (const uintptr_t cookie : cookies) {
            if (key > cookie && find(heap.table, key - cookie) == Kind::array) {
                base = key - cookie;
                kind = Kind::array;
                break;
            }
        }
    }
    if (kind == Kind::none) {
        if (heap.broken) return block;  // no table to tell: glibc's check
        // Every block of the program's heap is in the table from the first
        // allocation on (the dynamic loader's own first blocks are never
        // given back through free), so this one was never handed out: the
        // DOS heap took such a pointer without a word, and so does this one.
        note(recently_freed(key) ? freed_twice : never_given, caller);
        return nullptr;
    }
    if (how == Kind::object && kind == Kind::array) note(delete_of_array, caller);
    if (how == Kind::array && kind == Kind::object) note(array_delete_of_object, caller);
    erase(heap.table, base);
    heap.recent[heap.recent_next] = base;
    heap.recent_next = (heap.recent_next + 1) % recent_size;
    return reinterpret_cast<void*>(base);
}

void* allocate(size_t size, Kind kind) {
    void* p = __libc_malloc(size);
    if (p) {
        track(p, kind);
    }
    return p;
}

void release(void* block, Kind how, void* caller) {
    if (!block) return;
    void* back = untrack(block, how, caller);
    if (back) __libc_free(back);
}

void* allocate_object(size_t size, Kind kind) {
    for (;;) {
        if (void* p = allocate(size ? size : 1, kind)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void write_text(const char* s) {
    size_t n = std::strlen(s);
    while (n) {
        ssize_t w = ::write(2, s, n);
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}

// At the very end (after the PC gave the standard streams back): what the
// heap survived, each kind once, with where it happened first (the call's
// own address, one byte before the return address, for addr2line).
__attribute__((destructor(101))) void report_faults() {
    for (int f = 0; f < fault_count; ++f) {
        if (heap.count[f] == 0) continue;
        char line[512], times[32];
        if (heap.count[f] == 1) std::snprintf(times, sizeof times, "once");
        else std::snprintf(times, sizeof times, "%lu times", heap.count[f]);
        Dl_info info{};
        const uintptr_t at = uintptr_t(heap.first_at[f]);
        if (dladdr(heap.first_at[f], &info) && info.dli_fname) {
            const char* name = std::strrchr(info.dli_fname, '/');
            std::snprintf(line, sizeof line, "quorvex: %s (%s): the heap went on, as the DOS heap did; first at %s+0x%lx%s%s\n",
                          fault_text[f], times, name ? name + 1 : info.dli_fname,
                          (unsigned long)(at - 1 - uintptr_t(info.dli_fbase)), info.dli_sname ? " in " : "",
                          info.dli_sname ? info.dli_sname : "");
        } else {
            std::snprintf(line, sizeof line, "quorvex: %s (%s): the heap went on, as the DOS heap did; first at %p\n",
                          fault_text[f], times, heap.first_at[f]);
        }
        write_text(line);
    }
}

}  // namespace

#define QUORVEX_HEAP_CALLER __builtin_extract_return_addr(__builtin_return_address(0))

// The C library's allocation functions, in place of glibc's (weak: a
// program with a heap of its own keeps its own).
extern "C" {

__attribute__((weak)) void* malloc(size_t size) { return allocate(size, Kind::plain); }

__attribute__((weak)) void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    if (p) {
        track(p, Kind::plain);
    }
    return p;
}

__attribute__((weak)) void free(void* block) { release(block, Kind::plain, QUORVEX_HEAP_CALLER); }

__attribute__((weak)) void* realloc(void* block, size_t size) {
    if (!block) return allocate(size, Kind::plain);
    void* back = untrack(block, Kind::plain, QUORVEX_HEAP_CALLER);
    if (!back) return allocate(size, Kind::plain);  // a freed or foreign block: a new one
    void* p = __libc_realloc(back, size);
    if (p) {
        track(p, Kind::plain);
    } else if (size != 0) {
        track(back, Kind::plain);  // the old block stays the program's
    }
    return p;
}

__attribute__((weak)) void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    if (p) {
        track(p, Kind::plain);
    }
    return p;
}

__attribute__((weak)) void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

__attribute__((weak)) int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

__attribute__((weak)) void* valloc(size_t size) { return memalign(size_t(sysconf(_SC_PAGESIZE)), size); }

__attribute__((weak)) void* pvalloc(size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"

// C++'s allocation functions: new and new[] are told apart, so that delete
// of new[] is seen.
__attribute__((weak)) void* operator new(size_t size) { return allocate_object(size, Kind::object); }
__attribute__((weak)) void* operator new[](size_t size) { return allocate_object(size, Kind::array); }
__attribute__((weak)) void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate_object(size, Kind::object);
    } catch (...) {
        return nullptr;
    }
}
__attribute__((weak)) void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate_object(size, Kind::array);
    } catch (...) {
        return nullptr;
    }
}
__attribute__((weak)) void operator delete(void* block) noexcept { release(block, Kind::object, QUORVEX_HEAP_CALLER); }
__attribute__((weak)) void operator delete[](void* block) noexcept {
    release(block, Kind::array, QUORVEX_HEAP_CALLER);
}
__attribute__((weak)) void operator delete(void* block, size_t) noexcept {
    release(block, Kind::object, QUORVEX_HEAP_CALLER);
}
__attribute__((weak)) void operator delete[](void* block, size_t) noexcept {
    release(block, Kind::array, QUORVEX_HEAP_CALLER);
}
__attribute__((weak)) void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block, Kind::object, QUORVEX_HEAP_CALLER);
}
__attribute__((weak)) void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block, Kind::array, QUORVEX_HEAP_CALLER);
}

#endif
