// The timer's interrupt on the program's thread (see timer_interrupt.h).
#include "timer_interrupt.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <ucontext.h>

#include "interrupt_controller.h"
#include "machine.h"
#include "vector_table.h"

// The bounds of the program's own code (the linker's symbols).
extern "C" char __executable_start;
extern "C" char etext;

namespace {

constexpr long tick_period_ns = 54925439;  // 65536 / 1193182 s
constexpr int64_t most_ticks_at_once = 1092;  // a minute: a longer gap (a clock set) is not made up

std::atomic<Machine*> owner{nullptr};  // ended from whichever thread ends the program
pthread_t program_thread{};
int64_t boot_ms = 0;
int64_t raised = 0;                  // ticks raised since boot
bool was_hooked = false;             // a program routine held 08h or 1Ch at the last poll
std::atomic<bool> in_handler{false};  // IRQ 0 is being served: no second one
std::atomic<int64_t> computed_ns{0};  // processor time the signal counted, not yet given to the host
bool timer_made = false;
timer_t signal_timer{};
bool signal_installed = false;

int tick_signal() { return SIGRTMIN + 6; }

bool on_program_thread() { return owner && pthread_equal(pthread_self(), program_thread); }

bool keyboard_hooked() { return pc_is_program_routine(vector_get(0x09)); }

// Whether vector n may point at a program routine: its segment is the
// program's code segment (the one read that every call of the PC pays).
bool maybe_program(uint8_t n) { return pcmem::read_word(FarPtr{0, uint16_t(n * 4 + 2)}) == layout::code_segment; }

// A program routine holds the timer's vectors, or the keyboard's, whose keys
// must reach it also while the program computes.
bool hooked() {
    if (!maybe_program(0x08) && !maybe_program(0x09) && !maybe_program(0x1C)) return false;
    return pc_is_program_routine(vector_get(0x08)) || pc_is_program_routine(vector_get(0x1C)) ||
           keyboard_hooked();
}

bool signal_delivering = false;  // timer_interrupt_poll runs from the signal

int64_t ticks_since_boot(Machine& m) {
    const int64_t ms = m.host->clock_peek_ms() - boot_ms;
    return ms <= 0 ? 0 : ms * 1193182 / 65536000;
}

// Whether the signal interrupted the program in its own code (so no lock of
// the C library is held), outside the PC.
bool interrupted_in_program(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    const uintptr_t pc = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    const uintptr_t pc = uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#else
    const uintptr_t pc = 0;
    (void)uc;
#endif
    return pc >= uintptr_t(&__executable_start) && pc < uintptr_t(&etext);
}

void on_tick_signal(int, siginfo_t*, void* context) {
    Machine* m = owner.load();
    if (!m) return;  // a signal still on its way when the program ended
    const int saved = errno;
    if (!m->host->waits_in_real_time()) computed_ns.fetch_add(tick_period_ns, std::memory_order_relaxed);
    if (on_program_thread() && !pc_entered_on_this_thread() && interrupted_in_program(context)) {
        signal_delivering = true;
        timer_interrupt_poll();
        signal_delivering = false;
    }
    errno = saved;
}

void start_signal() {
    if (timer_made || !owner) return;
    if (!signal_installed) {
        struct sigaction sa{};
        sa.sa_sigaction = on_tick_signal;
        sa.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&sa.sa_mask);
        if (sigaction(tick_signal(), &sa, nullptr) != 0) return;
        signal_installed = true;
    }
    sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = tick_signal();
    ev._sigev_un._tid = int(gettid());
    // The real clock, or the processor time the program's thread uses where
    // the clock is the program's own.
    const clockid_t clock = owner.load()->host->waits_in_real_time() ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID;
    if (timer_create(clock, &ev, &signal_timer) != 0) return;
    itimerspec period{};
    period.it_interval.tv_nsec = tick_period_ns;
    period.it_value.tv_nsec = tick_period_ns;
    timer_settime(signal_timer, 0, &period, nullptr);
    timer_made = true;
}

}  // namespace

void timer_interrupt_boot(Machine& m) {
    timer_interrupt_end();
    owner = &m;
    program_thread = pthread_self();
    boot_ms = m.host->clock_peek_ms();
    raised = 0;
    was_hooked = false;
    computed_ns.store(0);
}

void timer_interrupt_end() {
    if (timer_made) {
        timer_delete(signal_timer);
        timer_made = false;
    }
    owner = nullptr;
}

void timer_interrupt_vectors_changed() { timer_interrupt_poll(); }

bool timer_interrupt_hooked() { return owner && hooked(); }

void timer_interrupt_unmasked() {
    if (!on_program_thread() || in_handler.load()) return;
    {
        // The lock alone: an entry would raise every tick due first.
        std::lock_guard<PcLock> hold(pc_lock());
        const int64_t due = ticks_since_boot(*owner.load());
        if (was_hooked && due - raised > 1) raised = due - 1;
    }
    timer_interrupt_poll();
}

void timer_interrupt_poll() {
    // Cheap while no handler of the program holds the timer: every call of
    // the PC comes here.
    if (!on_program_thread()) return;
    if (!hooked()) {
        was_hooked = false;
        return;
    }
    if (!irq_enabled(0)) return;
    if (in_handler.exchange(true)) return;  // served now: the tick waits for the handler's end
    Machine& m = *owner.load();
    {
        PcEntry entry(false);
        if (!was_hooked) {
            // Taken now: the ticks count from here, and the signal starts.
            was_hooked = true;
            raised = ticks_since_boot(m);
            start_signal();
        }
        // Whole milliseconds go to the host; the rest waits for the next tick.
        const int64_t ms = computed_ns.load(std::memory_order_relaxed) / 1000000;
        if (ms > 0) {
            computed_ns.fetch_sub(ms * 1000000, std::memory_order_relaxed);
            m.host->program_computed(ms);
        }
        const int64_t due = ticks_since_boot(m);
        if (due - raised > most_ticks_at_once) raised = due - most_ticks_at_once;
        while (raised < due && irq_enabled(0) && owner) {
            ++raised;
            Regs r{};
            r.x.flags = 0x0202;
            SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
            vector_raise(0x08, r, s);
        }
        // A program that takes the keyboard's interrupt and computes without
        // calling the PC gets its keys here, as the keyboard raised 09h.
        if (signal_delivering && keyboard_hooked() && irq_enabled(1)) interrupt_point(false);
    }
    in_handler.store(false);
}
