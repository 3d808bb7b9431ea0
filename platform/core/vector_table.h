// The interrupt vector table at 0000:0000: 256 far pointers, one per
// interrupt, in the PC's own memory, so a program's pokes, int 21h 25h/35h
// and getvect/setvect all read and change the same table. Each room of the
// PC (bios/, dos/, devices/) installs its services at boot; a vector then
// points at a ROM stub in segment F000h that belongs to that service alone.
// A vector may also point at a routine of the program (a slot in the code
// segment, see far_call.cpp): raising the interrupt then calls the
// program's interrupt function with the registers as its frame.
#pragma once

#include <cstdint>

#include "cpu_regs.h"
#include "pc.h"

// A service of the PC's own, as the rooms write them: the registers come in
// and the results go back in the same blocks.
using PcService = void (*)(Regs& r, SegRegs& s);

// Installs `service` at vector n (at boot, by the room that owns it): it gets
// a stub of its own in the ROM (an IRET, as a program that looks finds) and
// the vector points there. Installing the same service again reuses its stub.
void vector_install(uint8_t n, PcService service);

// The far pointer vector n holds now.
FarPtr vector_get(uint8_t n);
// Points vector n at `at`.
void vector_set(uint8_t n, FarPtr at);

// The ROM stub of the PC's own service that `at` points at: its index
// (0, 1, ...), or -1 when `at` is no service's stub.
int vector_service_at(FarPtr at);
// The stub address of service index k (as vector_service_at gave it).
FarPtr vector_service_address(int k);
// The number of services installed so far.
int vector_service_count();

// Raises interrupt n as the INT instruction does for code running on the
// PC's CPU: the service or the program's interrupt function the vector
// points at runs with these registers (AX..DI, BP, DS, ES, FLAGS) and
// leaves its results in them. An empty vector (0000:0000, or an address
// where nothing lies) leaves them unchanged.
void pc_raise_interrupt(uint8_t n, CpuRegs& r);

// Runs what lies at far address `at` as an interrupt does (a service's stub
// or a program's interrupt function) with registers r; nothing when nothing
// lies there. What a saved old vector runs when the program calls it.
void pc_run_at(FarPtr at, CpuRegs& r);

// True when `at` is a routine of the program (a slot in the code segment
// that holds one), which pc_call_program_routine can enter.
bool pc_is_program_routine(FarPtr at);
// Calls the program's routine at `at` as an interrupt function, with r as
// its register frame; its writes to the frame come back in r. Nothing when
// no routine lies there.
void pc_call_program_routine(FarPtr at, CpuRegs& r);

// The interrupt call of pc_int86: raises n with the word registers and the
// segment registers of a call (and BP, which a program's handler finds in
// its frame); cflag follows the carry the target left.
void vector_raise(uint8_t n, Regs& r, SegRegs& s, uint16_t bp = 0);

// The frame of the program's interrupt function running on this thread (the
// innermost), or nullptr outside one.
CpuRegs* interrupt_frame_current();

// How a program's interrupt function is entered: it is called as a function
// of thirteen unsigned arguments (the frame in Turbo C's order: BP DI SI DS
// ES DX CX BX AX IP CS FLAGS, and 0), which a handler declared with fewer or
// none ignores.
using ProgramInterrupt = void (*)(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned,
                                  unsigned, unsigned, unsigned, unsigned, unsigned, unsigned);

// At boot: the table is emptied (every vector 0000:0000) before the rooms
// install their services. vectors_booted() keeps what the rooms left, which
// vectors_restore_dos() and vectors_restore_all() bring back.
void vectors_boot();
void vectors_booted();
// The program ends: 22h-24h come back as DOS keeps them for its parent.
void vectors_restore_dos();
// The PC ends: every vector comes back as the PC installed it.
void vectors_restore_all();

// Each room's installer, called once at every boot (platform/pc_rooms.cpp).
void pc_install_rooms();

// The routine of the program whose code-segment slot `at` is, or nullptr
// (far_call.cpp keeps the slots).
PcRoutine code_routine_at(FarPtr at);

// What the PC does around a program's interrupt function, set once by the
// DOS kit: `enter` gets the frame before the function runs (the kit saves
// its pseudo-registers and loads them from the frame, as the CPU's
// registers are the interrupted code's at an interrupt's entry), `leave`
// after it (the kit gives its pseudo-registers back).
struct ProgramInterruptHooks {
    void (*enter)(CpuRegs& frame);
    void (*leave)(CpuRegs& frame);
};
void vector_set_program_hooks(ProgramInterruptHooks hooks);

// Leaves the program's interrupt function that runs now on this thread at
// once (MS C's _chain_intr, once the chained target has run): the call that
// entered it returns with the frame as it stands. Only inside one.
[[noreturn]] void interrupt_frame_leave();
