#include "screen_snapshot.h"

#include <algorithm>
#include <cstring>

#include "bios_data_area.h"
#include "memory_access.h"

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

// Copies the active page's cells into cells, spread out to 80 a row;
// returns the rows.
int copy_cells(const ScreenSource& source, const TextGeometry& g, std::vector<uint8_t>& cells) {
    const uint8_t* memory = source.memory;
    const int rows = std::clamp(g.rows, 1, 50);
    const int stride = std::clamp(g.stride, 1, 80);
    const uint32_t bytes = uint32_t(rows) * uint32_t(stride) * 2;
    const uint32_t base = g.mono ? mono_video : colour_video;
    uint32_t start = base + load_word(memory, bda_base + bda::video_page_start);
    if (start + bytes > pcmem::size) start = base;  // as current_frame() does
    cells.resize(size_t(rows) * 80 * 2);
    if (stride == 80) {
        pcmem::copy_out_of(memory, start, cells.data(), bytes);
    } else {
        // Rows of a narrower stride spread out to 80 cells each.
        std::fill(cells.begin(), cells.end(), uint8_t(0));
        for (int r = 0; r < rows; ++r)
            pcmem::copy_out_of(memory, start + uint32_t(r * stride * 2), &cells[size_t(r) * 160], size_t(stride) * 2);
    }
    return rows;
}

}  // namespace

void snapshot_screen(const ScreenSource& source, ScreenImage& image) {
    const uint8_t* memory = source.memory;
    const TextGeometry g = source.geometry_now();
    image.rows = copy_cells(source, g, image.cells);
    image.cols = std::clamp(g.cols, 0, 80);
    const uint16_t cursor = load_word(memory, bda_base + bda::cursor_pos);
    image.cursor_col = cursor & 0xFF;
    image.cursor_row = cursor >> 8;
    image.mono = g.mono;
    image.wide = g.wide;
    image.cursor = cursor_look(load_byte(memory, bda_base + bda::cursor_start_line),
                               load_byte(memory, bda_base + bda::cursor_end_line), g.mono);
    image.graphics = source.graphics_now && source.graphics_now(image.pixels);
}

void snapshot_frame(const ScreenSource& source, std::vector<uint8_t>& cells, VideoFrame& frame) {
    const uint8_t* memory = source.memory;
    const TextGeometry g = source.geometry_now();
    frame.rows = copy_cells(source, g, cells);
    frame.cells = cells.data();
    frame.cols = std::clamp(g.cols, 0, 80);
    frame.stride = 80;
    frame.wide = g.wide;
    const uint16_t cursor = load_word(memory, bda_base + bda::cursor_pos);
    frame.cursor_col = cursor & 0xFF;
    frame.cursor_row = cursor >> 8;
    frame.cursor_start = load_byte(memory, bda_base + bda::cursor_start_line);
    frame.cursor_end = load_byte(memory, bda_base + bda::cursor_end_line);
    frame.mono = g.mono;
    frame.blink = load_byte(memory, bda_base + bda::crt_mode_select) & bda::crt_blink_bit;
}
