// Graphics frames: the time from a mode 13h frame drawn in video memory to
// the window host showing it (goal: within 16 ms, one frame of the 60 Hz
// pacing), and the pieces of that path measured alone: the VGA's picture
// of mode 13h and of mode 12h (four planes to colour indices), and the
// renderer's pixels for the window; the pixel and span calls; a program's byte
// stores into the planar window.
//
// Mode13hToWindow needs a display (DISPLAY set, SDL2 in the build): each
// iteration writes a new full frame through a far pointer at A000h, then
// presents with flush, which returns when the window's thread has drawn
// that frame; `frame_ms` is the mean time and `goal_ms` 16. Without a
// display it is skipped; run under Xvfb:
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   xvfb-run -a build/bench/vga_frame_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "headless.h"
#include "host/window_host.h"
#include "machine.h"
#include "pc.h"
#include "vga.h"
#include "vga_device.h"
#include "vga_text_renderer.h"

namespace {

void set_mode(uint8_t mode) {
    Regs r{};
    r.h.al = mode;
    pc_int86(0x10, &r, &r);
}

void fill_pattern(int seed) {
    uint8_t* screen = pcmem::base() + 0xA0000;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[y * 320 + x] = uint8_t(x + y + seed);
}

void Mode13hSnapshot(benchmark::State& state) {
    pc_boot_headless();
    set_mode(0x13);
    fill_pattern(0);
    GraphicsFrame f;
    for (auto _ : state) {
        vga_graphics_snapshot(f);
        benchmark::DoNotOptimize(f.index.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Mode13hSnapshot)->Unit(benchmark::kMicrosecond);

void Mode12hSnapshot(benchmark::State& state) {
    pc_boot_headless();
    set_mode(0x12);
    for (int y = 0; y < 480; ++y) vga_fill_span(0, 639, y, uint8_t(y));
    GraphicsFrame f;
    for (auto _ : state) {
        vga_graphics_snapshot(f);
        benchmark::DoNotOptimize(f.index.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Mode12hSnapshot)->Unit(benchmark::kMicrosecond);

void Mode13hRender(benchmark::State& state) {
    pc_boot_headless();
    set_mode(0x13);
    fill_pattern(0);
    GraphicsFrame f;
    vga_graphics_snapshot(f);
    std::vector<uint32_t> px;
    for (auto _ : state) {
        render_vga_graphics(f, px);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Mode13hRender)->Unit(benchmark::kMicrosecond);

// vga.h's pixel calls, which the kit's graphics libraries draw through.
void WritePixel(benchmark::State& state) {
    pc_boot_headless();
    set_mode(uint8_t(state.range(0)));
    const VgaModeInfo info = vga_mode_info();
    int x = 0, y = 0;
    for (auto _ : state) {
        vga_write_pixel(x, y, uint8_t(x));
        if (++x == info.width) {
            x = 0;
            if (++y == info.height) y = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WritePixel)->Arg(0x13)->Arg(0x12);

void FillSpan(benchmark::State& state) {
    pc_boot_headless();
    set_mode(uint8_t(state.range(0)));
    const VgaModeInfo info = vga_mode_info();
    int y = 0;
    for (auto _ : state) {
        vga_fill_span(0, info.width - 1, y, uint8_t(y));
        if (++y == info.height) y = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FillSpan)->Arg(0x13)->Arg(0x12);

// A program's own byte stores into mode 12h's A000h window (each one a
// fault, two runs of the instruction and a trap), against mode 13h's plain
// bytes.
void WindowByteStore(benchmark::State& state) {
    pc_boot_headless();
    const uint8_t mode = uint8_t(state.range(0));
    set_mode(mode);
    volatile uint8_t* screen = pcmem::base() + 0xA0000;
    uint32_t i = 0;
    for (auto _ : state) {
        screen[i] = uint8_t(i);
        if (++i == 38400) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    set_mode(0x03);
}
BENCHMARK(WindowByteStore)->Arg(0x12)->Arg(0x13);

void Mode13hToWindow(benchmark::State& state) {
    if (!window_host_supported() || !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    PcSettings settings;
    machine_boot(settings, make_window_host(settings));
    set_mode(0x13);
    int seed = 0;
    double worst_ms = 0, total_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fill_pattern(++seed);
        PcEntry entry;
        machine().host->present(current_frame(), true);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst_ms = std::max(worst_ms, ms);
        total_ms += ms;
    }
    state.counters["frame_ms"] = total_ms / double(state.iterations());
    state.counters["worst_ms"] = worst_ms;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(Mode13hToWindow)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
