// A program for the console tests: writes to standard output and standard
// error in the ways C and C++ programs do, with the PC running, and ends in
// the way CONSOLE_WRITER_CASE asks for:
//   text       every kind of write, control characters, then reads the cursor
//   scroll     30 numbered lines, more than the screen holds
//   after      a line written after the PC has shut down (an atexit handler)
//   abort      a line on each of standard output and error, the PC shows them, abort()
//   terminate  an exception nobody catches
//   wait       a line, then a wait for a key the script does not have
//   restart    a line, then a far call to the BIOS restart entry
//   printer    a line, then a byte to LPT1
//   overflow   (sanitizer builds) a line, then a read of a freed heap block
//   undefined  (sanitizer builds) a line, then a signed overflow
//   spin       a line, a wait for a key, lines and a line's start, computing
//              without calling the PC, the line's end, a wait
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "pc.h"

namespace {

void write_raw(const char* text) {
    ssize_t ignored = write(1, text, std::strlen(text));
    (void)ignored;
}

// The cursor as int 10h function 03h reports it (row, column).
std::pair<int, int> cursor() {
    Regs r{};
    r.h.ah = 0x03;
    pc_int86(0x10, &r, &r);
    return {r.h.dh, r.h.dl};
}

void wait_key() {
    Regs r{};
    r.h.ah = 0x00;
    pc_int86(0x16, &r, &r);
}

void after_exit() { std::printf("written after the end\n"); }

}  // namespace

int main() {
    const char* which = std::getenv("CONSOLE_WRITER_CASE");
    std::string name = which ? which : "text";
    if (name == "after") std::atexit(after_exit);  // before the PC boots: runs after its end
    pc_clock();  // boots the PC: from here on fds 1 and 2 are its console

    if (name == "text") {
        std::printf("printf");                   // no newline, no fflush
        auto [row, col] = cursor();              // the PC sees the text at once
        std::puts(" puts");
        std::cout << "cout " << 42 << std::endl;
        write_raw("write(1)\n");
        std::fprintf(stderr, "stderr\n");
        std::printf("a\tb\tc\n");                // tabs to columns 9 and 17
        std::printf("1234567\tX\n");             // one blank to column 9
        std::printf("abcdef\rXY\n");             // CR: back to the line's start
        std::printf("abc\b\bZ\n");               // BS: back without erasing
        std::printf("bell\a!\n");                // BEL: no glyph
        std::printf("\x81\xDB\xC4\n");           // code page 437 bytes as they are
        std::printf("cursor after printf: row %d col %d\n", row, col);
        return 0;
    }
    if (name == "scroll") {
        for (int i = 1; i <= 30; ++i) std::printf("line %d\n", i);
        return 0;
    }
    if (name == "after") {
        std::printf("written while the PC runs\n");
        return 0;
    }
    if (name == "abort") {
        std::printf("the last line\n");
        std::fprintf(stderr, "fatal: the disk is on fire\n");
        pc_clock();  // both are on the screen now
        std::abort();
    }
    if (name == "terminate") {
        throw std::runtime_error("nobody catches this");
    }
    if (name == "wait") {
        std::printf("waiting for a key\n");
        wait_key();
        return 0;
    }
    if (name == "restart") {
        std::printf("restarting\n");
        pc_far_call(FarPtr{0xFFFF, 0x0000});
        return 0;
    }
    if (name == "printer") {
        std::printf("printing\n");
        Regs r{};
        r.h.ah = 0x00;  // print AL on printer DX
        r.h.al = 'x';
        r.x.dx = 0;
        pc_int86(0x17, &r, &r);
        return 0;
    }
#ifdef __SANITIZE_ADDRESS__
    if (name == "overflow") {
        std::printf("before the overflow\n");
        pc_clock();
        int* block = new int(1);
        delete block;
        std::printf("%d\n", *block);  // read after the block was freed
        return 0;
    }
    if (name == "undefined") {
        std::printf("before the overflow\n");
        pc_clock();
        volatile int big = 0x7FFFFFFF;
        std::printf("%d\n", big + 1);
        return 0;
    }
#endif
    if (name == "spin") {
        std::printf("first line\n");
        wait_key();
        std::printf("second line\n");
        write_raw("third line\n");
        std::printf("please wait ");  // no newline: still in stdout's buffer
        // Computes for 3 seconds without calling the PC.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        volatile unsigned long sum = 0;
        while (std::chrono::steady_clock::now() < until) sum = sum + 1;
        std::printf("done computing\n");
        wait_key();
        return 0;
    }
    std::fprintf(stderr, "console_writer: unknown case %s\n", name.c_str());
    return 2;
}
