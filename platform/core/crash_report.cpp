// The alternate signal stack and the words about a fault (see crash_report.h).
#include "crash_report.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Enough for the handlers (they write a few strings) and for a sanitizer's
// handler that comes after them on the same stack.
constexpr size_t alt_stack_size = 256 * 1024;
alignas(16) char alt_stack[alt_stack_size];

std::atomic<uintptr_t> stack_low{0};   // the lowest address of the remembered stack
std::atomic<uintptr_t> stack_high{0};
std::atomic<bool> described{false};
std::atomic<bool> sanitizer_loaded{false};

// The guard below a thread's stack: a fault there (or a little further, a
// frame that jumped it) is the stack running over.
constexpr uintptr_t guard_reach = 1024 * 1024;

// Every sanitizer runtime (ASan's, TSan's, UBSan's; a shared library or
// linked into the program) has this entry point: one look-up, no search of
// the library folders.
bool a_sanitizer_is_loaded() { return dlsym(RTLD_DEFAULT, "__sanitizer_set_death_callback") != nullptr; }

void say(const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(2, text, n);
        if (w <= 0) return;
        text += w;
        n -= size_t(w);
    }
}

// The main thread's stack, when this is the main thread: it ends just above
// the program's file name, which the kernel puts at the top of the stack,
// and reaches down as far as the stack limit lets it grow. Leaves low and
// high alone on any other thread, or when what it finds does not hold the
// stack in use.
void main_stack_bounds(uintptr_t& low, uintptr_t& high) {
    if (syscall(SYS_gettid) != getpid()) return;
    const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    rlimit limit{};
    if (!name || getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t top = (uintptr_t(name) + std::strlen(name) + 1 + page - 1) & ~(page - 1);
    const uintptr_t here = uintptr_t(__builtin_frame_address(0));
    if (here >= top || top - here >= limit.rlim_cur) return;
    low = top - limit.rlim_cur;
    high = top;
}

}  // namespace

void crash_stack_prepare() {
    stack_t now{};
    if (sigaltstack(nullptr, &now) == 0 && !(now.ss_flags & SS_DISABLE) && now.ss_sp) {
        // The thread has one (a sanitizer made it): it stays.
    } else {
        static std::atomic<bool> taken{false};
        if (!taken.exchange(true)) {
            stack_t mine{};
            mine.ss_sp = alt_stack;
            mine.ss_size = alt_stack_size;
            mine.ss_flags = 0;
            sigaltstack(&mine, nullptr);
        }
    }
    // The stack's bounds, found once a thread. The main thread's from the
    // auxiliary vector and the stack limit (the C library's way reads
    // /proc/self/maps, a tenth of a millisecond of every start).
    static thread_local uintptr_t low = 0, high = 0;
    if (low == 0) main_stack_bounds(low, high);
    pthread_attr_t attr;
    if (low == 0 && pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* addr = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
            low = uintptr_t(addr);
            high = uintptr_t(addr) + size;
        }
        pthread_attr_destroy(&attr);
    }
    if (low != 0) {
        stack_low.store(low);
        stack_high.store(high);
    }
    static const bool sanitizer = a_sanitizer_is_loaded();
    sanitizer_loaded.store(sanitizer);
}

void crash_describe(int sig, const siginfo_t* info) {
    if (described.exchange(true)) return;
    if (sig != SIGSEGV && sig != SIGBUS) return;
    if (!info || info->si_code <= 0) return;  // sent, not raised by the processor
    const uintptr_t at = uintptr_t(info->si_addr);
    const uintptr_t low = stack_low.load();
    const bool overflow = low != 0 && at < low + 4096 && at + guard_reach >= low;
    if (overflow && !sanitizer_loaded.load()) say("quorvex: stack overflow (the program's stack is used up)\n");
}
