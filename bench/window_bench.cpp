// Opening and closing a shadowed window, against memcpy of the bytes the
// window saves and gives back.
//
// Each window case prints `ratio`: the time of one win_open + win_close
// divided by the time of one memcpy of the bytes the window saves (and
// gives back on closing), both measured in the same run on the same
// machine, each as the fastest of a few rounds (so that a moment when the
// machine is busy elsewhere does not count); `saved_bytes`, `pair_ns` and
// `memcpy_ns` are the figures behind it.
// The headless host runs the PC, the mouse driver included, so the pointer
// is hidden and shown the way a program sees it. On a busy machine run it
// with --benchmark_repetitions=N and read the medians.
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   build/bench/window_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "headless.h"
#include "screen.h"
#include "window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The C library's memcpy, called through a pointer the compiler cannot see
// through, so it is neither inlined nor replaced by a string instruction.
void* (*volatile library_memcpy)(void*, const void*, size_t) = std::memcpy;

// Nanoseconds of one memcpy of `bytes` bytes: the fastest of a few rounds,
// so a stray interruption does not count.
double memcpy_ns(size_t bytes) {
    std::vector<uint8_t> screen(bytes, 0x07), saved(bytes);
    const int64_t rounds = 100000;
    double best = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = Clock::now();
        for (int64_t i = 0; i < rounds; ++i) {
            library_memcpy(saved.data(), screen.data(), bytes);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        const double each = took.count() / double(rounds);
        if (attempt == 0 || each < best) best = each;
    }
    return best;
}

// The PC and the screen, set up once for the whole run.
void boot_once() {
    static bool booted = false;
    if (booted) return;
    pc_boot_headless(PcSettings{});
    scr_init();
    booted = true;
}

bool pair(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return win_open("Bench", x1, y1, x2, y2, 15, 1, 1) == 0 && win_close(win_count) == 0;
}

// Nanoseconds of one win_open + win_close: the fastest of a few rounds.
double pair_ns(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int64_t rounds = 20000;
    double best = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = Clock::now();
        for (int64_t i = 0; i < rounds; ++i)
            if (!pair(x1, y1, x2, y2)) return 0;
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        const double each = took.count() / double(rounds);
        if (attempt == 0 || each < best) best = each;
    }
    return best;
}

// Opens and closes the window (x1, y1)-(x2, y2) with a shadow; the saved
// area takes in the shadow's column and row.
void open_and_close(benchmark::State& state, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    boot_once();
    const size_t bytes = 2u * size_t(x2 - x1 + 2) * size_t(y2 - y1 + 2);
    for (auto _ : state) {
        if (!pair(x1, y1, x2, y2)) {
            state.SkipWithError("win_open or win_close refused the window");
            return;
        }
    }
    const double per_pair = pair_ns(x1, y1, x2, y2);
    const double copy = memcpy_ns(bytes);
    state.counters["saved_bytes"] = double(bytes);
    state.counters["pair_ns"] = per_pair;
    state.counters["memcpy_ns"] = copy;
    state.counters["ratio"] = per_pair / copy;
}

// 79 x 24 with its shadow saves the whole 80 x 25 screen.
void BM_WindowFullScreenShadowed(benchmark::State& state) { open_and_close(state, 1, 1, 79, 24); }
// A 20 x 6 window with its shadow saves 21 x 7 cells.
void BM_Window20x6Shadowed(benchmark::State& state) { open_and_close(state, 10, 5, 29, 10); }

BENCHMARK(BM_WindowFullScreenShadowed);
BENCHMARK(BM_Window20x6Shadowed);

}  // namespace

BENCHMARK_MAIN();
