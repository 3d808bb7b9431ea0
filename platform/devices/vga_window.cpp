// The planar modes' A000h window. The CPU never sees the four planes
// themselves: each of its reads goes through the latches and the read mode,
// each write through the write mode, the bit mask and the map mask. A
// program reaches A0000h-AFFFFh through plain host pointers (MK_FP, far
// constants, pc_peekb), so while a planar mode is set those addresses are
// mapped without access, in the PC's memory and in every segment view
// over them. An access then faults; the handler here
//   - loads the latches when the instruction reads (a load, or a read-
//     modify-write such as `or [mem], al`),
//   - gives the bytes around the address what a CPU read would return,
//   - opens that page and lets the one instruction run, trapping after it
//     (the trap flag),
//   - and in the trap hands every byte the instruction changed, and the
//     byte it stored to, to the graphics controller as a CPU write, then
//     closes the page again.
// A byte store (mov byte [mem]) writes the byte at the fault: it runs once.
// Any other instruction that only stores (mov, stos, movs, the vector moves) runs
// twice from the same registers, over bytes of 00h and then of FFh: a
// byte it wrote is one that either run changed, whatever it stored (a
// memset of 0 over a plane that reads 0 included). String instructions
// trap after each step, so `rep movsb` and `rep stosb` are exact. An
// instruction that reads first runs once over the read values: where it
// writes the value it read, only the byte at the fault is seen written.
#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <ucontext.h>

#include "far_views.h"
#include "memory_access.h"
#include "memory_map.h"
#include "vga_state.h"

namespace {

constexpr uint32_t window_linear = 0xA0000;
constexpr uint32_t window_size = 0x10000;
constexpr uintptr_t page_size = 0x1000;
constexpr uintptr_t trap_flag = 0x100;
// The bytes either side of the address an instruction may touch (a 64-byte store).
constexpr uintptr_t reach = 64;

// One host range over the window: the PC's memory or a segment view.
struct Range {
    uintptr_t host = 0;       // host address of the first byte
    uint32_t linear = 0;      // the PC's linear address there
    uint32_t length = 0;
};
Range ranges[1 + 0x20];
int range_count = 0;
bool open = false;

// The pages opened for the instruction now running (it may cross into a second).
struct Opened {
    uintptr_t page = 0;
    uintptr_t first = 0, end = 0;  // the bytes given read values (or 00h, FFh for a store)
    uintptr_t stored = 0;          // the address of a store, 0 for a load
    uint8_t before[2 * reach];
    uint8_t first_run[2 * reach];  // a store's bytes after its run over 00h
};
thread_local Opened opened[2];
thread_local int opened_count = 0;
// A store runs twice: the registers it started from, and which run this is.
thread_local bool store_runs = false;
thread_local int store_run = 0;
thread_local gregset_t store_registers;

struct sigaction previous_segv, previous_trap;
bool installed = false;

void on_segv(int sig, siginfo_t* info, void* context);
void on_trap(int sig, siginfo_t* info, void* context);

bool handler_is(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction now;
    return sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) && now.sa_sigaction == handler;
}

void install() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    if (!handler_is(SIGSEGV, on_segv)) {
        sa.sa_sigaction = on_segv;
        sigaction(SIGSEGV, &sa, &previous_segv);
    }
    if (!handler_is(SIGTRAP, on_trap)) {
        sa.sa_sigaction = on_trap;
        sigaction(SIGTRAP, &sa, &previous_trap);
    }
    installed = true;
}

// Puts back the handlers that were there before, where ours are still in place.
void uninstall() {
    if (!installed) return;
    if (handler_is(SIGSEGV, on_segv)) sigaction(SIGSEGV, &previous_segv, nullptr);
    if (handler_is(SIGTRAP, on_trap)) sigaction(SIGTRAP, &previous_trap, nullptr);
    installed = false;
}

const Range* range_of(uintptr_t a) {
    for (int i = 0; i < range_count; ++i)
        if (a >= ranges[i].host && a < ranges[i].host + ranges[i].length) return &ranges[i];
    return nullptr;
}

