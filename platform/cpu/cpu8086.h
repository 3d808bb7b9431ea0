// The PC's 8086: an interpreter of the 8086/80186 integer instruction set
// (with the 80286's real-mode forms that cost nothing) over the register
// file (cpu_regs.h), the 1 MiB memory through the segment registers, the
// stack at SS:SP and the I/O ports. It runs either an inline-assembly block
// of the program (its code bytes in host memory, its C variables bound by
// number) or code that lies in the PC's memory at CS:IP.
//
// Flags are set as Intel documents them for the 8086. Where Intel leaves a
// flag undefined this CPU sets it one fixed way: AF cleared after the logical
// instructions, shifts, AAM and AAD; after MUL and IMUL, SF, ZF and PF follow
// the low half of the result and AF is cleared; after DAA and DAS OF is
// cleared; after AAA and AAS, SF, ZF and PF follow AL; DIV and IDIV leave
// every flag. Shift and rotate counts are taken modulo 32, as the 80186 does.
#pragma once

#include <cstdint>

#include "cpu_regs.h"

// A C variable an inline-assembly block names: its host address and size. A
// memory operand of the block that names binding k reaches bytes
// [host, host + size) with its effective address as the offset; an access
// outside them stops the block (CpuStop::fault) rather than reaching other
// host memory.
struct CpuBinding {
    void* host;     // the variable
    uint32_t size;  // its size in bytes
    const char* refused = nullptr;  // when set, every access stops the block with this reason
};

// The prefix byte by which an assembled block marks what the 8086 has no
// encoding for: followed by a binding number (0-253), the next instruction's
// memory operand lies in that binding; followed by FFh and a 16-bit word,
// the block stops and hands the word back (a jump to a label outside the
// block). On an 8086 F1h is an unused prefix; in code from the PC's memory
// it is an invalid instruction.
inline constexpr uint8_t cpu_block_prefix = 0xF1;
inline constexpr uint8_t cpu_block_exit = 0xFF;
inline constexpr uint32_t cpu_max_bindings = 254;

// Why a run stopped.
enum class CpuStop : uint8_t {
    end,       // the block ran past its last instruction
    exit,      // the block jumped out (CpuResult::code says where)
    halt,      // HLT in code from the PC's memory
    budget,    // the instruction budget ran out
    fault,     // an instruction that cannot run (CpuResult::fault says which)
};

// What a run did.
struct CpuResult {
    CpuStop stop = CpuStop::end;
    uint16_t code = 0;           // the exit's word (CpuStop::exit)
    uint64_t executed = 0;       // instructions run
    const char* fault = nullptr; // CpuStop::fault: what could not run
    uint16_t fault_ip = 0;       // CpuStop::fault: where it lay (offset in the block or in CS)
};

// An inline-assembly block: its code bytes (followed by at least 8 bytes of
// padding the decoder may read) and the C variables it names.
struct CpuBlock {
    const uint8_t* code = nullptr;
    uint32_t size = 0;                  // the instructions, without the padding
    const CpuBinding* bindings = nullptr;
    uint32_t binding_count = 0;
};

// Runs a block from offset regs.ip until it ends, jumps out or faults; the
// registers, the flags and the stack are regs' and stay there for the next
// block. Far jumps, far calls and far returns fault (the block's code has no
// address in the PC). Every 65536 instructions the PC's time may pass
// (cpu_time_passes), so a loop that polls the tick count ends; HLT waits for
// the next tick (cpu_halt).
CpuResult cpu_run_block(CpuRegs& regs, const CpuBlock& block);

// Runs code in the PC's memory from regs.cs:regs.ip until HLT, a fault, or
// `budget` instructions.
CpuResult cpu_run_memory(CpuRegs& regs, uint64_t budget);
