// Memory faults at the addresses of the PC's memory and of far constants.
// Before the machine has booted, a program's first store or load through
// MK_FP (a constant now, which calls nothing) or a far constant meets no
// mapping: that first touch boots the machine, as MK_FP's first use did when
// it was a call, and the access runs again. After the boot, a segment view
// or the copy of the BIOS data area is made at its first touch (see
// far_views.h) and the access runs again; a far constant that reaches no
// PC memory is explained on standard error, and the program
// ends by the signal as it would have without this handler: the handler puts
// back what was installed before it and returns, so the faulting access runs
// again and meets that handler (or the default action).
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "crash_report.h"
#include "dos_console_output.h"
#include "far_views.h"
#include "inert_text.h"
#include "machine.h"
#include "memory_map.h"

// Referenced by dos.h from every unit that includes it, so that a program
// that reaches the PC only through far pointers still links this file.
extern "C" {
extern const char quorvex_dos_first_touch;
const char quorvex_dos_first_touch = 0;
}

namespace {

struct sigaction previous_segv, previous_bus;
bool watching = false;
volatile sig_atomic_t booting_on_fault = 0;

// An address the booted machine maps: its memory, a segment view's range,
// or the copy of the BIOS data area.
bool pc_address(uintptr_t a) {
    if (a >= MemoryMap::fixed_base && a < MemoryMap::fixed_base + MemoryMap::size + MemoryMap::mirror_size) return true;
    if (a > 0xFFFFFFFFu) return false;
    if (a >= 0x400000 && a < 0x401000) return true;
    return (a >> 24) != 0 && (a & 0xFFFFFF) < 0x10000;
}

// The address the program used. Under AddressSanitizer on x86-64 the
// access first reads its shadow byte at (address >> 3) + 7FFF8000h, and for
// the range a far constant gives that byte lies in the unmapped shadow gap:
// the fault names the shadow byte, which gives the address back.
uintptr_t program_address(uintptr_t fault) {
#if defined(__SANITIZE_ADDRESS__) && defined(__x86_64__)
    constexpr uintptr_t shadow_offset = 0x7fff8000;
    if (fault >= shadow_offset && ((fault - shadow_offset) << 3) <= 0xFFFFFFFFu) return (fault - shadow_offset) << 3;
#endif
    return fault;
}

void on_fault(int sig, siginfo_t* info, void*) {
    const bool fault = info && info->si_code > 0;
    const uintptr_t addr = fault ? program_address(reinterpret_cast<uintptr_t>(info->si_addr)) : 0;
    if (fault && !booting_on_fault && current_machine == nullptr && pc_address(addr)) {
        // The first touch: the machine boots on the program's thread, which
        // was in the program's own code (a store or load), so no lock of
        // its own is held. (The boot is no async-signal-safe work; it is
        // safe here because nothing it uses was interrupted. A program that
        // touches the PC's memory first through a C library routine, a
        // memset into MK_FP(0xB800, 0), boots the same way.) The fault signal is let through meanwhile, so a
        // fault while booting reaches the handlers as any other.
        booting_on_fault = 1;
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        machine();
        booting_on_fault = 0;
        return;  // the access runs again
    }
    // A view or the copy of the BIOS data area the program touches for the
    // first time is made now, and the access runs again.
    if (far_fault_first_touch(sig, info)) return;
    if (fault) {
        char text[400];
        size_t n = far_fault_explain(addr, text, sizeof text);
        if (n > 0) write_all(console_real_fd(2), text, n);
    }
    sigaction(sig, sig == SIGSEGV ? &previous_segv : &previous_bus, nullptr);
    watching = false;
    if (!fault) raise(sig);  // sent, not a fault: it does not come again by itself
}

}  // namespace

bool far_fault_first_touch(int sig, const siginfo_t* info) {
    if ((sig != SIGSEGV && sig != SIGBUS) || !info || info->si_code <= 0 || current_machine == nullptr) return false;
    return far_view_touch(program_address(reinterpret_cast<uintptr_t>(info->si_addr)));
}

namespace {

__attribute__((constructor)) void watch_from_the_start() { far_fault_watch(); }

}  // namespace

void far_fault_watch() {
    if (watching) return;
    watching = true;
    // On the alternate stack, as every crash handler here: a stack overflow
    // passes through this handler on its way to the next one.
    crash_stack_prepare();
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fault;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGSEGV, &sa, &previous_segv);
    sigaction(SIGBUS, &sa, &previous_bus);
}