uint32_t offset_of(const Range& r, uintptr_t a) { return uint32_t(r.linear + (a - r.host) - window_linear); }

void protect(int prot) {
    for (int i = 0; i < range_count; ++i) mprotect(reinterpret_cast<void*>(ranges[i].host), ranges[i].length, prot);
}

#if defined(__x86_64__)
constexpr int reg_ip = REG_RIP, reg_flags = REG_EFL, reg_error = REG_ERR;
#elif defined(__i386__)
constexpr int reg_ip = REG_EIP, reg_flags = REG_EFL, reg_error = REG_ERR;
#endif

// True when the instruction at `ip` only stores to memory (mov, stos, movs,
// setcc, the SSE and AVX moves to memory): it reads nothing there first,
// so it leaves the latches alone. Any other instruction that writes reads
// first (add, or, and, xor, inc, not, xchg, shifts ...).
bool pure_store(const uint8_t* ip, bool& one_byte) {
    one_byte = false;
    for (int i = 0; i < 14; ++i, ++ip) {
        const uint8_t b = *ip;
        const bool prefix = b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65 ||
                            b == 0x66 || b == 0x67 || b == 0xF0 || b == 0xF2 || b == 0xF3;
#if defined(__x86_64__)
        if (!prefix && (b & 0xF0) == 0x40) continue;  // REX
#endif
        if (!prefix) break;
    }
    const uint8_t op = ip[0];
    one_byte = op == 0x88 || op == 0xC6;  // mov byte [mem], reg / imm: the byte at the fault only
    switch (op) {
    case 0x88: case 0x89: case 0xC6: case 0xC7: case 0xA2: case 0xA3:
    case 0xA4: case 0xA5: case 0xAA: case 0xAB:
    case 0xC4: case 0xC5: case 0x62:  // VEX and EVEX: vector moves to memory
        return true;
    case 0x0F: {
        const uint8_t op2 = ip[1];
        return op2 == 0x11 || op2 == 0x13 || op2 == 0x17 || op2 == 0x29 || op2 == 0x2B || op2 == 0x7E ||
               op2 == 0x7F || op2 == 0xC3 || op2 == 0xD6 || op2 == 0xE7 || (op2 >= 0x90 && op2 <= 0x9F);
    }
    default:
        return false;
    }
}

void on_segv(int sig, siginfo_t* info, void* context) {
    const uintptr_t a = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    const Range* r = (info && info->si_code > 0 && open) ? range_of(a) : nullptr;
    if (!r || opened_count >= 2) {
        // Not the window's: the handler before takes it (the access runs again).
        sigaction(sig, &previous_segv, nullptr);
        if (!(info && info->si_code > 0)) raise(sig);
        return;
    }
    auto* uc = static_cast<ucontext_t*>(context);
    const bool write = uc->uc_mcontext.gregs[reg_error] & 2;
    const auto* ip = reinterpret_cast<const uint8_t*>(uc->uc_mcontext.gregs[reg_ip]);
    const uint32_t offset = offset_of(*r, a);
    bool one_byte = false;
    const bool store = write && pure_store(ip, one_byte);
    if (!store) vga_cpu_read(offset);  // the instruction reads: the latches load
    if (opened_count == 0) {
        // The instruction's first fault: the registers it starts from. A
        // byte store writes the byte at the fault and nothing else: one run.
        store_runs = store && !one_byte;
        store_run = 1;
        std::memcpy(store_registers, uc->uc_mcontext.gregs, sizeof store_registers);
    } else if (!store) {
        store_runs = false;  // it reads window bytes too: one run over the read values
    }
    Opened& o = opened[opened_count++];
    o.page = a & ~(page_size - 1);
    o.first = a - reach < o.page || a < reach ? o.page : a - reach;
    o.end = a + reach > o.page + page_size ? o.page + page_size : a + reach;
    if (store && one_byte) {
        o.first = a;
        o.end = a + 1;
    }
    o.stored = write ? a : 0;
    mprotect(reinterpret_cast<void*>(o.page), page_size, PROT_READ | PROT_WRITE);
    auto* bytes = reinterpret_cast<uint8_t*>(o.first);
    for (uintptr_t p = o.first; p < o.end; ++p) {
        const uint8_t v = store_runs ? 0x00 : vga_cpu_peek(offset_of(*r, p));
        pcmem::store_byte(bytes + (p - o.first), v);
        o.before[p - o.first] = v;
    }
    if (!store_runs && opened_count == 2) {
        // The first page was given 00h for a store that reads here too: read values there as well.
        Opened& f = opened[0];
        const Range* fr = range_of(f.page);
        for (uintptr_t p = f.first; fr && p < f.end; ++p) {
            const uint8_t v = vga_cpu_peek(offset_of(*fr, p));
            pcmem::store_byte(reinterpret_cast<uint8_t*>(p), v);
            f.before[p - f.first] = v;
        }
    }
    uc->uc_mcontext.gregs[reg_flags] |= trap_flag;
}

