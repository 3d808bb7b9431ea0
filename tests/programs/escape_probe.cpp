// A hostile program for the terminal tests: prints escape sequences that
// would set the terminal's title, write its clipboard, wipe its screen and
// make it answer into the shell, then ends as ESCAPE_PROBE_CASE asks:
//   abort     abort() (the crash replay writes the latest console bytes again)
//   printer   the same bytes written by its printer command (LPT1) to its
//             standard error, then a normal end (the printer report)
//             (with ESCAPE_PROBE_THEN=read a read(0) instead of the key,
//             which a standard input from a pipe that stays silent blocks)
//   overflow  a stack overflow by endless recursion
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "pc.h"

namespace {

const char probe[] = "probe:\x1b]0;PWNED-TITLE\x07\x1b]52;c;UFdORUQtQ0xJUA==\x07\x1b[6n\x9b" "6n end of probe\n";

void wait_key() {
    Regs r{};
    r.h.ah = 0x00;
    pc_int86(0x16, &r, &r);
}

// Deep enough to overflow any stack; the volatile array keeps every frame.
int recurse(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < 0) return 0;  // never: the stack ends first
    return recurse(depth + 1) + frame[0];
}

}  // namespace

int main() {
    const char* which = std::getenv("ESCAPE_PROBE_CASE");
    std::string name = which ? which : "abort";
    pc_clock();
    if (name == "abort") {
        std::fputs(probe, stdout);
        std::fflush(stdout);
        std::printf("press a key\n");
        wait_key();
        std::abort();
    }
    if (name == "printer") {
        std::printf("printing\n");
        for (const char* p = "x\n"; *p; ++p) {
            Regs r{};
            r.h.ah = 0x00;
            r.h.al = uint8_t(*p);
            r.x.dx = 0;
            pc_int86(0x17, &r, &r);
        }
        std::printf("press a key\n");
        if (const char* then = std::getenv("ESCAPE_PROBE_THEN"); then && std::strcmp(then, "read") == 0) {
            char c;
            return int(read(0, &c, 1));
        }
        wait_key();
        return 0;
    }
    if (name == "overflow") {
        std::printf("press a key\n");
        wait_key();
        return recurse(0);
    }
    return 2;
}
