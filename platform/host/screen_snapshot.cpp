#include "screen_snapshot.h"

#include <algorithm>
#include <cstring>

#include "../bios_data_area.h"
#include "../memory_access.h"

namespace {

constexpr uint32_t colour_video = uint32_t(0xB800) << 4;
constexpr uint32_t mono_video = uint32_t(0xB000) << 4;
constexpr uint32_t bda_base = uint32_t(bda::segment) << 4;

// Every read of the PC's memory from the drawing thread is a relaxed atomic
// load, as every store of the program's side is (memory_access.h).
uint8_t load_byte(const uint8_t* memory, uint32_t linear) {
    return pcmem::load_byte(memory + (linear & pcmem::address_mask));
}

uint16_t load_word(const uint8_t* memory, uint32_t linear) {
    return uint16_t(load_byte(memory, linear) | load_byte(memory, linear + 1) << 8);
}

}  // namespace

void snapshot_screen(const ScreenSource& source, ScreenImage& image) {
    const uint8_t* memory = source.memory;
    const TextGeometry g = source.geometry ? TextGeometry::unpacked(source.geometry->load(std::memory_order_acquire))
                                           : TextGeometry{};
    const int rows = std::clamp(g.rows, 1, 50);
    const int stride = std::clamp(g.stride, 1, 80);
    const uint32_t bytes = uint32_t(rows) * uint32_t(stride) * 2;
    const uint32_t base = g.mono ? mono_video : colour_video;
    uint32_t start = base + load_word(memory, bda_base + bda::video_page_start);
    if (start + bytes > pcmem::size) start = base;  // as current_frame() does
    image.cols = std::clamp(g.cols, 0, 80);
    image.rows = rows;
    image.cells.resize(size_t(rows) * 80 * 2);
    if (stride == 80) {
        pcmem::copy_out_of(memory, start, image.cells.data(), bytes);
    } else {
        // Rows of a narrower stride spread out to 80 cells each.
        std::fill(image.cells.begin(), image.cells.end(), uint8_t(0));
        for (int r = 0; r < rows; ++r)
            pcmem::copy_out_of(memory, start + uint32_t(r * stride * 2), &image.cells[size_t(r) * 160],
                               size_t(stride) * 2);
    }
    const uint16_t cursor = load_word(memory, bda_base + bda::cursor_pos);
    image.cursor_col = cursor & 0xFF;
    image.cursor_row = cursor >> 8;
    image.mono = g.mono;
    image.wide = g.wide;
    image.cursor = cursor_look(load_byte(memory, bda_base + bda::cursor_start_line),
                               load_byte(memory, bda_base + bda::cursor_end_line), g.mono);
}
