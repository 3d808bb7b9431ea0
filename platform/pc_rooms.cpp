// The PC as it is put together: each room installs its services in the
// vector table at boot, in this order (the ROM stubs follow it).
#include "machine.h"
#include "vector_table.h"

void pc_install_rooms() {
    install_bios_video();
    install_bios_disk();
    install_bios_system();
    install_bios_keyboard();
    install_bios_printer();
    install_bios_clock();
    install_dos();
    install_mouse_driver();
}
