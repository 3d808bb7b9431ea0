// The drive check: a sector verify through the disk BIOS, then a test
// directory created and removed through DOS.
#include <cstring>

#include "pc.h"
#include "util.h"

namespace {

// Interrupt 13h function 04h: verify one sector (cylinder 2, sector 1,
// head 0) on the diskette drive; returns the status in AH.
uint8_t verify_sector(uint8_t drive_number) {
    regs.h.ah = 0x04;
    regs.h.al = 1;
    regs.h.ch = 2;
    regs.h.cl = 1;
    regs.h.dh = 0;
    regs.h.dl = drive_number;
    pc_int86(0x13, &regs, &regs);
    return regs.h.ah;
}

// A DOS directory call (39h create, 3Ah remove) with DS:DX pointing to the
// path. Returns true when DOS reports success (carry clear).
bool dos_directory_call(uint8_t function, FarPtr path) {
    SegRegs seg{};
    seg.ds = path.seg;
    regs.h.ah = function;
    regs.x.dx = path.off;
    pc_int86x(0x21, &regs, &regs, &seg);
    return regs.x.cflag == 0;
}

}  // namespace

int16_t drive_check(char* drive) {
    // "A:" and "tmp" fill the 6-byte working path; a longer name would not fit.
    if (std::strlen(drive) > 2) return 1;

    for (char* c = drive; *c != 0; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    const auto drive_number = static_cast<uint8_t>(drive[0] - 'A');

    // The first verify may only report that the disk was changed; the
    // second one counts.
    verify_sector(drive_number);
    const uint8_t status = verify_sector(drive_number);
    if (status != 0) return status;

    char path[6];
    std::strcpy(path, drive);
    std::strcat(path, "tmp");

    // DOS reads the path from the PC's memory.
    const auto length = static_cast<uint16_t>(std::strlen(path) + 1);
    const FarPtr block = pc_alloc(length);
    if (block == FarPtr{0, 0}) return 3;
    for (uint16_t i = 0; i < length; ++i)
        pc_pokeb(block.seg, static_cast<uint16_t>(block.off + i), static_cast<uint8_t>(path[i]));

    int16_t result = 3;
    if (dos_directory_call(0x39, block)) {
        dos_directory_call(0x3A, block);  // its result does not matter
        result = 0;
    }
    pc_free(block);
    return result;
}
