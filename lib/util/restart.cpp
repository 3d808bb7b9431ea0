// Machine restart through the BIOS restart entry.
#include <cstdlib>

#include "pc.h"
#include "util.h"

void sys_restart() {
    // Nothing is closed or flushed: the machine resets at once.
    pc_far_call(FarPtr{0xFFFF, 0x0000});
    // The far call ends the program; a PC that came back has no restart entry.
    std::abort();
}