void on_trap(int sig, siginfo_t* info, void* context) {
    if (opened_count == 0) {
        // A trap of the program's own: the action before this handler.
        sigaction(sig, &previous_trap, nullptr);
        raise(sig);
        return;
    }
    auto* uc = static_cast<ucontext_t*>(context);
    (void)info;
    if (store_runs && store_run == 1) {
        // The store's first run is over: its bytes kept, the run again over FFh.
        for (int i = 0; i < opened_count; ++i) {
            Opened& o = opened[i];
            for (uintptr_t p = o.first; p < o.end; ++p) {
                o.first_run[p - o.first] = pcmem::load_byte(reinterpret_cast<const uint8_t*>(p));
                pcmem::store_byte(reinterpret_cast<uint8_t*>(p), 0xFF);
            }
        }
        store_run = 2;
        std::memcpy(uc->uc_mcontext.gregs, store_registers, sizeof store_registers);
        uc->uc_mcontext.gregs[reg_flags] |= trap_flag;
        return;
    }
    uc->uc_mcontext.gregs[reg_flags] &= ~greg_t(trap_flag);
    for (int i = 0; i < opened_count; ++i) {
        Opened& o = opened[i];
        const Range* r = range_of(o.page);
        if (!r) continue;
        for (uintptr_t p = o.first; p < o.end; ++p) {
            const uint8_t now = pcmem::load_byte(reinterpret_cast<const uint8_t*>(p));
            if (store_runs) {
                // Written when either run changed it: over 00h or over FFh.
                const uint8_t first = o.first_run[p - o.first];
                if (first != 0x00 || now != 0xFF) vga_cpu_write(offset_of(*r, p), now != 0xFF ? now : first);
            } else if (now != o.before[p - o.first] || p == o.stored) {
                vga_cpu_write(offset_of(*r, p), now);
            }
        }
        mprotect(reinterpret_cast<void*>(o.page), page_size, PROT_NONE);
    }
    opened_count = 0;
    store_runs = false;
}

}  // namespace

void vga_window_open() {
#if defined(__x86_64__) || defined(__i386__)
    if (open) return;
    uint8_t* base = pcmem::memory_base;
    if (!base) return;
    range_count = 0;
    ranges[range_count++] = Range{reinterpret_cast<uintptr_t>(base) + window_linear, window_linear, window_size};
    // Every segment view (segment k00h at host k << 24) over A0000h-AFFFFh.
    for (unsigned k = 0x91; k <= 0xAF; ++k) {
        if (!far_view_mapped(uint16_t(k << 8))) continue;
        const uint32_t view_linear = k << 12;
        const uint32_t first = view_linear < window_linear ? window_linear : view_linear;
        const uint32_t last = view_linear + 0x10000 < window_linear + window_size ? view_linear + 0x10000
                                                                                 : window_linear + window_size;
        ranges[range_count++] = Range{(uintptr_t(k) << 24) + (first - view_linear), first, last - first};
    }
    install();
    protect(PROT_NONE);
    open = true;
#endif
}

void vga_window_close() {
    if (!open) return;
    open = false;
    // The memory may be a new machine's by now: opening what is open does no harm.
    if (pcmem::memory_base) protect(PROT_READ | PROT_WRITE);
    range_count = 0;
    uninstall();
}
