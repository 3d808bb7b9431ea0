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
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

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

// The program's read-only data (string literals among it) made writable, as
// the DOS compilers left literals in the data segment: `strcat("*", ext)`
// writes where it wrote on DOS. Only the program's own segments that are
// neither writable nor code; a page a code segment shares stays as it is.
int unprotect_program_data(struct dl_phdr_info* info, size_t, void*) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& seg = info->dlpi_phdr[i];
        if (seg.p_type != PT_LOAD || (seg.p_flags & (PF_W | PF_X)) || seg.p_memsz == 0) continue;
        uintptr_t start = (info->dlpi_addr + seg.p_vaddr) & ~(page - 1);
        uintptr_t end = (info->dlpi_addr + seg.p_vaddr + seg.p_memsz + page - 1) & ~(page - 1);
        for (int j = 0; j < info->dlpi_phnum; ++j) {
            const ElfW(Phdr)& code = info->dlpi_phdr[j];
            if (code.p_type != PT_LOAD || !(code.p_flags & PF_X)) continue;
            const uintptr_t from = info->dlpi_addr + code.p_vaddr, to = from + code.p_memsz;
            if (from < start + page && to > start) start += page;  // the first page holds code
            if (end > start && from < end && to > end - page) end -= page;  // the last page holds code
        }
        if (end > start) mprotect(reinterpret_cast<void*>(start), end - start, PROT_READ | PROT_WRITE);
    }
    return 1;  // the first object is the program itself: the libraries keep theirs
}

__attribute__((constructor(101))) void writable_literals() { dl_iterate_phdr(unprotect_program_data, nullptr); }

// After the C++ runtime's own start (iostreams, in its own library), before
// every constructor of default priority: the program's own globals too.
__attribute__((constructor(200))) void boot_before_main() {
    if (!host_chosen()) return;
    quorvex_dos_early_boot = 1;
    pc_clock();  // boots the PC from the QUORVEX_* settings
}

}  // namespace
