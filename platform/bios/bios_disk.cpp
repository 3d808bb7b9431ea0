// Disk BIOS, interrupt 13h, for the diskette drives: drive DL (0 = A:) has a
// disk when settings map its letter to a host folder that exists.
#include <sys/stat.h>

#include "machine.h"
#include "vector_table.h"

namespace {

constexpr uint8_t status_ok = 0x00;
constexpr uint8_t status_timeout = 0x80;  // the drive did not answer: no disk

bool drive_ready(Machine& m, uint8_t drive) {
    if (drive > 25) return false;  // fixed disks (80h on) and beyond Z:
    auto it = m.settings.drives.find(char('A' + drive));
    if (it == m.settings.drives.end() || it->second.folder.empty()) return false;
    struct stat st {};
    return stat(it->second.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void answer(Regs& r, uint8_t status) {
    r.h.ah = status;
    set_carry(r, status != 0);
}

}  // namespace

static void bios_disk(Regs& r, SegRegs&) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x00:  // reset drive DL
        answer(r, drive_ready(m, r.h.dl) ? status_ok : status_timeout);
        break;
    case 0x04:  // verify AL sectors at CH cylinder, CL sector, DH head of drive DL
        if (drive_ready(m, r.h.dl)) {
            answer(r, status_ok);  // AL keeps the count: every sector verified
        } else {
            answer(r, status_timeout);
            r.h.al = 0;
        }
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}

void install_bios_disk() { vector_install(0x13, bios_disk); }
