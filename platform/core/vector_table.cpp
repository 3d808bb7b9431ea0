// The interrupt vector table (see vector_table.h): the vectors are the PC's
// memory at 0000:0000, the services and their ROM stubs are kept here.
#include "vector_table.h"

#include <array>
#include <csetjmp>

#include "machine.h"

namespace {

// The ROM stubs: one IRET a service, 16 bytes apart, from F000:E000 on.
constexpr uint16_t rom_segment = 0xF000;
constexpr uint16_t stub_first = 0xE000;
constexpr uint16_t stub_size = 0x10;
constexpr int max_services = 64;
constexpr uint8_t iret = 0xCF;

// The same services are installed in the same order at every boot, so the
// list outlives a reboot and a service keeps its stub.
std::array<PcService, max_services> services{};
int service_count = 0;

// What the rooms left at boot.
std::array<FarPtr, 256> booted{};

ProgramInterruptHooks hooks{};

// The program's interrupt functions running on this thread, innermost first.
struct ActiveFrame {
    CpuRegs* regs;
    std::jmp_buf leave;
    ActiveFrame* outer;
};
thread_local ActiveFrame* active = nullptr;

FarPtr vector_at(uint8_t n) { return FarPtr{0, uint16_t(n * 4)}; }

}  // namespace

void vector_install(uint8_t n, PcService service) {
    int k = 0;
    while (k < service_count && services[size_t(k)] != service) ++k;
    if (k == service_count) {
        if (service_count == max_services) std::abort();  // more services than stubs: a fault of the PC's build
        services[size_t(service_count++)] = service;
    }
    const FarPtr stub = vector_service_address(k);
    pcmem::load_rom(pc_linear(stub), &iret, 1);
    vector_set(n, stub);
}

FarPtr vector_get(uint8_t n) {
    const FarPtr at = vector_at(n);
    return FarPtr{pcmem::read_word(FarPtr{0, uint16_t(at.off + 2)}), pcmem::read_word(at)};
}

void vector_set(uint8_t n, FarPtr to) {
    const FarPtr at = vector_at(n);
    pcmem::write_word(at, to.off);
    pcmem::write_word(FarPtr{0, uint16_t(at.off + 2)}, to.seg);
}

int vector_service_at(FarPtr at) {
    const uint32_t linear = pc_linear(at);
    const uint32_t first = uint32_t(rom_segment) << 4 | stub_first;
    if (linear < first || (linear - first) % stub_size != 0) return -1;
    const uint32_t k = (linear - first) / stub_size;
    return k < uint32_t(service_count) ? int(k) : -1;
}

FarPtr vector_service_address(int k) { return FarPtr{rom_segment, uint16_t(stub_first + k * stub_size)}; }

int vector_service_count() { return service_count; }

void vector_set_program_hooks(ProgramInterruptHooks h) { hooks = h; }

CpuRegs* interrupt_frame_current() { return active ? active->regs : nullptr; }

void interrupt_frame_leave() {
    if (!active) std::abort();  // only a running interrupt function leaves
    std::longjmp(active->leave, 1);
}

bool pc_is_program_routine(FarPtr at) { return code_routine_at(at) != nullptr; }

void pc_call_program_routine(FarPtr at, CpuRegs& r) {
    const PcRoutine routine = code_routine_at(at);
    if (!routine) return;
    ActiveFrame frame{&r, {}, active};
    active = &frame;
    if (hooks.enter) hooks.enter(r);
    if (setjmp(frame.leave) == 0) {
        // The frame goes in Turbo C's order; a handler that names its
        // registers reads and writes them through the frame (dos.h).
        reinterpret_cast<ProgramInterrupt>(reinterpret_cast<void*>(routine))(
            r.bp, r.di, r.si, r.ds, r.es, r.dx, r.cx, r.bx, r.ax, r.ip, r.cs, r.flags, 0);
    }
    active = frame.outer;
    if (hooks.leave) hooks.leave(r);
}

namespace {

void run_service(int k, CpuRegs& c) {
    Regs r{};
    r.x.ax = c.ax;
    r.x.bx = c.bx;
    r.x.cx = c.cx;
    r.x.dx = c.dx;
    r.x.si = c.si;
    r.x.di = c.di;
    r.x.flags = c.flags;
    r.x.cflag = c.flags & PC_FLAG_CARRY;
    SegRegs s{c.es, c.cs, c.ss, c.ds};
    services[size_t(k)](r, s);
    c.ax = r.x.ax;
    c.bx = r.x.bx;
    c.cx = r.x.cx;
    c.dx = r.x.dx;
    c.si = r.x.si;
    c.di = r.x.di;
    c.flags = uint16_t((r.x.flags & ~PC_FLAG_CARRY) | (r.x.cflag ? PC_FLAG_CARRY : 0));
    c.es = s.es;
    c.ds = s.ds;
}

}  // namespace

void pc_run_at(FarPtr at, CpuRegs& r) {
    machine();
    PcEntry entry(false);
    const int k = vector_service_at(at);
    if (k >= 0) {
        run_service(k, r);
        return;
    }
    pc_call_program_routine(at, r);
}

void pc_raise_interrupt(uint8_t n, CpuRegs& r) {
    machine();
    pc_run_at(vector_get(n), r);
}

void vector_raise(uint8_t n, Regs& r, SegRegs& s, uint16_t bp) {
    const FarPtr at = vector_get(n);
    const int k = vector_service_at(at);
    if (k >= 0) {
        // The PC's own service takes the blocks as they are, cflag included.
        services[size_t(k)](r, s);
        return;
    }
    if (!pc_is_program_routine(at)) return;  // an empty vector: nothing runs
    CpuRegs c{r.x.ax, r.x.bx, r.x.cx, r.x.dx, r.x.si, r.x.di, bp, 0, s.cs, s.ds, s.es, s.ss, 0, r.x.flags};
    pc_call_program_routine(at, c);
    r.x.ax = c.ax;
    r.x.bx = c.bx;
    r.x.cx = c.cx;
    r.x.dx = c.dx;
    r.x.si = c.si;
    r.x.di = c.di;
    r.x.flags = c.flags;
    r.x.cflag = c.flags & PC_FLAG_CARRY;
    s.ds = c.ds;
    s.es = c.es;
}

void vectors_boot() {
    for (int n = 0; n < 256; ++n) vector_set(uint8_t(n), FarPtr{0, 0});
}

void vectors_booted() {
    for (int n = 0; n < 256; ++n) booted[size_t(n)] = vector_get(uint8_t(n));
}

void vectors_restore_dos() {
    for (int n = 0x22; n <= 0x24; ++n) vector_set(uint8_t(n), booted[size_t(n)]);
}

void vectors_restore_all() {
    for (int n = 0; n < 256; ++n) vector_set(uint8_t(n), booted[size_t(n)]);
}
