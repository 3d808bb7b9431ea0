// A program built with the kit finds the DOS console there from its first
// statement on, as a DOS program did: the PC boots before main, so that a
// banner printed before the first call of the PC reaches the PC's screen
// (and a headless dump) rather than the raw terminal.
//
// Only when a host can be chosen: QUORVEX_HOST names one, or it is left to
// the automatic choice and a terminal is there. Otherwise (a program run
// without a terminal and without QUORVEX_HOST, say for its --help) the boot
// stays lazy and the first use of the PC says what is missing, as with the
// library alone. The kit's link options keep this file in every program
// (quorvex_dos_early_boot is asked for by name).
#include <cstdlib>
#include <cstring>

#include "terminal.h"
#include "pc.h"

extern "C" {
int quorvex_dos_early_boot = 0;  // 1 once the PC booted before main

// A program that boots its PCs itself (a test runner booting headless PCs)
// defines this (any value) and keeps the lazy boot.
__attribute__((weak)) extern const int quorvex_dos_boot_lazily;
}

namespace {

bool host_chosen() {
    if (&quorvex_dos_boot_lazily != nullptr) return false;
    const char* host = std::getenv("QUORVEX_HOST");
    if (host && *host && std::strcmp(host, "auto") != 0) return true;
    return terminal_available();
}

// After the C++ runtime's own start (iostreams, in its own library), before
// every constructor of default priority: the program's own globals too.
__attribute__((constructor(200))) void boot_before_main() {
    if (!host_chosen()) return;
    quorvex_dos_early_boot = 1;
    pc_clock();  // boots the PC from the QUORVEX_* settings
}

}  // namespace
