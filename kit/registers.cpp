// Registers and interrupts: the DOS compilers' REGS and SREGS are the PC's
// register blocks, and int86 and its relatives go to pc_int86.
#include <cstddef>

#include "cpu_interrupt.h"
#include "machine.h"
#include "pc.h"
#include "weak.h"

#include "dos.h"

static_assert(sizeof(union REGS) == sizeof(Regs) && offsetof(WORDREGS, cflag) == offsetof(WordRegs, cflag) &&
                  offsetof(WORDREGS, flags) == offsetof(WordRegs, flags) &&
                  offsetof(BYTEREGS, dh) == offsetof(ByteRegs, dh),
              "the DOS register block is the PC's");
static_assert(sizeof(struct SREGS) == sizeof(SegRegs) && offsetof(SREGS, ds) == offsetof(SegRegs, ds),
              "the DOS segment registers are the PC's");

namespace {

Regs to_pc(const union REGS* r) {
    Regs out;
    static_assert(sizeof out == sizeof *r);
    __builtin_memcpy(&out, r, sizeof out);
    return out;
}

void from_pc(const Regs& r, union REGS* out) { __builtin_memcpy(out, &r, sizeof r); }

}  // namespace

namespace {

int call(int intno, union REGS* inregs, union REGS* outregs) {
    Regs cpu = to_pc(inregs);
    pc_int86(intno, &cpu, &cpu);
    from_pc(cpu, outregs);
    return outregs->x.ax;
}

int call_x(int intno, union REGS* inregs, union REGS* outregs, struct SREGS* segregs) {
    Regs cpu = to_pc(inregs);
    SegRegs seg{segregs->es, segregs->cs, segregs->ss, segregs->ds};
    pc_int86x(intno, &cpu, &cpu, &seg);
    from_pc(cpu, outregs);
    segregs->es = seg.es;
    segregs->ds = seg.ds;
    return outregs->x.ax;
}

}  // namespace

QUORVEX_DOS_WEAK int int86(int intno, union REGS* inregs, union REGS* outregs) {
    return call(intno, inregs, outregs);
}

QUORVEX_DOS_WEAK int int86x(int intno, union REGS* inregs, union REGS* outregs, struct SREGS* segregs) {
    return call_x(intno, inregs, outregs, segregs);
}

QUORVEX_DOS_WEAK int intdos(union REGS* inregs, union REGS* outregs) { return call(0x21, inregs, outregs); }

QUORVEX_DOS_WEAK int intdosx(union REGS* inregs, union REGS* outregs, struct SREGS* segregs) {
    return call_x(0x21, inregs, outregs, segregs);
}

QUORVEX_DOS_WEAK void segread(struct SREGS* segp) {
    segp->cs = quorvex_cpu.cs;
    segp->ds = quorvex_cpu.ds;
    segp->es = quorvex_cpu.es;
    segp->ss = quorvex_cpu.ss;
}

QUORVEX_DOS_WEAK void geninterrupt(int intno) { cpu_raise_interrupt(uint8_t(intno), quorvex_cpu); }
