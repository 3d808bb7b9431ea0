// The C-linkage entries of the PC's functions. A C program's declarations
// in pc.h are bound to these names (quorvex_<name>); each calls the C++
// function of the same name.
#include "pc.h"

// pc.h
extern "C" uint16_t quorvex_pc_int86(int number, const Regs* in, Regs* out) { return pc_int86(number, in, out); }
extern "C" uint16_t quorvex_pc_int86x(int number, const Regs* in, Regs* out, SegRegs* seg) { return pc_int86x(number, in, out, seg); }
extern "C" uint8_t quorvex_pc_peekb(uint16_t seg, uint16_t off) { return pc_peekb(seg, off); }
extern "C" void quorvex_pc_pokeb(uint16_t seg, uint16_t off, uint8_t value) { pc_pokeb(seg, off, value); }
extern "C" uint16_t quorvex_pc_peekw(uint16_t seg, uint16_t off) { return pc_peekw(seg, off); }
extern "C" void quorvex_pc_pokew(uint16_t seg, uint16_t off, uint16_t value) { pc_pokew(seg, off, value); }
extern "C" uint8_t* quorvex_pc_memory_base() { return pc_memory_base(); }
extern "C" uint8_t quorvex_pc_inportb(uint16_t port) { return pc_inportb(port); }
extern "C" void quorvex_pc_outportb(uint16_t port, uint8_t value) { pc_outportb(port, value); }
extern "C" PcTime quorvex_pc_clock() { return pc_clock(); }
extern "C" int64_t quorvex_pc_timer_ticks() { return pc_timer_ticks(); }
extern "C" FarPtr quorvex_pc_code_address(PcRoutine routine) { return pc_code_address(routine); }
extern "C" void quorvex_pc_far_call(FarPtr target) { pc_far_call(target); }
extern "C" FarPtr quorvex_pc_alloc(uint32_t bytes) { return pc_alloc(bytes); }
extern "C" void quorvex_pc_free(FarPtr block) { pc_free(block); }
