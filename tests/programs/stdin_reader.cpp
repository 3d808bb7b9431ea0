// A program for the standard input tests: reads standard input the ways C
// and C++ programs do, with the PC running, as STDIN_READER_CASE asks:
//   scanf     a number and a word with scanf, after prompts without a newline
//   getchar   characters up to the end of the input, then their count
//   cin       a number and a word through std::cin
//   read      read(0) once, then the bytes it got
//   gets      fgets(stdin) lines up to the end of the input
//   stuffed   "9", Enter put into the BIOS keyboard buffer (int 16h
//             function 05h), then scanf of a number
//   redirect  a line on stdout, one on stderr, a line drawn on the PC's
//             screen, then a key
//   thread    a thread prints a line while the main thread waits for a
//             key, and again after each of the next keys
//   fork      a forked child writes a line 300 ms after the program has
//             ended (no wait for a key then)
// Each ends with "done" and a wait for a key (the screen stays for a look).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

#include "pc.h"

namespace {

void wait_key() {
    Regs r{};
    r.h.ah = 0x00;
    pc_int86(0x16, &r, &r);
}

void draw(int row, const char* text) {
    for (int i = 0; text[i]; ++i) pc_pokeb(0xB800, uint16_t((row * 80 + i) * 2), uint8_t(text[i]));
}

}  // namespace

int main() {
    const char* which = std::getenv("STDIN_READER_CASE");
    std::string name = which ? which : "scanf";
    pc_clock();  // boots the PC: from here on fds 0, 1 and 2 are its console

    if (name == "scanf") {
        int number = 0;
        char word[64] = "";
        std::printf("number? ");
        int got = std::scanf("%d", &number);
        std::printf("word? ");
        got += std::scanf("%63s", word);
        std::printf("got %d: %d and '%s'\n", got, number, word);
    } else if (name == "getchar") {
        int count = 0, c;
        while ((c = std::getchar()) != EOF) ++count;
        std::printf("characters: %d\n", count);
    } else if (name == "cin") {
        int number = 0;
        std::string word;
        std::cout << "number? ";
        std::cin >> number;
        std::cout << "word? ";
        std::cin >> word;
        std::cout << "cin got " << number << " and '" << word << "'" << std::endl;
    } else if (name == "read") {
        char buf[256];
        ssize_t n = read(0, buf, sizeof buf);
        std::printf("read %zd: '%.*s'\n", n, n > 0 ? int(n - (buf[n - 1] == '\n')) : 0, buf);
    } else if (name == "gets") {
        char line[256];
        int lines = 0;
        while (std::fgets(line, sizeof line, stdin)) {
            line[std::strcspn(line, "\n")] = 0;
            std::printf("line %d: '%s'\n", ++lines, line);
        }
        std::printf("lines: %d\n", lines);
    } else if (name == "stuffed") {
        for (uint16_t key : {uint16_t(0x0A39), uint16_t(0x1C0D)}) {
            Regs r{};
            r.h.ah = 0x05;
            r.x.cx = key;
            pc_int86(0x16, &r, &r);
        }
        int number = 0;
        int got = std::scanf("%d", &number);
        std::printf("stuffed %d: %d\n", got, number);
    } else if (name == "thread") {
        std::printf("waiting for a key\n");
        std::thread([] {
            // Printed while main waits inside the PC for its key.
            usleep(300 * 1000);
            std::printf("from the other thread\n");
        }).detach();
        wait_key();
        std::printf("key read\n");
    } else if (name == "fork") {
        std::printf("parent\n");
        std::fflush(stdout);
        if (fork() == 0) {
            usleep(300 * 1000);
            const char line[] = "child after the parent\n";
            ssize_t ignored = write(1, line, sizeof line - 1);
            (void)ignored;
            _exit(0);
        }
        return 0;
    } else if (name == "redirect") {
        std::printf("to standard output\n");
        std::fprintf(stderr, "to standard error\n");
        draw(10, "drawn on the screen");
        char line[64] = "";
        if (std::fgets(line, sizeof line, stdin)) {
            line[std::strcspn(line, "\n")] = 0;
            std::printf("read from standard input: '%s'\n", line);
        }
    }
    std::printf("done\n");
    wait_key();
    return 0;
}
