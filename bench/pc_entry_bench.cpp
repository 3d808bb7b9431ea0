// What an entry into the PC costs (one int 21h call that does next to
// nothing, function 19h): as a program that never reads a far constant at
// 0040h pays it, and once the program has read one, when every entry keeps
// the copy of the BIOS data area in step; and a store into the screen
// through MK_FP against one through the far constant B800:0000.
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   build/bench/pc_entry_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "headless.h"
#include "pc.h"

namespace {

void IntDosCurrentDrive(benchmark::State& state) {
    pc_boot_headless();
    Regs r{};
    for (auto _ : state) {
        r.h.ah = 0x19;
        pc_int86(0x21, &r, &r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(IntDosCurrentDrive);

void IntDosCurrentDriveWithTheBiosDataAreaSeen(benchmark::State& state) {
    pc_boot_headless();
    benchmark::DoNotOptimize(*reinterpret_cast<volatile uint8_t*>(uintptr_t(0x00400049u)));  // the video mode
    Regs r{};
    for (auto _ : state) {
        r.h.ah = 0x19;
        pc_int86(0x21, &r, &r);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(IntDosCurrentDriveWithTheBiosDataAreaSeen);

void StoreThroughTheMemoryBase(benchmark::State& state) {
    pc_boot_headless();
    volatile uint8_t* cell = pc_memory_base() + 0xB8000;
    uint8_t c = 0;
    for (auto _ : state) *cell = c++;
}
BENCHMARK(StoreThroughTheMemoryBase);

void StoreThroughTheFarConstant(benchmark::State& state) {
    pc_boot_headless();
    volatile uint8_t* cell = reinterpret_cast<volatile uint8_t*>(uintptr_t(0xB8000000u));
    uint8_t c = 0;
    for (auto _ : state) *cell = c++;
}
BENCHMARK(StoreThroughTheFarConstant);

}  // namespace

BENCHMARK_MAIN();
