// Interrupt vectors and handlers for DOS programs: getvect/setvect over the
// PC's vector table, the frame of an interrupt function that names its
// registers, _chain_intr, disable/enable and keep.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "headless.h"
#include "interrupt_controller.h"
#include "machine.h"
#include "timer_interrupt.h"
#include "vector_table.h"
#include "weak.h"

#include "dos.h"

namespace {

// --- The pseudo-registers around a handler. ---

// An interrupt saves the interrupted code's registers and the handler starts
// with them; the pseudo-registers are this kit's registers, so they are
// saved, loaded from the frame, and given back at the handler's end.
constexpr int most_nested = 32;
thread_local CpuRegs saved_regs[most_nested];
thread_local int saved_depth = 0;

void enter_handler(CpuRegs& f) {
    if (saved_depth < most_nested) saved_regs[saved_depth] = quorvex_cpu;
    ++saved_depth;
    quorvex_cpu.ax = f.ax;
    quorvex_cpu.bx = f.bx;
    quorvex_cpu.cx = f.cx;
    quorvex_cpu.dx = f.dx;
    quorvex_cpu.si = f.si;
    quorvex_cpu.di = f.di;
    quorvex_cpu.bp = f.bp;
    quorvex_cpu.ds = f.ds;
    quorvex_cpu.es = f.es;
    quorvex_cpu.flags = f.flags;
}

void leave_handler(CpuRegs&) {
    --saved_depth;
    if (saved_depth < most_nested) quorvex_cpu = saved_regs[saved_depth];
}

void hooks_once() {
    static bool set = false;
    if (set) return;
    vector_set_program_hooks(ProgramInterruptHooks{enter_handler, leave_handler});
    set = true;
}

// --- Far addresses as callable pointers. ---

// Runs what lies at `at` as a far call to an interrupt handler (PUSHF, CALL
// FAR): with the pseudo-registers, the segments of the interrupt under way
// (or the program's own), and what comes back in the pseudo-registers.
void call_far(FarPtr at) {
    CpuRegs c = quorvex_cpu;
    c.flags = uint16_t(c.flags | 0x0002);
    c.cs = layout::code_segment;
    c.ds = c.es = c.ss = layout::data_segment;
    if (const CpuRegs* f = interrupt_frame_current()) {
        c.ds = f->ds;
        c.es = f->es;
    }
    pc_run_at(at, c);
    quorvex_cpu.ax = c.ax;
    quorvex_cpu.bx = c.bx;
    quorvex_cpu.cx = c.cx;
    quorvex_cpu.dx = c.dx;
    quorvex_cpu.si = c.si;
    quorvex_cpu.di = c.di;
    quorvex_cpu.flags = c.flags;
}

// One callable pointer for each of the PC's services, and a few for other
// addresses a vector held (an address where nothing of the program lies).
constexpr int service_pointers = 64;
constexpr int other_pointers = 32;
FarPtr others[other_pointers];
int others_used = 0;

template <int K>
void service_pointer(...) {
    call_far(vector_service_address(K));
}
template <int K>
void other_pointer(...) {
    call_far(others[K]);
}

template <int... K>
constexpr std::array<quorvex_isr, sizeof...(K)> service_table(std::integer_sequence<int, K...>) {
    return {&service_pointer<K>...};
}
template <int... K>
constexpr std::array<quorvex_isr, sizeof...(K)> other_table(std::integer_sequence<int, K...>) {
    return {&other_pointer<K>...};
}
constexpr auto services = service_table(std::make_integer_sequence<int, service_pointers>{});
constexpr auto other_addresses = other_table(std::make_integer_sequence<int, other_pointers>{});

quorvex_isr pointer_to(FarPtr at) {
    if (at == FarPtr{0, 0}) return nullptr;
    if (PcRoutine r = code_routine_at(at)) return reinterpret_cast<quorvex_isr>(r);
    const int k = vector_service_at(at);
    if (k >= 0 && k < service_pointers) return services[size_t(k)];
    for (int i = 0; i < others_used; ++i)
        if (others[i] == at) return other_addresses[size_t(i)];
    // Past the last pointer the oldest address is given up.
    const int i = others_used < other_pointers ? others_used++ : 0;
    others[i] = at;
    return other_addresses[size_t(i)];
}

FarPtr address_of(quorvex_isr handler) {
    if (!handler) return FarPtr{0, 0};
    for (int k = 0; k < service_pointers; ++k)
        if (services[size_t(k)] == handler) return vector_service_address(k);
    for (int i = 0; i < others_used; ++i)
        if (other_addresses[size_t(i)] == handler) return others[i];
    return pc_code_address(reinterpret_cast<PcRoutine>(handler));
}

// --- The frame of a handler that names its registers. ---

struct Binding {
    quorvex_frame_var* vars;
    unsigned count;
    int order;
    CpuRegs* frame;
};
thread_local Binding bindings[most_nested];
thread_local int bindings_used = 0;

uint16_t* field(CpuRegs& f, int order, unsigned i) {
    static constexpr size_t turbo[] = {
        offsetof(CpuRegs, bp), offsetof(CpuRegs, di), offsetof(CpuRegs, si), offsetof(CpuRegs, ds),
        offsetof(CpuRegs, es), offsetof(CpuRegs, dx), offsetof(CpuRegs, cx), offsetof(CpuRegs, bx),
        offsetof(CpuRegs, ax), offsetof(CpuRegs, ip), offsetof(CpuRegs, cs), offsetof(CpuRegs, flags)};
    static constexpr size_t msc[] = {
        offsetof(CpuRegs, es), offsetof(CpuRegs, ds), offsetof(CpuRegs, di), offsetof(CpuRegs, si),
        offsetof(CpuRegs, bp), offsetof(CpuRegs, sp), offsetof(CpuRegs, bx), offsetof(CpuRegs, dx),
        offsetof(CpuRegs, cx), offsetof(CpuRegs, ax), offsetof(CpuRegs, ip), offsetof(CpuRegs, cs),
        offsetof(CpuRegs, flags)};
    const size_t* table = order == 1 ? msc : turbo;
    const unsigned n = order == 1 ? 13 : 12;
    if (i >= n) return nullptr;
    return reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(&f) + table[i]);
}

