// What an interrupt costs through the vector table: the PC's own service
// (int 21h function 19h), a program's routine at a vector, and the PC's
// service while a program routine holds the timer's 1Ch (each call of the
// PC then raises the ticks that are due).
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   build/bench/vector_bench
#include <benchmark/benchmark.h>

#include "headless.h"
#include "pc.h"
#include "vector_table.h"

namespace {

volatile unsigned calls = 0;
void count_call() { calls = calls + 1; }

void PcService(benchmark::State& state) {
    pc_boot_headless();
    Regs r{};
    for (auto _ : state) {
        r.h.ah = 0x19;
        pc_int86(0x21, &r, &r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(PcService);

void ProgramRoutine(benchmark::State& state) {
    pc_boot_headless();
    vector_set(0x60, pc_code_address(count_call));
    Regs r{};
    for (auto _ : state) {
        pc_int86(0x60, &r, &r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ProgramRoutine);

void PcServiceWithTheTimerHooked(benchmark::State& state) {
    pc_boot_headless();
    vector_set(0x1C, pc_code_address(count_call));
    Regs r{};
    for (auto _ : state) {
        r.h.ah = 0x19;
        pc_int86(0x21, &r, &r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(PcServiceWithTheTimerHooked);

}  // namespace

BENCHMARK_MAIN();
