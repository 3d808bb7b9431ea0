// A DOS-style program that measures what waiting and polling cost on the
// PC it runs on, in real time and processor time, and writes the figures
// to a file (argument 2) as NAME VALUE lines; the screen shows "probe done"
// at the end. Modes (argument 1):
//   polls         10,000 empty polls of each kind in a row: kbhit(), int 16h
//                 function 01h, int 21h function 0Bh, int 33h function 03h
//   idle SECONDS  kbhit() with nothing to do for SECONDS
//   delay MS N    N delays of MS milliseconds: each one's real length, and
//                 the processor time of them all
//   frames MS     a game loop of delay(MS) and kbhit() until a key, counting
//                 frames (headless: run under a script's wait)
//   ticks         clock() over a delay(1000), and the BIOS tick counts
// The figures go to a host file named on the command line: this file's
// stdio names are the host's, not the DOS ones of the kit's <stdio.h>.
#define QUORVEX_DOS_HOST_NAMES
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <conio.h>
#include <dos.h>
#include <time.h>

namespace {

using steady = std::chrono::steady_clock;

double seconds_since(steady::time_point start) {
    return std::chrono::duration<double>(steady::now() - start).count();
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

FILE* out = nullptr;

void figure(const char* name, double value) {
    std::fprintf(out, "%s %.6f\n", name, value);
    std::fflush(out);
}

void bios_poll(int number, unsigned char ah, unsigned ax = 0) {
    union REGS r;
    std::memset(&r, 0, sizeof r);
    if (ax) r.x.ax = ax;
    else r.h.ah = ah;
    int86(number, &r, &r);
}

void polls() {
    struct Kind {
        const char* name;
        void (*poll)();
    } kinds[] = {
        {"kbhit", [] { (void)kbhit(); }},
        {"int16_01", [] { bios_poll(0x16, 0x01); }},
        {"int21_0B", [] { bios_poll(0x21, 0x0B); }},
        {"int33_03", [] { bios_poll(0x33, 0, 0x0003); }},
    };
    for (const Kind& k : kinds) {
        const steady::time_point start = steady::now();
        for (int i = 0; i < 10000; ++i) k.poll();
        figure((std::string("polls_10000_") + k.name + "_s").c_str(), seconds_since(start));
        cprintf("%s done\r\n", k.name);
        delay(50);  // the next kind's polls are a run of their own
    }
}

void idle(double seconds) {
    const double cpu = cpu_seconds();
    const steady::time_point start = steady::now();
    long polls = 0;
    while (seconds_since(start) < seconds) {
        (void)kbhit();
        ++polls;
    }
    figure("idle_cpu_percent", 100.0 * (cpu_seconds() - cpu) / seconds_since(start));
    figure("idle_polls", double(polls));
}

void delays(unsigned ms, int n) {
    std::vector<double> error_ms;
    const double cpu = cpu_seconds();
    const steady::time_point all = steady::now();
    for (int i = 0; i < n; ++i) {
        const steady::time_point start = steady::now();
        delay(ms);
        error_ms.push_back(seconds_since(start) * 1000.0 - ms);
    }
    const double wall = seconds_since(all);
    std::sort(error_ms.begin(), error_ms.end());
    figure("delay_wall_s", wall);
    figure("delay_cpu_s", cpu_seconds() - cpu);
    figure("delay_cpu_percent", 100.0 * (cpu_seconds() - cpu) / wall);
    figure("delay_error_min_ms", error_ms.front());
    figure("delay_error_median_ms", error_ms[error_ms.size() / 2]);
    figure("delay_error_max_ms", error_ms.back());
}

void frames(unsigned ms) {
    const steady::time_point start = steady::now();
    long frames = 0;
    for (;;) {
        delay(ms);
        ++frames;
        if (kbhit()) break;
    }
    (void)getch();
    figure("frames", double(frames));
    figure("frames_real_s", seconds_since(start));
    cprintf("frames %ld\r\n", frames);
}

unsigned long bios_ticks() {
    union REGS r;
    std::memset(&r, 0, sizeof r);
    r.h.ah = 0x00;
    int86(0x1A, &r, &r);
    return (unsigned long)r.x.cx << 16 | r.x.dx;
}

void ticks() {
    const clock_t c0 = clock();
    const unsigned long b0 = bios_ticks();
    delay(1000);
    const clock_t c1 = clock();
    const unsigned long b1 = bios_ticks();
    figure("clock_ticks_1s", double(c1 - c0));
    figure("bios_ticks_1s", double(b1 - b0));
    figure("clk_tck", CLK_TCK);
    cprintf("clock %ld\r\n", long(c1 - c0));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: timing_probe polls|idle S|delay MS N|frames MS|ticks FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    out = std::fopen(argv[argc - 1], "w");
    if (!out) return 2;
    clrscr();
    cprintf("probe %s\r\n", mode.c_str());
    if (mode == "polls") polls();
    else if (mode == "idle" && argc == 4) idle(std::atof(argv[2]));
    else if (mode == "delay" && argc == 5) delays(unsigned(std::atoi(argv[2])), std::atoi(argv[3]));
    else if (mode == "frames" && argc == 4) frames(unsigned(std::atoi(argv[2])));
    else if (mode == "ticks") ticks();
    else return 2;
    cprintf("probe done\r\n");
    std::fclose(out);
    return 0;
}