void load(const quorvex_frame_var& v, uint16_t value) {
    unsigned char bytes[8] = {uint8_t(value), uint8_t(value >> 8)};
    __builtin_memcpy(v.at, bytes, v.size < sizeof bytes ? v.size : sizeof bytes);
}

uint16_t stored(const quorvex_frame_var& v) {
    unsigned char bytes[2] = {};
    __builtin_memcpy(bytes, v.at, v.size < 2 ? v.size : 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void write_back(const Binding& b) {
    for (unsigned i = 0; i < b.count; ++i)
        if (uint16_t* f = field(*b.frame, b.order, i)) *f = stored(b.vars[i]);
}

}  // namespace

extern "C" struct quorvex_frame_binding quorvex_frame_bind(int order, struct quorvex_frame_var* vars,
                                                            unsigned count) {
    CpuRegs* frame = interrupt_frame_current();
    if (!frame || bindings_used == most_nested) return quorvex_frame_binding{0};  // called as a plain function
    for (unsigned i = 0; i < count; ++i)
        if (const uint16_t* f = field(*frame, order, i)) load(vars[i], *f);
    bindings[bindings_used++] = Binding{vars, count, order, frame};
    return quorvex_frame_binding{1};
}

extern "C" void quorvex_frame_unbind(struct quorvex_frame_binding* binding) {
    if (!binding->bound || bindings_used == 0) return;
    write_back(bindings[--bindings_used]);
    binding->bound = 0;
}

QUORVEX_DOS_WEAK quorvex_isr getvect(int intno) {
    PcEntry entry(false);
    return pointer_to(vector_get(uint8_t(intno)));
}

QUORVEX_DOS_WEAK void quorvex_setvect(int intno, quorvex_isr handler) {
    PcEntry entry(false);
    hooks_once();
    vector_set(uint8_t(intno), address_of(handler));
    timer_interrupt_vectors_changed();
}

QUORVEX_DOS_WEAK void quorvex_chain_intr(quorvex_isr target) {
    CpuRegs* frame = interrupt_frame_current();
    if (!frame) {
        if (target) target();
        return;
    }
    // The registers as the handler left them in its parameters go on.
    if (bindings_used > 0 && bindings[bindings_used - 1].frame == frame) write_back(bindings[--bindings_used]);
    pc_run_at(address_of(target), *frame);
    interrupt_frame_leave();
}

QUORVEX_DOS_WEAK void disable(void) { cpu_set_interrupts(false); }
QUORVEX_DOS_WEAK void enable(void) { cpu_set_interrupts(true); }
QUORVEX_DOS_WEAK void _disable(void) { cpu_set_interrupts(false); }
QUORVEX_DOS_WEAK void _enable(void) { cpu_set_interrupts(true); }

QUORVEX_DOS_WEAK void keep(unsigned char status, unsigned) {
    Machine& m = machine();
    std::fflush(stdout);
    std::fprintf(stderr,
                 "quorvex: the program stays resident (keep): its interrupt handlers run until %s\n",
                 m.host->unwatched() ? "the script has run out" : "the PC is ended");
    auto* headless = dynamic_cast<HeadlessHost*>(m.host.get());
    // Each round is an interrupt point: keys raise 09h, the timer 08h.
    for (;;) {
        if (headless && headless->script_done()) break;
        PcEntry entry(false);
        timed_wait(m, 55, "a resident program (keep)");
    }
    std::exit(status);
}

QUORVEX_DOS_WEAK void _dos_keep(unsigned status, unsigned size) { keep((unsigned char)status, size); }
