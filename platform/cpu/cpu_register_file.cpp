// The PC's register file, as the 8086 finds it before the program's first
// inline assembly: the program's code segment, its data segment in DS, ES
// and SS with the stack at the top of it, interrupts enabled.
#include "cpu_regs.h"
#include "machine.h"

CpuRegs quorvex_cpu = {
    0, 0, 0, 0,                                                              // AX BX CX DX
    0, 0, 0, 0xFFFE,                                                         // SI DI BP SP
    layout::code_segment, layout::data_segment, layout::data_segment, layout::data_segment,  // CS DS ES SS
    0,                                                                       // IP
    CPU_FLAG_IF | CPU_FLAGS_FIXED,                                           // flags
};
