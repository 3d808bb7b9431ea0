// The render thread's copy of the screen: taken straight from the PC's
// 1 MiB, it must show what the program thread's frame shows, for each
// adapter, page and cursor.
#include <gtest/gtest.h>

#include <vector>

#include "screen_snapshot.h"
#include "terminal_output.h"

namespace {

struct Case {
    const char* name;
    bool mono;
    int cols, rows, stride;  // a 40-column mode has 40 cells to a row in video memory
    uint16_t page_start;   // BIOS data area 4Eh
    uint32_t shown_from;   // where the frame's cells begin
    uint16_t cursor;       // 50h: row << 8 | column
    uint8_t start, end;    // 61h, 60h
};

TEST(ScreenSnapshot, ShowsTheActivePageAndTheCursor) {
    const Case cases[] = {
        {"colour, page 0", false, 80, 25, 80, 0, 0xB8000, 0x0C28, 6, 7},
        {"colour, page 1", false, 80, 25, 80, 4096, 0xB9000, 0x0000, 0, 7},
        {"colour, 50 rows", false, 80, 50, 80, 0, 0xB8000, 0x3100, 0x20, 7},
        {"mono", true, 80, 25, 80, 0, 0xB0000, 0x1801, 11, 12},
        {"a page start far out", false, 80, 25, 80, 0xFF00, 0xC7F00, 0x0505, 6, 7},
        {"40 columns", false, 40, 25, 40, 0, 0xB8000, 0x1827, 6, 7},
        {"40 columns, page 1", false, 40, 25, 40, 2048, 0xB8800, 0x0102, 6, 7},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> memory(0x100000, 0);
        for (uint32_t i = 0; i < 0x20000; ++i) memory[0xB0000 + i] = uint8_t(i * 7 + i / 251);
        memory[0x44E] = uint8_t(k.page_start);
        memory[0x44F] = uint8_t(k.page_start >> 8);
        memory[0x450] = uint8_t(k.cursor);
        memory[0x451] = uint8_t(k.cursor >> 8);
        memory[0x461] = k.start;
        memory[0x460] = k.end;

        TextGeometry geometry;
        geometry.cols = k.cols;
        geometry.rows = k.rows;
        geometry.stride = k.stride;
        geometry.wide = k.cols == 40;
        geometry.mono = k.mono;
        const std::atomic<uint32_t> packed{geometry.packed()};
        ScreenSource source;
        source.memory = memory.data();
        source.geometry = &packed;
        ScreenImage got;
        snapshot_screen(source, got);

        VideoFrame frame;
        frame.cells = &memory[k.shown_from];
        frame.cols = k.cols;
        frame.rows = k.rows;
        frame.stride = k.stride;
        frame.wide = geometry.wide;
        frame.cursor_col = k.cursor & 0xFF;
        frame.cursor_row = k.cursor >> 8;
        frame.cursor_start = k.start;
        frame.cursor_end = k.end;
        frame.mono = k.mono;
        ScreenImage want;
        want.take(frame);
        EXPECT_TRUE(got == want) << k.name;
        EXPECT_TRUE(got.same_as(frame)) << k.name;
        EXPECT_EQ(got.wide, geometry.wide) << k.name;
        // The last cell of the last row came from its place at the mode's stride.
        const size_t last = size_t(k.rows - 1) * 80 + size_t(k.cols - 1);
        const uint32_t from = k.shown_from + uint32_t(((k.rows - 1) * k.stride + k.cols - 1) * 2);
        EXPECT_EQ(got.cells[last * 2], memory[from]) << k.name;
    }
}

}  // namespace
