// The BGI's drawing rates in VGAHI (640 x 480 x 16, the mode DETECT
// takes): putpixel, line, a full-screen bar, floodfill, putimage and
// stroked outtextxy. Items a second are the figures; the goals are
// putpixel above 50 million a second and a full-screen bar above 5,000.
// The peers beside them are the VGA's own calls (vga.h) the BGI draws
// with, measured in the same run: what is left is the BGI's own cost.
//
//   cmake -S . -B build -G Ninja -DQUORVEX_BENCH=ON && cmake --build build
//   build/bench/bgi_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics.h"
#include "headless.h"
#include "vga.h"

namespace {

void open_vga() {
    pc_boot_headless();
    int d = VGA, m = VGAHI;
    initgraph(&d, &m, "");
}

void Putpixel(benchmark::State& state) {
    open_vga();
    int i = 0;
    for (auto _ : state) {
        putpixel(i & 511, (i >> 9) & 255, i & 15);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(Putpixel);

void PeerVgaWritePixel(benchmark::State& state) {
    open_vga();
    int i = 0;
    for (auto _ : state) {
        vga_write_pixel(i & 511, (i >> 9) & 255, uint8_t(i & 15));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(PeerVgaWritePixel);

void Line(benchmark::State& state) {
    open_vga();
    int i = 0;
    for (auto _ : state) {
        setcolor(++i & 15);
        line(0, i % 480, 639, 479 - i % 480);  // 640 pixels
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(Line);

void FullScreenBar(benchmark::State& state) {
    open_vga();
    int i = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, ++i & 15);
        bar(0, 0, 639, 479);
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(FullScreenBar);

void PeerVgaFillSpans(benchmark::State& state) {
    open_vga();
    int i = 0;
    for (auto _ : state) {
        ++i;
        for (int y = 0; y < 480; ++y) vga_fill_span(0, 639, y, uint8_t(i & 15));
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(PeerVgaFillSpans);

void Floodfill(benchmark::State& state) {
    open_vga();
    setcolor(WHITE);
    rectangle(100, 100, 299, 299);  // 198 x 198 inside
    int i = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 1 + (++i % 14));
        floodfill(200, 200, WHITE);
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(Floodfill);

void PutimageXor32x32(benchmark::State& state) {
    open_vga();
    setfillstyle(XHATCH_FILL, YELLOW);
    bar(0, 0, 31, 31);
    std::vector<unsigned char> sprite(imagesize(0, 0, 31, 31));
    getimage(0, 0, 31, 31, sprite.data());
    int i = 0;
    for (auto _ : state) {
        putimage(100 + (i & 255), 100, sprite.data(), XOR_PUT);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(PutimageXor32x32);

void StrokedOuttextxy(benchmark::State& state) {
    open_vga();
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    for (auto _ : state) outtextxy(10, 100, "The quick brown fox");
    state.SetItemsProcessed(state.iterations());
    closegraph();
}
BENCHMARK(StrokedOuttextxy);

}  // namespace

BENCHMARK_MAIN();
