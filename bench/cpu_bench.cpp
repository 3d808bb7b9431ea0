// Instructions per second of the PC's 8086 (goal: above 50 million, a fast
// 486's speed): a loop of register arithmetic, one that reads and writes
// memory through the segment registers, a rep movsw into the screen, and an
// inline-assembly block over a bound C variable.
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   build/bench/cpu_bench        (items_per_second = instructions per second)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cpu8086.h"
#include "headless.h"
#include "memory_access.h"

namespace {

constexpr uint16_t code_seg = 0x3000;

void load(const std::vector<uint8_t>& code) {
    uint32_t at = uint32_t(code_seg) << 4;
    for (uint8_t b : code) pcmem::write_byte(at++, b);
}

void run_loop(benchmark::State& state, const std::vector<uint8_t>& code) {
    pc_boot_headless();
    load(code);
    uint64_t executed = 0;
    for (auto _ : state) {
        CpuRegs r{};
        r.cs = code_seg;
        r.ds = 0x4000;
        r.es = 0xB800;
        r.ss = 0x5000;
        r.sp = 0x1000;
        r.flags = CPU_FLAGS_FIXED;
        const CpuResult res = cpu_run_memory(r, 100'000'000);
        if (res.stop != CpuStop::halt) {
            state.SkipWithError(res.fault ? res.fault : "the loop did not end in HLT");
            break;
        }
        executed += res.executed;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(int64_t(executed));
}

// mov cx,10000 / l: add ax,cx / xor bx,ax / inc dx / shl si,1 / cmp ax,bx / loop l / hlt
void RegisterArithmetic(benchmark::State& state) {
    run_loop(state, {0xB9, 0x10, 0x27, 0x01, 0xC8, 0x31, 0xC3, 0x42, 0xD1, 0xE6, 0x39, 0xD8, 0xE2, 0xF4, 0xF4});
}
BENCHMARK(RegisterArithmetic);

// mov cx,10000 / xor bx,bx / l: mov ax,[bx] / add [bx+2],ax / inc word ptr [bx+4] /
// add bx,2 / and bx,0FFh / loop l / hlt
void MemoryOperands(benchmark::State& state) {
    run_loop(state, {0xB9, 0x10, 0x27, 0x31, 0xDB, 0x8B, 0x07, 0x01, 0x47, 0x02, 0xFF, 0x47, 0x04, 0x83, 0xC3, 0x02,
                     0x81, 0xE3, 0xFF, 0x00, 0xE2, 0xEF, 0xF4});
}
BENCHMARK(MemoryOperands);

// 100 times: xor si,si / xor di,di / mov cx,2000 / rep movsw (the screen) / dec dx / jnz
// (one rep movsw counts as one instruction: items are instructions, bytes/s the copy)
void RepMovswIntoTheScreen(benchmark::State& state) {
    pc_boot_headless();
    load({0xBA, 0x64, 0x00, 0x31, 0xF6, 0x31, 0xFF, 0xB9, 0xD0, 0x07, 0xF3, 0xA5, 0x4A, 0x75, 0xF4, 0xF4});
    int64_t bytes = 0;
    for (auto _ : state) {
        CpuRegs r{};
        r.cs = code_seg;
        r.ds = 0x4000;
        r.es = 0xB800;
        r.ss = 0x5000;
        r.sp = 0x1000;
        r.flags = CPU_FLAGS_FIXED;
        if (cpu_run_memory(r, 100'000'000).stop != CpuStop::halt) {
            state.SkipWithError("the copy did not end in HLT");
            break;
        }
        bytes += 100 * 4000;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(RepMovswIntoTheScreen);

// A block as quorvex-cc assembles it: mov cx,10000 / l: add word ptr [x],cx
// (x a bound C variable) / loop l.
void BlockOverABoundVariable(benchmark::State& state) {
    pc_boot_headless();
    uint16_t x = 0;
    CpuBinding b[] = {{&x, sizeof x}};
    const uint8_t code[] = {0xB9, 0x10, 0x27, 0xF1, 0x00, 0x01, 0x0E, 0x00, 0x00, 0xE2, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0};
    const CpuBlock block{code, 11, b, 1};
    CpuRegs r{};
    r.ss = 0x5000;
    r.sp = 0x1000;
    uint64_t executed = 0;
    for (auto _ : state) {
        r.ip = 0;
        executed += cpu_run_block(r, block).executed;
    }
    benchmark::DoNotOptimize(x);
    state.SetItemsProcessed(int64_t(executed));
}
BENCHMARK(BlockOverABoundVariable);

}  // namespace

BENCHMARK_MAIN();
